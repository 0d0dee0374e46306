#pragma once
// CPHSlider: the thumb of a skinned horizontal slider, a small child window of the track
// (CClickHSlider) painted with the thumb picture and shaped by it: every pixel of the picture's
// corner colour is cut out of the window. The user drags it with the left button; each move and
// the release report the value at its new place to the track (WM_SLIDER_POS).
//
// The thumb keeps no value of its own: it works on the track's SliderModel.
#include <memory>
#include <string>

#include "framework/CWnd.h"
#include "skin/GdiHandles.h"

class SliderModel;

// A thumb picture and its shape (every pixel of its top-left pixel's colour cut out), shared by
// every thumb made from the same file: while any thumb or track holds it, the file is read and its
// mask scanned once. Each window gets a copy of the shape of its own.
struct ThumbPicture {
    GdiBitmap picture;
    GdiRegion shape;  // empty when the corner colour could not be read
    int width = 0;
    int height = 0;

    // The picture of `path` (a BMP file), the one already held when there is one; empty when the
    // file cannot be loaded. User-interface thread only.
    static std::shared_ptr<const ThumbPicture> Load(const std::wstring& path);
    // A thumb picture made of `picture` alone (empty without one).
    static std::shared_ptr<const ThumbPicture> Make(GdiBitmap picture);
};

class CPHSlider : public CWnd {
public:
    // Loads the picture (a BMP file) and creates the thumb as a visible child of `track` at the
    // place `model` gives, with the picture's size. False (no window) when the picture cannot be
    // loaded.
    bool Create(const wchar_t* imagePath, CWnd* track, SliderModel* model, UINT id);
    // The same with the picture already loaded (the thumb shares it).
    bool Create(std::shared_ptr<const ThumbPicture> picture, CWnd* track, SliderModel* model,
                UINT id);

    // Moves the window to the model's thumb place (top at the track's top) and repaints.
    void PlaceAtModel();
    // Presses start a drag only while enabled.
    void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    HBITMAP Picture() const { return m_image ? m_image->picture.get() : nullptr; }

    // Draws what its paint draws.
    bool PaintInto(HDC dc) override;

protected:
    // The thumb's picture (`dc` clipped by the caller).
    bool DrawThumb(HDC dc);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

private:
    void Report(int value);

    std::shared_ptr<const ThumbPicture> m_image;
    int m_width = 0;
    int m_height = 0;
    UINT m_id = 0;
    HWND m_track = nullptr;
    SliderModel* m_model = nullptr;
    bool m_dragEnabled = true;
    bool m_releasing = false;  // our own ReleaseCapture, not a lost capture

    DECLARE_MESSAGE_MAP()
};
