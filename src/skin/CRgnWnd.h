#pragma once
// CRgnWnd: a child window shaped by its own mask file (every pure-white pixel outside), which
// tracks a left-button press inside that shape. CRgnButton builds the region button on it.
//
// Use: SetMaskPath(full path), Create(rect, parent, id), SetStateImages(screens, rect).
#include <string>

#include "framework/CWnd.h"
#include "skin/GdiHandles.h"
#include "skin/StateImages.h"

class CRgnWnd : public CWnd {
public:
    using Image = StateImages::Image;

    // The window class "Rgn Button" (registered on first use).
    static LPCWSTR RegisterWindowClass();

    // Full path of the mask file; must be set before the window is created.
    void SetMaskPath(const wchar_t* path) { m_maskPath = path ? path : L""; }
    const std::wstring& GetMaskPath() const { return m_maskPath; }

    // A visible child window with the tab-stop style and an empty title.
    bool Create(const RECT& rect, CWnd* parent, UINT id = 0);

    // Deletes the images held and cuts the four state images out of the window's screen images
    // at `rect` (the control's rectangle in the window).
    void SetStateImages(const ScreenImages& screens, const RECT& rect);

    // The window's shape in client coordinates, or nullptr when the mask gave none.
    HRGN HitRegion() const { return m_hitRegion.get(); }
    HBITMAP GetImage(Image which) const { return m_images.Get(which); }
    int IsPressed() const { return m_pressed; }
    int IsInside() const { return m_inside; }

protected:
    bool InHitRegion(LPARAM point) const;
    // Keeps `inside` up to date while pressed; repaints when it changes.
    void TrackPress(LPARAM point);

    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);

    GdiRegion m_hitRegion;
    int m_pressed = 0;
    int m_inside = 0;
    StateImages m_images;
    GdiBitmap m_mask;
    std::wstring m_maskPath;

    DECLARE_MESSAGE_MAP()
};
