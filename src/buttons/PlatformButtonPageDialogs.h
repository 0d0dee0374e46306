#pragma once
// The dialogs of the basic page as the program shows them: the skinned warning, key-combination
// and macro selection dialogs, owned by the window the page sits in and skinned from the page's
// skin context, and the platform's colour dialog.
#include "buttons/ButtonPageDialogs.h"

class PlatformButtonPageDialogs : public ButtonPageDialogs {
public:
    void warnLeftClick(CSkinPage* page) override;
    bool askKeyCombination(CSkinPage* page, thrymax::ShortcutPreset& keys) override;
    bool askMacro(CSkinPage* page, const thrymax::MacroLibrary& library,
                  const thrymax::MacroChoicePreset& preset, const std::u16string& buttonMacroName,
                  int& playMode, int& libraryIndex) override;
    bool pickColour(CSkinPage* page, COLORREF& colour) override;
};
