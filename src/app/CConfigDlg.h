#pragma once
// CConfigDlg: the tool's main window, a borderless skin-shaped dialog with the two pages.
#include "framework/CDialog.h"

class CConfigDlg : public CDialog {
public:
    CConfigDlg();
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    HICON m_icon = nullptr;
    DECLARE_MESSAGE_MAP()
};
