#include "skin/StateImages.h"

#include <optional>

#include "skin/CaptionPainter.h"
#include "skin/SkinImage.h"

void StateImages::Cut(HWND control, const ScreenImages& screens, const RECT& rect) {
    Reset();
    // While the window making the control has its screens held for cutting, its context serves.
    const HDC scoped = ScreenCutScope::CompatibleDC();
    std::optional<WindowDC> own;
    if (!scoped) own.emplace(control);
    const HDC dc = scoped ? scoped : own->get();
    const HBITMAP sources[4] = {screens.normal, screens.over, screens.down, screens.disable};
    for (int i = 0; i < 4; ++i) {
        CopyBitmapRect(dc, m_images[i], sources[i], rect.left, rect.top, rect.right, rect.bottom);
        MarkFixedPicture(m_images[i].get());
    }
}

void StateImages::Reset() {
    for (GdiBitmap& image : m_images) {
        ForgetFixedPicture(image.get());
        image.reset();
    }
}
