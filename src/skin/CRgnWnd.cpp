/*
 * A child window shaped by its mask file that follows a left-button press. Creation loads the mask
 * from the path set beforehand, keeps a copy of its region for hit tests and applies the region as
 * the window's shape. A press captures the mouse and records whether it fell inside, moves update
 * that through TrackPress, and the release clears both flags. A paint shows the down image only
 * while pressed inside.
 */
#include "skin/CRgnWnd.h"

#include <windowsx.h>

#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"

BEGIN_MESSAGE_MAP(CRgnWnd, CWnd)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDown)
END_MESSAGE_MAP()

LPCWSTR CRgnWnd::RegisterWindowClass() {
    // CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which the message map
    // handles as a press.
    return RegisterClassName(L"Rgn Button", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS);
}

bool CRgnWnd::Create(const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(0, RegisterWindowClass(), L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect.left,
                    rect.top, rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

void CRgnWnd::SetStateImages(const ScreenImages& screens, const RECT& rect) {
    m_images.Cut(m_hWnd, screens, rect);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

bool CRgnWnd::InHitRegion(LPARAM point) const {
    // Without a region no point is inside; the point is in client coordinates.
    return m_hitRegion && ::PtInRegion(m_hitRegion.get(), GET_X_LPARAM(point), GET_Y_LPARAM(point));
}

void CRgnWnd::TrackPress(LPARAM point) {
    if (!m_pressed) return;
    // Repaints only on a crossing: pressed inside, a move out sets 0 and repaints once, and
    // further moves outside do nothing.
    const int inside = InHitRegion(point) ? 1 : 0;
    if (inside != m_inside) {
        m_inside = inside;
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

LRESULT CRgnWnd::OnCreate(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (result == -1) return result;
    m_mask = LoadMaskBitmap(m_maskPath.c_str());
    m_hitRegion.reset();
    GdiRegion shape = RegionFromMask(m_mask.get(), RGB(255, 255, 255), 0);
    if (shape) {
        // A copy is kept for hit tests because the shape itself is handed over to the window.
        m_hitRegion.reset(::CreateRectRgn(0, 0, 0, 0));
        if (m_hitRegion) ::CombineRgn(m_hitRegion.get(), shape.get(), nullptr, RGN_COPY);
        ApplyWindowRegion(m_hWnd, std::move(shape));
    }
    return result;
}

LRESULT CRgnWnd::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    const HDC dc = paint.get();
    const HBITMAP image =
        m_images.Get(m_pressed && m_inside ? StateImages::kDown : StateImages::kNormal);
    BITMAP bm{};
    // The image is copied at its own size, not at the client size.
    if (dc && image && ::GetObjectW(image, sizeof(bm), &bm)) {
        KeptMemoryDC imageDC;
        SelectGuard select(imageDC.get(), image);
        ::BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, imageDC.get(), 0, 0, SRCCOPY);
    }
    return 0;
}

LRESULT CRgnWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
    m_pressed = 1;
    ::SetCapture(m_hWnd);
    m_inside = InHitRegion(lParam) ? 1 : 0;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return Default();
}

LRESULT CRgnWnd::OnLButtonUp(WPARAM, LPARAM) {
    m_pressed = 0;
    m_inside = 0;
    ::ReleaseCapture();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return Default();
}

LRESULT CRgnWnd::OnMouseMove(WPARAM, LPARAM lParam) {
    TrackPress(lParam);
    return Default();
}
