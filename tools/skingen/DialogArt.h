// The dialogs' skins: "skin_warn.ini" (the four confirmation dialogs), "skin_key.ini" (the
// shortcut dialog) and "skin_select_macro.ini" (the macro selection dialog), in the main
// window's style. Their OK and Cancel buttons share the main window's region masks.
#pragma once

#include <string>
#include <vector>

#include "SkinWindow.h"

class DialogArt {
public:
    static SkinWindow warn();
    static SkinWindow key();
    static SkinWindow selectMacro();

    // A text rectangle the program paints at a fixed place (x, y, width, height).
    struct FixedText {
        const char* what;
        SkinRect rect;
    };
    // The fixed texts a dialog paints over its skin.
    static std::vector<FixedText> fixedTexts(const SkinWindow& dialog);
    // Checks a dialog against the program: its fixed texts lie inside its shape, and its region
    // buttons match the main window's masks of the same name.
    static void check(const SkinWindow& dialog, const SkinWindow& main,
                      std::vector<std::string>& problems);
};
