/*
 * Builds the select-a-macro notice on the shared warning template; it is the only warning of the
 * three that passes true as the last argument.
 */
#include "dialogs/CWarnMacroSet.h"

#include "resource.h"

CWarnMacroSet::CWarnMacroSet(CWnd* owner, const SkinContext& skin)
    : CWarnBase(owner, skin, IDD_WARN, IDS_WARN_SELECT_MACRO, true) {}
