#pragma once
// CWarnMacroSet: the advanced page's notice that the action needs a selected macro. Opens centred
// on its owner.
#include "dialogs/CWarnBase.h"

class CWarnMacroSet : public CWarnBase {
public:
    CWarnMacroSet(CWnd* owner, const SkinContext& skin);
};
