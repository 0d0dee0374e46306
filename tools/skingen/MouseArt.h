// The mouse seen from above, as the basic page shows it: left and right buttons, the wheel with
// its up and down steps, the DPI button behind it, two side buttons and the palm with the mark.
// Any one part can be drawn lit in the accent colour (the per-button highlight pictures).
#pragma once

#include "Canvas.h"
#include "Shape.h"

enum class MousePart { None, Left, Right, WheelClick, Back, Forward, Dpi, WheelUp, WheelDown };

class MouseArt {
public:
    static constexpr int kWidth = 168;
    static constexpr int kHeight = 320;

    // Draws the mouse with its top-left corner at (x, y), `lit` lit.
    static void draw(Canvas& canvas, float x, float y, MousePart lit);
    // Where a leader line from the part's label ends, in the mouse's own pixels.
    static Point anchor(MousePart part);
};
