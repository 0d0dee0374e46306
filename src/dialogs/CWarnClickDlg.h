#pragma once
// CWarnClickDlg: the basic page's left-click warning; it tells why a change that would leave no
// button with the left click was dropped. Stays in the screen's top-left corner.
#include "dialogs/CWarnBase.h"

class CWarnClickDlg : public CWarnBase {
public:
    CWarnClickDlg(CWnd* owner, const SkinContext& skin);
};
