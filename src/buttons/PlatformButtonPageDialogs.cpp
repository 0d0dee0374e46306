#include "buttons/PlatformButtonPageDialogs.h"

#include <commdlg.h>

#include "framework/CColorDialog.h"
#include "framework/CWnd.h"

namespace {
constexpr unsigned kTextWarning = 251;
constexpr unsigned kTextKeepLeftClick = 252;
}  // namespace

void PlatformButtonPageDialogs::warnLeftClick(CWnd* page) {
    // Shown as a plain message until the skinned warning dialog takes its place.
    ::MessageBoxW(page ? page->m_hWnd : nullptr, m_text(kTextKeepLeftClick).c_str(),
                  m_text(kTextWarning).c_str(), MB_OK | MB_ICONWARNING);
}

bool PlatformButtonPageDialogs::askKeyCombination(CWnd*, thrymax::ShortcutPreset&) {
    return false;  // the key-combination dialog is not part of the program yet
}

bool PlatformButtonPageDialogs::askMacro(CWnd*, const thrymax::MacroLibrary&,
                                         const thrymax::MacroChoicePreset&, int&, int&) {
    return false;  // the macro selection dialog is not part of the program yet
}

bool PlatformButtonPageDialogs::pickColour(CWnd*, COLORREF& colour) {
    // No explicit owner: the dialog belongs to the active window, the main window.
    CColorDialog dialog(colour, CC_FULLOPEN | CC_RGBINIT);
    if (dialog.DoModal() != IDOK) return false;
    colour = dialog.GetColor();
    return true;
}
