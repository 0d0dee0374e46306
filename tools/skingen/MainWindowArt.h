// The main window's skin: "skin_main.ini", its screens, shape and region-button masks.
#pragma once

#include <string>
#include <vector>

#include "SkinWindow.h"

class MainWindowArt {
public:
    static constexpr int kWidth = 940;
    static constexpr int kHeight = 572;
    // Where both pages sit (key "9"); the pages' skins have exactly this size.
    static SkinRect pageArea() { return SkinRect{20, 108, 900, 400}; }

    static SkinWindow build();
    // Checks what the main window needs beyond any skinned window.
    static void check(const SkinWindow& window, std::vector<std::string>& problems);
};
