/*
 * Builds the left-click warning on the shared warning template, with its own message.
 */
#include "dialogs/CWarnClickDlg.h"

#include "resource.h"

CWarnClickDlg::CWarnClickDlg(CWnd* owner, const SkinContext& skin)
    : CWarnBase(owner, skin, IDD_WARN, IDS_WARN_NO_LEFT_CLICK, false) {}
