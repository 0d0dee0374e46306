#pragma once
// The dialogs the basic page opens while the user edits a button or a colour. The page asks for
// them through this interface, so that the window that owns the page decides which dialogs run
// (and tests can answer them).
#include <windows.h>

#include <string>

#include "settings/MacroLibrary.h"
#include "settings/ButtonFunctions.h"

class CSkinPage;

class ButtonPageDialogs {
public:
    virtual ~ButtonPageDialogs() = default;
    // The left-click warning: the change would leave the profile without a left click.
    virtual void warnLeftClick(CSkinPage* page) = 0;
    // The key-combination dialog, started with `keys`; on OK `keys` holds the answer.
    virtual bool askKeyCombination(CSkinPage* page, thrymax::ShortcutPreset& keys) = 0;
    // The macro selection dialog, started with `preset`; `buttonMacroName` is the name of the
    // macro the button carries (empty for none), the row it opens on. On OK the chosen play mode
    // and library position (-1 for none).
    virtual bool askMacro(CSkinPage* page, const thrymax::MacroLibrary& library,
                          const thrymax::MacroChoicePreset& preset,
                          const std::u16string& buttonMacroName, int& playMode,
                          int& libraryIndex) = 0;
    // The colour dialog, fully opened, started with `colour`; on OK `colour` holds the choice.
    virtual bool pickColour(CSkinPage* page, COLORREF& colour) = 0;
};
