/*
 * A centred CWarnBase that shows the delete-macro message.
 */
#include "dialogs/CDeleteMacroWarn.h"

#include "resource.h"

CDeleteMacroWarn::CDeleteMacroWarn(CWnd* owner, const SkinContext& skin)
    : CWarnBase(owner, skin, IDD_SHORTCUT, IDS_WARN_DELETE_MACRO, true) {}
