#pragma once
// A page host for the page tests: texts "T<number>", the US keyboard layout, no owner window, and
// every dialog cancelled at once. A test derives from it to answer the dialogs it looks at.
#include <string>

#include "settings/UsKeyboardLayout.h"
#include "skin/PageHost.h"

class TestPageHost : public PageHost {
public:
    explicit TestPageHost(std::wstring dataFolder = L"") : m_dataFolder(std::move(dataFolder)) {}

    std::wstring text(unsigned id) const override { return L"T" + std::to_wstring(id); }
    const thrymax::KeyboardLayout& keyboardLayout() const override { return m_layout; }
    std::wstring dataFolder() const override { return m_dataFolder; }
    CWnd* ownerWindow() const override { return nullptr; }

    void warnLeftClick() override {}
    bool askKeyCombination(thrymax::ShortcutPreset&) override { return false; }
    bool askMacro(const thrymax::MacroLibrary&, const thrymax::MacroChoicePreset&,
                  const std::u16string&, int&, int&) override {
        return false;
    }
    bool pickColour(COLORREF&) override { return false; }
    bool confirmRestoreDefaults() override { return false; }
    bool confirmDeleteMacro() override { return false; }
    void warnNoMacro() override {}
    bool chooseMacroFileToImport(std::wstring&) override { return false; }
    bool chooseMacroFileToExport(std::wstring&) override { return false; }

private:
    thrymax::UsKeyboardLayout m_layout;
    std::wstring m_dataFolder;
};
