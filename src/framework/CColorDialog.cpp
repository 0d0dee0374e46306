/*
 * Runs the platform colour chooser modally, starting at the stored colour and keeping the chosen
 * one; the sixteen custom-colour slots belong to the object, so they last across its runs.
 */
#include "framework/CColorDialog.h"

#include <commdlg.h>

#include "framework/CWinApp.h"
#include "framework/CWnd.h"

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, HWND owner)
    : m_color(initial), m_flags(flags), m_owner(owner) {
    // Every custom slot starts white.
    for (auto& c : m_custom) c = RGB(255, 255, 255);
}

namespace {

// The window a colour dialog without an explicit owner belongs to.
HWND defaultOwner() {
    const CWinApp* app = CWinApp::Get();
    if (app && app->m_pMainWnd && ::IsWindow(app->m_pMainWnd->m_hWnd))
        return app->m_pMainWnd->m_hWnd;
    const HWND active = ::GetActiveWindow();
    return active ? ::GetAncestor(active, GA_ROOT) : nullptr;
}

}  // namespace

INT_PTR CColorDialog::DoModal() {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    // Without a given owner, the main window is used, else the root of the active window, else
    // none.
    cc.hwndOwner = m_owner ? m_owner : defaultOwner();
    cc.rgbResult = m_color;
    cc.lpCustColors = m_custom;
    // CC_RGBINIT is always added so the chooser opens at m_color.
    cc.Flags = m_flags | CC_RGBINIT;
    // On cancel or failure m_color keeps its earlier value.
    if (!::ChooseColorW(&cc)) return IDCANCEL;
    m_color = cc.rgbResult;
    return IDOK;
}
