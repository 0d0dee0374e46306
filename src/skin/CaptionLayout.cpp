/*
 * Turns a client rectangle into a caption rectangle, alignment and wrapping for a layout number;
 * layouts 7, 8 and others allow wrapping.
 */
#include "skin/CaptionLayout.h"

CaptionLayout CaptionLayoutFor(int layout, int l, int t, int r, int b) {
    switch (layout) {
        case 4:
            return {l, t, r - l, b - t, 1, true};
        case 5:
            return {l + 5, t, r - l - 5, b - t, 0, true};
        case 6:
            // Example: 0,0,100,20 gives 10,1,90,19.
            return {l + 10, t + 1, r - l - 10, b - t - 1, 0, true};
        case 7:
            return {l + 18, t, r - l - 18, b - t, 0, false};
        case 8:
            return {l + 30, t, r - l - 30, b - t, 0, false};
        default:
            return {l + 30, t + 2, r - l - 30, b - t - 2, 0, false};
    }
}
