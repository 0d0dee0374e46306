/*
 * Carries out both pages' PageHost requests. Texts come from the text source given at
 * construction. Each dialog is made with the stored owner window and skin context and run modally.
 * Its answer is copied into the caller's out-parameters only on OK, so a cancel leaves them as
 * they were. Key combinations travel to and from their dialog as four modifier bytes in the order
 * ctrl, shift, alt, win. The macro-file choosers share one helper that starts in the data folder.
 */
#include "app/MainPageHost.h"

#include <commdlg.h>

#include <utility>

#include "advanced/CSelectMacroDlg.h"
#include "buttons/CShortCutDlg.h"
#include "dialogs/CDeleteMacroWarn.h"
#include "dialogs/CWarnClickDlg.h"
#include "dialogs/CWarnDlg.h"
#include "dialogs/CWarnMacroSet.h"
#include "framework/CColorDialog.h"
#include "framework/CFileDialog.h"
#include "framework/CWnd.h"

using namespace thrymax;

MainPageHost::MainPageHost(CWnd* owner, const SkinContext& skins, const KeyboardLayout& layout,
                           std::wstring dataFolder, TextSource texts)
    : m_owner(owner),
      m_skins(skins),
      m_layout(layout),
      m_dataFolder(std::move(dataFolder)),
      m_texts(std::move(texts)) {}

std::wstring MainPageHost::text(unsigned id) const {
    // Without a text source every id gives an empty string.
    return m_texts ? m_texts(id) : std::wstring();
}

// ---------------------------------------------------------------------------------------------
// The basic page's dialogs

void MainPageHost::warnLeftClick() {
    CWarnClickDlg warning(m_owner, m_skins);
    warning.DoModal();  // the answer does not matter: the change is dropped either way
}

bool MainPageHost::askKeyCombination(ShortcutPreset& keys) {
    CShortCutDlg dialog(m_owner, m_skins);
    // The modifiers go in as 0 or 1 bytes in the order ctrl, shift, alt, win; Flags() is read back
    // in that same order below, so the two orders must stay in step.
    dialog.Preset(keys.keyCode, {static_cast<std::uint8_t>(keys.ctrl ? 1 : 0),
                                 static_cast<std::uint8_t>(keys.shift ? 1 : 0),
                                 static_cast<std::uint8_t>(keys.alt ? 1 : 0),
                                 static_cast<std::uint8_t>(keys.win ? 1 : 0)});
    if (dialog.DoModal() != IDOK) return false;
    const std::array<std::uint8_t, 4>& flags = dialog.Flags();
    // `keys` is written only here, after OK; on cancel it keeps the values the dialog was started
    // with.
    keys.keyCode = dialog.Key();
    keys.ctrl = flags[0] != 0;
    keys.shift = flags[1] != 0;
    keys.alt = flags[2] != 0;
    keys.win = flags[3] != 0;
    return true;
}

bool MainPageHost::askMacro(const MacroLibrary& library, const MacroChoicePreset& preset,
                            const std::u16string& buttonMacroName, int& playMode,
                            int& libraryIndex) {
    CSelectMacroDlg dialog(m_owner, m_skins, library, preset.playMode, buttonMacroName,
                           preset.libraryIndex);
    if (dialog.DoModal() != IDOK) return false;
    // On cancel playMode and libraryIndex keep the caller's values.
    playMode = dialog.PlayMode();
    libraryIndex = dialog.SelectedMacroIndex();
    return true;
}

bool MainPageHost::pickColour(COLORREF& colour) {
    // No explicit owner: the dialog belongs to the active window, the main window.
    CColorDialog dialog(colour, CC_FULLOPEN | CC_RGBINIT);
    if (dialog.DoModal() != IDOK) return false;
    colour = dialog.GetColor();
    return true;
}

// ---------------------------------------------------------------------------------------------
// The advanced page's dialogs

bool MainPageHost::confirmRestoreDefaults() {
    CWarnDlg dialog(m_owner, m_skins);
    // Only IDOK confirms; closing the dialog any other way counts as a refusal.
    return dialog.DoModal() == IDOK;
}

bool MainPageHost::confirmDeleteMacro() {
    CDeleteMacroWarn dialog(m_owner, m_skins);
    return dialog.DoModal() == IDOK;
}

void MainPageHost::warnNoMacro() {
    CWarnMacroSet dialog(m_owner, m_skins);
    dialog.DoModal();
}

bool MainPageHost::chooseMacroFile(bool open, const wchar_t* filter, std::wstring& path) {
    // The dialogs start in the data folder with the name ".macro" filled in.
    const std::wstring start = m_dataFolder + L".macro";
    const DWORD flags = open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY
                             : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    // The file dialog's parent is the owner's window, or none when the host has no owner.
    CFileDialog dialog(open, L"macro", start.c_str(), flags, filter,
                       m_owner ? m_owner->m_hWnd : nullptr);
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    // An OK with an empty path is treated as no choice.
    return !path.empty();
}

bool MainPageHost::chooseMacroFileToImport(std::wstring& path) {
    return chooseMacroFile(true, L"Macro(*.macro)|*.MACRO|", path);
}

bool MainPageHost::chooseMacroFileToExport(std::wstring& path) {
    return chooseMacroFile(false, L"Macro(*.macro)|*.macro|", path);
}
