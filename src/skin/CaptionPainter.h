#pragma once
// How every skinned control paints itself: its picture (a state image, or a plain fill) with its
// caption drawn over it off-screen, copied to the control in one step, so no half-drawn text is
// ever seen.
#include <windows.h>

#include <string>

// The caption of a control: where, how large, which colour; always regular type, centred
// vertically and trimmed with an ellipsis at a word boundary.
struct Caption {
    const std::wstring* text = nullptr;  // nothing to draw when empty
    float x = 0, y = 0, width = 0, height = 0;
    float size = 12;
    COLORREF colour = RGB(255, 255, 255);
    int hAlign = 1;  // 0 left, 1 centred
    bool oneLine = true;
};

// Copies `image` (its first width x height pixels) to `dc` at (0, 0) with the caption over it;
// without a caption the image is copied straight. Draws nothing when there is no image.
void PaintCaptioned(HDC dc, int width, int height, HBITMAP image, const Caption& caption);

// The same over a width x height fill of `fill`.
void PaintCaptioned(HDC dc, int width, int height, COLORREF fill, const Caption& caption);
