#pragma once
// DialogTemplate: builds a dialog template without controls in memory (style, size, font), for
// dialogs whose look comes entirely from the skin.
#include <windows.h>

#include <vector>

class DialogTemplate {
public:
    DialogTemplate(DWORD style, DWORD exStyle, short cx, short cy, LPCWSTR title,
                   LPCWSTR fontFace = L"Arial", WORD pointSize = 10);
    const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void add(WORD w) { m_words.push_back(w); }
    void addString(LPCWSTR s);
    std::vector<WORD> m_words;
};
