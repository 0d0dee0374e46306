#pragma once
// CClickHSlider: a skinned horizontal slider. The track is a child window painted with a piece
// of the page's background; its thumb (CPHSlider) is a child of the track. The user drags the
// thumb, clicks on the track to jump, or turns the wheel while the pointer is over the track.
// Every change reaches the parent as one posted WM_SLIDER_POS (value, identifier); SetValue
// reports nothing.
//
// Use: Create(thumb picture, rectangle, parent, id), SetTrackImage(...), SetRange, SetValue.
#include <memory>
#include <string>

#include "framework/CWnd.h"
#include "skin/CPHSlider.h"
#include "skin/GdiHandles.h"
#include "skin/SliderModel.h"

class CClickHSlider : public CWnd {
public:
    // Creates the track as a visible child of `parent` at (left, top)-(right, bottom) in the
    // parent's client pixels, with its thumb from `thumbImagePath` (a BMP whose top-left pixel
    // gives the colour cut out of the thumb). Range 0..10. False, and no window, when the thumb
    // picture cannot be loaded.
    bool Create(const wchar_t* thumbImagePath, int left, int top, int right, int bottom,
                CWnd* parent, UINT id);

    // Cuts the track's background out of the parent's screen image.
    void SetTrackImage(int left, int top, int right, int bottom, HBITMAP screen);
    // The value range; the thumb does not move.
    void SetRange(int minimum, int maximum) { m_model.SetRange(minimum, maximum); }
    // Shows a value (clamped into the range) and moves the thumb. Reports nothing.
    void SetValue(int value);
    void SetRounding(bool rounding) { m_model.SetRounding(rounding); }
    void SetWheelStep(int step) { m_model.SetWheelStep(step); }
    // Stored for the owner; not drawn.
    void SetLabel(const wchar_t* text) { m_label = text ? text : L""; }
    const std::wstring& GetLabel() const { return m_label; }

    int GetValue() const { return m_model.Value(); }
    const SliderModel& Model() const { return m_model; }
    CPHSlider& Thumb() { return m_thumb; }

    // Draws what its paint draws.
    bool PaintInto(HDC dc) override;

protected:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    LRESULT OnSliderPos(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);

private:
    // True when the cursor lies inside the track's rectangle (over the thumb too).
    bool CursorOverTrack() const;
    void Report(int value);

    SliderModel m_model;
    CPHSlider m_thumb;
    GdiBitmap m_trackImage;
    // Loaded by Create (shared with every slider using the same file), handed to the thumb when
    // the track is made.
    std::shared_ptr<const ThumbPicture> m_thumbPicture;
    std::wstring m_label;
    HWND m_parent = nullptr;
    UINT m_id = 0;
    bool m_leaveRequested = false;

    DECLARE_MESSAGE_MAP()
};
