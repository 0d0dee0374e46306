/*
 * A child window that shows one loaded picture: SetPicture loads it and invalidates, and each
 * paint copies it from its top-left corner over the client area. The background is never erased,
 * so the picture alone covers the window.
 */
#include "skin/CLineWnd.h"

#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"

BEGIN_MESSAGE_MAP(CLineWnd, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

bool CLineWnd::Create(int left, int top, int right, int bottom, CWnd* parent, UINT id) {
    m_id = id;
    m_rect = RECT{left, top, right, bottom};
    m_parentWnd = parent;
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, m_rect, parent, id);
}

void CLineWnd::SetPicture(const wchar_t* path) {
    LoadSkinImage(path, m_picture);
    // The invalidate asks for no erase. Before the window exists, the picture is simply drawn at
    // the first paint.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CLineWnd::OnCreate(WPARAM, LPARAM) { return Default(); }

LRESULT CLineWnd::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    PaintInto(paint.get());
    return 0;
}

bool CLineWnd::PaintInto(HDC dc) {
    // Without a picture a paint leaves the window as it was: only a paint cycle does that.
    if (!m_hWnd || !dc || !m_picture) return false;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    KeptMemoryDC pictureDC;
    SelectGuard select(pictureDC.get(), m_picture.get());
    return ::BitBlt(dc, 0, 0, client.right, client.bottom, pictureDC.get(), 0, 0, SRCCOPY) != FALSE;
}

LRESULT CLineWnd::OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }
