#pragma once
// CButtonDlg: the basic page (mouse buttons, DPI stages, selector and light), placed in the main
// window's page area. It shows the active profile of the working copy.
#include "skin/CSkinPage.h"

class CButtonDlg : public CSkinPage {
public:
    CButtonDlg();
    // Shows the active profile of the working copy again.
    void refreshBasicPage();
    // The device changed its selector index or DPI stage.
    void showSelectorIndex(int index);
    void showDpiStage(int stage);
};
