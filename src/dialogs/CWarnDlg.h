#pragma once
// CWarnDlg: the restore-defaults confirmation of the advanced page, asked before every setting
// goes back to its default; IDOK restores them. Stays in the
// screen's top-left corner.
#include "dialogs/CWarnBase.h"

class CWarnDlg : public CWarnBase {
public:
    CWarnDlg(CWnd* owner, const SkinContext& skin);
};
