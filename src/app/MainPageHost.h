#pragma once
// MainPageHost: the host of the main window's two pages as the program runs them: the language
// library's texts (or the ones it is given), the platform's keyboard layout, the data folder, and
// the dialogs the pages open: the skinned warnings, confirmations, key-combination and macro
// selection dialogs, skinned from the main window's skin context and owned by it, and the
// platform's colour and file dialogs.
#include <functional>
#include <string>

#include "skin/PageHost.h"
#include "skin/SkinContext.h"

class MainPageHost : public PageHost {
public:
    using TextSource = std::function<std::wstring(unsigned id)>;
    // `owner`, `skins` and `layout` outlive the host; `dataFolder` ends in a backslash.
    MainPageHost(CWnd* owner, const SkinContext& skins, const thrymax::KeyboardLayout& layout,
                 std::wstring dataFolder, TextSource texts);

    std::wstring text(unsigned id) const override;
    const thrymax::KeyboardLayout& keyboardLayout() const override { return m_layout; }
    std::wstring dataFolder() const override { return m_dataFolder; }
    CWnd* ownerWindow() const override { return m_owner; }

    void warnLeftClick() override;
    bool askKeyCombination(thrymax::ShortcutPreset& keys) override;
    bool askMacro(const thrymax::MacroLibrary& library, const thrymax::MacroChoicePreset& preset,
                  const std::u16string& buttonMacroName, int& playMode, int& libraryIndex) override;
    bool pickColour(COLORREF& colour) override;

    bool confirmRestoreDefaults() override;
    bool confirmDeleteMacro() override;
    void warnNoMacro() override;
    bool chooseMacroFileToImport(std::wstring& path) override;
    bool chooseMacroFileToExport(std::wstring& path) override;

private:
    bool chooseMacroFile(bool open, const wchar_t* filter, std::wstring& path);

    CWnd* m_owner;
    const SkinContext& m_skins;
    const thrymax::KeyboardLayout& m_layout;
    std::wstring m_dataFolder;
    TextSource m_texts;
};
