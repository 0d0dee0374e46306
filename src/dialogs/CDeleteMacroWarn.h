#pragma once
// CDeleteMacroWarn: the advanced page's delete confirmation, asked before a macro is deleted; IDOK
// deletes it. Opens centred on its owner.
#include "dialogs/CWarnBase.h"

class CDeleteMacroWarn : public CWarnBase {
public:
    CDeleteMacroWarn(CWnd* owner, const SkinContext& skin);
};
