#include "app/CConfigDlg.h"

#include "app/AppGlobals.h"
#include "app/ProductNames.h"

BEGIN_MESSAGE_MAP(CConfigDlg, CDialog)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg() : CDialog(102, nullptr) {
    m_icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(128));
}

LRESULT CConfigDlg::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    ModifyStyle(0, WS_SYSMENU);
    ComputeProgramFolders();
    return 0;
}

BOOL CConfigDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    g_mainWindow = m_hWnd;
    SetWindowText(reinterpret_cast<LPCWSTR>(product::kMainWindowTitle));
    return TRUE;
}

BOOL CConfigDlg::PreTranslateMessage(MSG* msg) {
    // Neither Escape nor Enter closes the window.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CConfigDlg::OnDestroy(WPARAM, LPARAM) {
    Default();
    g_mainWindow = nullptr;
    return 0;
}
