#include "buttons/PlatformButtonPageDialogs.h"

#include <commdlg.h>

#include "advanced/CSelectMacroDlg.h"
#include "buttons/CShortCutDlg.h"
#include "dialogs/CWarnClickDlg.h"
#include "framework/CColorDialog.h"
#include "skin/CSkinPage.h"

using namespace thrymax;

namespace {

// The page's dialogs belong to the window the page sits in (the main window), which they keep
// disabled while they are open.
CWnd* ownerOf(CSkinPage* page) {
    if (page == nullptr || page->m_hWnd == nullptr) return nullptr;
    CWnd* root = CWnd::FromHandle(::GetAncestor(page->m_hWnd, GA_ROOT));
    return root ? root : page;
}

}  // namespace

void PlatformButtonPageDialogs::warnLeftClick(CSkinPage* page) {
    if (page == nullptr) return;
    CWarnClickDlg warning(ownerOf(page), page->Context());
    warning.DoModal();  // the answer does not matter: the change is dropped either way
}

bool PlatformButtonPageDialogs::askKeyCombination(CSkinPage* page, ShortcutPreset& keys) {
    if (page == nullptr) return false;
    CShortCutDlg dialog(ownerOf(page), page->Context());
    dialog.Preset(keys.keyCode, {static_cast<std::uint8_t>(keys.ctrl ? 1 : 0),
                                 static_cast<std::uint8_t>(keys.shift ? 1 : 0),
                                 static_cast<std::uint8_t>(keys.alt ? 1 : 0),
                                 static_cast<std::uint8_t>(keys.win ? 1 : 0)});
    if (dialog.DoModal() != IDOK) return false;
    const std::array<std::uint8_t, 4>& flags = dialog.Flags();
    keys.keyCode = dialog.Key();
    keys.ctrl = flags[0] != 0;
    keys.shift = flags[1] != 0;
    keys.alt = flags[2] != 0;
    keys.win = flags[3] != 0;
    return true;
}

bool PlatformButtonPageDialogs::askMacro(CSkinPage* page, const MacroLibrary& library,
                                         const MacroChoicePreset& preset,
                                         const std::u16string& buttonMacroName, int& playMode,
                                         int& libraryIndex) {
    if (page == nullptr) return false;
    CSelectMacroDlg dialog(ownerOf(page), page->Context(), library, preset.playMode,
                           buttonMacroName, preset.libraryIndex);
    if (dialog.DoModal() != IDOK) return false;
    playMode = dialog.PlayMode();
    libraryIndex = dialog.SelectedMacroIndex();
    return true;
}

bool PlatformButtonPageDialogs::pickColour(CSkinPage*, COLORREF& colour) {
    // No explicit owner: the dialog belongs to the active window, the main window.
    CColorDialog dialog(colour, CC_FULLOPEN | CC_RGBINIT);
    if (dialog.DoModal() != IDOK) return false;
    colour = dialog.GetColor();
    return true;
}
