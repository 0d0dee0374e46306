#pragma once
// How every skinned control paints itself: its picture (a state image, or a plain fill) with its
// caption drawn over it off-screen, copied to the control in one step, so no half-drawn text is
// ever seen.
//
// Drawing text is by far the slowest part of painting, so the finished pictures are kept and a
// caption shown again over the same picture is copied instead of drawn: always over a fill, and
// over an image once its owner has marked it fixed (MarkFixedPicture; StateImages does so for
// every state image it cuts). The kept pictures are bounded; the oldest go first.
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

// The same with the fill's top left corner at (x, y) of `dc` (the caption's place is relative
// to that corner).
void PaintCaptionedAt(HDC dc, int x, int y, int width, int height, COLORREF fill,
                      const Caption& caption);

// `image` keeps its pixels until ForgetFixedPicture: captions painted over it may be kept.
void MarkFixedPicture(HBITMAP image);
// Drops what was kept of `image`; call before the image is changed or deleted.
void ForgetFixedPicture(HBITMAP image);
// Frees every kept picture and the memory contexts the calling thread keeps for painting (at
// the end of the run; painting afterwards keeps them again).
void ReleaseCaptionPictures();

// How many pictures are kept and how many paints were copied from them (for tests and
// benchmarks).
struct CaptionPictureCounts {
    std::size_t kept = 0;
    std::size_t copied = 0;
};
CaptionPictureCounts CaptionPictureStatistics();
