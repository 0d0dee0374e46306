#pragma once
// The four state images of a skinned control (normal, over, down, disable): the control's
// rectangle cut out of the matching full-window screen image of its window, as paint pictures
// (PaintSurface.h). The control owns them; they are deleted when replaced or when the control
// goes. Their pixels never change in between, so captions painted over them may be kept (see
// CaptionPainter.h).
#include <windows.h>

#include "skin/GdiHandles.h"

// A window's four screen images, held by the window while its controls are made.
struct ScreenImages {
    HBITMAP normal = nullptr;
    HBITMAP over = nullptr;
    HBITMAP down = nullptr;
    HBITMAP disable = nullptr;
};

class StateImages {
public:
    StateImages() = default;
    ~StateImages() { Reset(); }
    StateImages(const StateImages&) = delete;
    StateImages& operator=(const StateImages&) = delete;

    enum Image { kNormal = 0, kOver = 1, kDown = 2, kDisable = 3 };

    // Deletes the images held, then cuts the rectangle out of each screen image (`control` is
    // the window they are for). A missing screen image leaves that state without an image.
    void Cut(HWND control, const ScreenImages& screens, const RECT& rect);
    HBITMAP Get(Image which) const { return m_images[which].get(); }
    void Reset();

private:
    GdiBitmap m_images[4];
};
