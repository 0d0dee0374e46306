#include "skin/CaptionPainter.h"

#include "skin/GdiHandles.h"
#include "skin/SkinText.h"

namespace {

void drawCaption(HDC dc, const Caption& caption) {
    SkinTextParams text;
    text.dc = dc;
    text.text = caption.text->c_str();
    text.x = caption.x;
    text.y = caption.y;
    text.width = caption.width;
    text.height = caption.height;
    text.size = caption.size;
    text.colour = ArgbFromColour(caption.colour);
    text.style = 0;
    text.hAlign = caption.hAlign;
    text.vAlign = 1;
    text.oneLine = caption.oneLine ? 1 : 0;
    text.ellipsis = 1;
    DrawSkinText(text);
}

// Paints the picture into an off-screen bitmap, draws the caption there and copies the result.
template <class PaintPicture>
void paintBuffered(HDC dc, int width, int height, const Caption& caption, PaintPicture&& picture) {
    MemoryDC bufferDC(dc);
    GdiBitmap buffer(::CreateCompatibleBitmap(dc, width, height));
    if (!bufferDC || !buffer) return;
    SelectGuard selectBuffer(bufferDC.get(), buffer.get());
    picture(bufferDC.get());
    if (caption.text) drawCaption(bufferDC.get(), caption);
    ::BitBlt(dc, 0, 0, width, height, bufferDC.get(), 0, 0, SRCCOPY);
}

}  // namespace

void PaintCaptioned(HDC dc, int width, int height, HBITMAP image, const Caption& caption) {
    if (!dc || !image) return;
    MemoryDC imageDC(dc);
    if (!imageDC) return;
    SelectGuard selectImage(imageDC.get(), image);
    if (!caption.text || caption.text->empty()) {
        ::BitBlt(dc, 0, 0, width, height, imageDC.get(), 0, 0, SRCCOPY);
        return;
    }
    paintBuffered(dc, width, height, caption, [&](HDC buffer) {
        ::BitBlt(buffer, 0, 0, width, height, imageDC.get(), 0, 0, SRCCOPY);
    });
}

void PaintCaptioned(HDC dc, int width, int height, COLORREF fill, const Caption& caption) {
    if (!dc) return;
    paintBuffered(dc, width, height, caption, [&](HDC buffer) {
        GdiBrush brush(::CreateSolidBrush(fill));
        RECT area{0, 0, width, height};
        ::FillRect(buffer, &area, brush.get());
    });
}
