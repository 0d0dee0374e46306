#include "buttons/CButtonDlg.h"

CButtonDlg::CButtonDlg() : CSkinPage(L"skin_button_page.ini", L"Screen") {}

void CButtonDlg::refreshBasicPage() {
    if (m_hWnd) Invalidate(FALSE);
}

void CButtonDlg::showSelectorIndex(int) {
    if (m_hWnd) Invalidate(FALSE);
}

void CButtonDlg::showDpiStage(int) {
    if (m_hWnd) Invalidate(FALSE);
}
