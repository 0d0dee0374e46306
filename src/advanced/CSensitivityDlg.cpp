#include "advanced/CSensitivityDlg.h"

CSensitivityDlg::CSensitivityDlg() : CSkinPage(L"skin_advance_setting.ini", L"SCREEN") {}

void CSensitivityDlg::refreshAdvancedPage() {
    if (m_hWnd) Invalidate(FALSE);
}
