/*
 * Builds the restore-defaults confirmation on the shared warning template, with its own message.
 */
#include "dialogs/CWarnDlg.h"

#include "resource.h"

CWarnDlg::CWarnDlg(CWnd* owner, const SkinContext& skin)
    : CWarnBase(owner, skin, IDD_WARN, IDS_WARN_RESTORE_DEFAULTS, false) {}
