#include "skin/CSkinDialog.h"

namespace {
CSkinWindow::Skin dialogSkin(const wchar_t* descriptionFile) {
    CSkinWindow::Skin skin;
    skin.descriptionFile = descriptionFile;
    skin.shaped = true;
    skin.placement = CSkinWindow::Placement::TopLeft;
    return skin;
}
}  // namespace

BEGIN_MESSAGE_MAP(CSkinDialog, CSkinWindow)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
END_MESSAGE_MAP()

CSkinDialog::CSkinDialog(UINT templateId, const wchar_t* descriptionFile, CWnd* owner,
                         const SkinContext* context)
    : CSkinWindow(templateId, dialogSkin(descriptionFile), owner) {
    SetSkinContext(context);
}

BOOL CSkinDialog::PreTranslateMessage(MSG* msg) {
    // Neither Escape nor Enter ends the dialog.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CSkinWindow::PreTranslateMessage(msg);
}

LRESULT CSkinDialog::OnLButtonDown(WPARAM, LPARAM) {
    // Dragging anywhere on the background moves the window. The move starts from where the
    // button went down, not from where the pointer is by the time this runs: a quick drag may
    // already be under way, and the move loop measures every later move against this point.
    const DWORD pressedAt = ::GetMessagePos();
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, pressedAt);
    return Default();
}

void CSkinDialog::CentreOnOwner() {
    RECT self, area;
    GetWindowRect(&self);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (owner)
        ::GetWindowRect(owner, &area);
    else
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int width = self.right - self.left, height = self.bottom - self.top;
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
