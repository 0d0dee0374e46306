#include "skin/PageSwitch.h"

namespace {

bool sameRect(HWND a, HWND b) {
    RECT ra{}, rb{};
    return ::GetWindowRect(a, &ra) && ::GetWindowRect(b, &rb) && ::EqualRect(&ra, &rb);
}

}  // namespace

void SwitchPage(HWND from, HWND to) {
    if (!to || to == from) return;
    if (from && ::IsWindowVisible(from)) {
        // The new page covers all the old one leaves: nothing under it is repainted (the window
        // the pages sit in would paint its background there, only to be painted over).
        UINT flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (sameRect(from, to)) flags |= SWP_NOREDRAW;
        ::SetWindowPos(from, nullptr, 0, 0, 0, 0, flags);
    }
    ::ShowWindow(to, SW_SHOW);
    // The page and every control on it, painted once each, now.
    ::RedrawWindow(to, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
