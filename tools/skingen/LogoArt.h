// The product's mark: a red "T" emblem and the angular "THRYMAX 2" word mark.
#pragma once

#include "Canvas.h"

class LogoArt {
public:
    // The emblem scaled to `height` pixels with its top-left corner at (x, y); returns its width.
    static float emblem(Canvas& canvas, float x, float y, float height);
    static float emblemWidth(float height);
    // The word mark with letters `height` pixels tall; returns the width it takes.
    static float wordMark(Canvas& canvas, float x, float y, float height);
    static float wordMarkWidth(float height);
};
