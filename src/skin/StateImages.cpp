#include "skin/StateImages.h"

#include "skin/CaptionPainter.h"
#include "skin/PaintSurface.h"

void StateImages::Cut(HWND, const ScreenImages& screens, const RECT& rect) {
    Reset();
    const HBITMAP sources[4] = {screens.normal, screens.over, screens.down, screens.disable};
    for (int i = 0; i < 4; ++i) {
        m_images[i] = CopyToPaintBitmap(sources[i], rect);
        MarkFixedPicture(m_images[i].get());
    }
}

void StateImages::Reset() {
    for (GdiBitmap& image : m_images) {
        ForgetFixedPicture(image.get());
        image.reset();
    }
}
