#pragma once
// The dialogs of the basic page as the program shows them.
#include <functional>
#include <string>

#include "buttons/ButtonPageDialogs.h"

class PlatformButtonPageDialogs : public ButtonPageDialogs {
public:
    explicit PlatformButtonPageDialogs(std::function<std::wstring(unsigned)> text)
        : m_text(std::move(text)) {}
    void warnLeftClick(CWnd* page) override;
    bool askKeyCombination(CWnd* page, thrymax::ShortcutPreset& keys) override;
    bool askMacro(CWnd* page, const thrymax::MacroLibrary& library,
                  const thrymax::MacroChoicePreset& preset, int& playMode,
                  int& libraryIndex) override;
    bool pickColour(CWnd* page, COLORREF& colour) override;

private:
    std::function<std::wstring(unsigned)> m_text;
};
