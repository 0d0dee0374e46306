// The advanced page's skin: "skin_advance_setting.ini" with its screens. Pointer settings on the
// left (sliders with their spin arrows, toggles, restore defaults), the macro editor on the right
// (macro and event lists, New and Delete, Record and Stop, repeat count, record delays, Import and
// Export, and a lamp that lights while recording).
#pragma once

#include <string>
#include <vector>

#include "SkinWindow.h"

class AdvancedPageArt {
public:
    // Width of a toggle's check area: the program draws the caption to the right of it.
    static constexpr int kCheckAreaWidth = 18;
    // Width of the Record and Stop icon area: the caption starts right of it.
    static constexpr int kIconAreaWidth = 30;
    // A spin's up arrow fills rows 0..20, its down arrow starts at row 22.
    static constexpr int kSpinMinHeight = 23;
    static constexpr int kSpinUpHeight = 21;
    static constexpr int kSpinDownTop = 22;

    static SkinWindow build(int width, int height);
    // Checks what the page's program expects of its pictures beyond any skinned window.
    static void check(const SkinWindow& page, std::vector<std::string>& problems);
};
