#include "skin/PaintSurface.h"

#include "skin/SkinImage.h"

namespace {

// Paints nest a few contexts deep at most (a buffer, the picture copied into it).
constexpr int kKeptPerThread = 4;

// Plain values only: nothing runs when a thread ends; ReleaseKeptMemoryDCs frees them.
struct KeptContexts {
    HDC free[kKeptPerThread];
    int count;
};
thread_local KeptContexts t_kept{};

}  // namespace

GdiBitmap CreatePaintBitmap(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return GdiBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
}

GdiBitmap CopyToPaintBitmap(HBITMAP source, const RECT& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (!source || width <= 0 || height <= 0) return {};
    GdiBitmap copy = CreatePaintBitmap(width, height);
    if (!copy) return {};
    // While the window making the control holds its screens for cutting, the screen is already
    // selected there (and cannot be selected anywhere else).
    if (ScreenCutScope::Cut(copy.get(), source, rect.left, rect.top, width, height)) return copy;
    KeptMemoryDC from;
    KeptMemoryDC to;
    if (!from || !to) return {};
    SelectGuard selectFrom(from.get(), source);
    SelectGuard selectTo(to.get(), copy.get());
    ::BitBlt(to.get(), 0, 0, width, height, from.get(), rect.left, rect.top, SRCCOPY);
    return copy;
}

ShapeClip::ShapeClip(HDC dc, HRGN shape) : m_dc(dc), m_saved(dc ? ::SaveDC(dc) : 0) {
    if (!dc || !shape) return;
    POINT origin{};
    ::GetViewportOrgEx(dc, &origin);
    GdiRegion placed(::CreateRectRgn(0, 0, 0, 0));
    if (!placed || ::CombineRgn(placed.get(), shape, nullptr, RGN_COPY) == ERROR) return;
    ::OffsetRgn(placed.get(), origin.x, origin.y);
    ::ExtSelectClipRgn(dc, placed.get(), RGN_AND);
}

ShapeClip::~ShapeClip() {
    if (m_saved) ::RestoreDC(m_dc, m_saved);
}

KeptMemoryDC::KeptMemoryDC()
    : m_dc(t_kept.count > 0 ? t_kept.free[--t_kept.count] : ::CreateCompatibleDC(nullptr)) {
    // Whatever a paint sets in the context (text colour, clipping, a font) is undone when it
    // is given back.
    if (m_dc) m_saved = ::SaveDC(m_dc);
}

KeptMemoryDC::~KeptMemoryDC() {
    if (!m_dc) return;
    if (m_saved) ::RestoreDC(m_dc, m_saved);
    if (t_kept.count < kKeptPerThread && m_saved) {
        t_kept.free[t_kept.count++] = m_dc;
    } else {
        ::DeleteDC(m_dc);
    }
}

void ReleaseKeptMemoryDCs() {
    while (t_kept.count > 0) ::DeleteDC(t_kept.free[--t_kept.count]);
}

int KeptMemoryDCCount() { return t_kept.count; }
