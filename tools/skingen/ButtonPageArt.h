// The basic page's skin: "skin_button_page.ini" with its screens, the mouse picture and its
// per-button highlight pictures, the DPI stage row's mask and the slider thumb.
#pragma once

#include <string>
#include <vector>

#include "SkinWindow.h"

class ButtonPageArt {
public:
    // Stage rows: every row has this size (the shared mask's size), the first at (kRowX, kRowY).
    static constexpr int kRowX = 520;
    static constexpr int kRowY = 258;
    static constexpr int kRowWidth = 347;
    static constexpr int kRowHeight = 28;
    // The slider's track inside a row (the page's fixed layout), and the thumb's size.
    static SkinRect rowTrack() { return SkinRect{35, 14, 265, 16}; }
    static constexpr int kThumbWidth = 11;
    static constexpr int kThumbHeight = 12;

    static SkinWindow build(int width, int height);
    // Checks what the page's program expects of its pictures beyond any skinned window.
    static void check(const SkinWindow& page, std::vector<std::string>& problems);
};
