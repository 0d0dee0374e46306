#pragma once
// CLineWnd: a child window that shows one picture file (the basic page's connector lines).
//
// Use: Create(left, top, right, bottom, parent, id), SetPicture(full path).
#include "framework/CWnd.h"
#include "skin/GdiHandles.h"

class CLineWnd : public CWnd {
public:
    // A visible child window at the rectangle.
    bool Create(int left, int top, int right, int bottom, CWnd* parent, UINT id);
    // Loads the picture (BMP or JPEG); a missing file leaves the window without one.
    void SetPicture(const wchar_t* path);
    HBITMAP GetPicture() const { return m_picture.get(); }

    // Draws what its paint draws.
    bool PaintInto(HDC dc) override;

protected:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

    UINT m_id = 0;
    RECT m_rect{0, 0, 0, 0};
    CWnd* m_parentWnd = nullptr;
    GdiBitmap m_picture;

    DECLARE_MESSAGE_MAP()
};
