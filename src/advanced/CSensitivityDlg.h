#pragma once
// CSensitivityDlg: the advanced page (pointer settings, sensitivity and macros), placed in the
// main window's page area. It shows the active profile of the working copy.
#include "skin/CSkinPage.h"

class CSensitivityDlg : public CSkinPage {
public:
    CSensitivityDlg();
    // Shows the active profile of the working copy again.
    void refreshAdvancedPage();
};
