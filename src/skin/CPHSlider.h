#pragma once
// CPHSlider: the thumb of a skinned horizontal slider, a small child window of the track
// (CClickHSlider) painted with the thumb picture and shaped by it: every pixel of the picture's
// corner colour is cut out of the window. The user drags it with the left button; each move and
// the release report the value at its new place to the track (WM_SLIDER_POS).
//
// The thumb keeps no value of its own: it works on the track's SliderModel.
#include "framework/CWnd.h"
#include "skin/GdiHandles.h"

class SliderModel;

class CPHSlider : public CWnd {
public:
    // Loads the picture (a BMP file) and creates the thumb as a visible child of `track` at the
    // place `model` gives, with the picture's size. False (no window) when the picture cannot be
    // loaded.
    bool Create(const wchar_t* imagePath, CWnd* track, SliderModel* model, UINT id);
    // The same with the picture already loaded (the thumb takes it over).
    bool Create(GdiBitmap picture, CWnd* track, SliderModel* model, UINT id);

    // Moves the window to the model's thumb place (top at the track's top) and repaints.
    void PlaceAtModel();
    // Presses start a drag only while enabled.
    void SetDragEnabled(bool enabled) { m_dragEnabled = enabled; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    HBITMAP Picture() const { return m_image.get(); }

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

    GdiBitmap m_image;
    int m_width = 0;
    int m_height = 0;
    UINT m_id = 0;
    HWND m_track = nullptr;
    SliderModel* m_model = nullptr;
    bool m_dragEnabled = true;
    bool m_releasing = false;  // our own ReleaseCapture, not a lost capture

    DECLARE_MESSAGE_MAP()
};
