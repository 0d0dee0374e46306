#include "skin/CLineWnd.h"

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
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CLineWnd::OnCreate(WPARAM, LPARAM) { return Default(); }

LRESULT CLineWnd::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    const HDC dc = paint.get();
    if (dc && m_picture) {
        RECT client;
        ::GetClientRect(m_hWnd, &client);
        MemoryDC pictureDC(dc);
        SelectGuard select(pictureDC.get(), m_picture.get());
        ::BitBlt(dc, 0, 0, client.right, client.bottom, pictureDC.get(), 0, 0, SRCCOPY);
    }
    return 0;
}

LRESULT CLineWnd::OnEraseBkgnd(WPARAM, LPARAM) { return TRUE; }
