#pragma once
// The value logic of a skinned horizontal slider (track `CClickHSlider` with its thumb
// `CPHSlider`), without any window: where the thumb sits for a value, which value a drag, a click
// on the track or a wheel notch gives, and when a value is reported to the page.
//
// Coordinates are the track's client pixels. The thumb's left edge moves between 0 and
// track width - thumb width; a click maps the whole track width. Positions map to values in
// single precision; with rounding on, the nearest value is taken and the thumb snaps to it.
// Every input operation returns the value to report to the page (WM_SLIDER_POS), or nothing.
#include <optional>

class SliderModel {
public:
    SliderModel() = default;

    // Track width and thumb width in pixels; the thumb returns to the current value's place.
    void SetGeometry(int trackWidth, int thumbWidth);

    // The value range. The thumb does not move and the value is not clamped again until the next
    // SetValue or input. A maximum below the minimum is taken as equal to it.
    void SetRange(int minimum, int maximum);
    void SetRounding(bool rounding) { m_rounding = rounding; }
    void SetWheelStep(int step) { m_wheelStep = step; }

    // Shows a value: clamped into the range (as signed numbers: a stored -1 shows at the
    // minimum), stored as the current value, the thumb placed. Reports nothing.
    void SetValue(int value);

    int Value() const { return m_value; }
    int ThumbLeft() const { return m_thumbLeft; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    bool Dragging() const { return m_dragging; }
    bool WheelEnabled() const { return m_wheelEnabled; }

    // --- Arithmetic (also used on their own) ---
    int Clamp(long long value) const;
    // Left edge of the thumb showing `value` (already clamped).
    int ThumbLeftFor(int value) const;
    // The exact value at a thumb left edge, before rounding or truncation.
    float ExactValueAtThumbLeft(int left) const;
    // The exact value of a click at track x, before rounding or truncation.
    float ExactValueAtTrackX(int x) const;
    // Rounds (with rounding on) or truncates an exact value and clamps it into the range.
    int Settle(float exact) const;
    // Left edge of the thumb snapped to `value` in integer arithmetic (release with rounding).
    int SnappedThumbLeft(int value) const;

    // --- Thumb drag ---
    // A press on the thumb at x in the thumb's own client pixels starts a drag.
    void ThumbPress(int pressX);
    // Pointer move at x in the thumb's client pixels: the thumb follows horizontally inside the
    // track and the value at its new place is reported. Nothing when not dragging.
    std::optional<int> ThumbMove(int cursorX);
    // Release on the thumb: ends the drag and reports the value (the thumb snaps with rounding
    // on). A release without a drag reports nothing.
    std::optional<int> ThumbRelease();
    // The thumb lost the mouse capture: the drag ends where it is, reporting nothing more (each
    // move already reported its value); with rounding on the thumb snaps to that value.
    void CaptureLost();

    // --- Track click ---
    // Press and release of the left button on the track at x (track client pixels). Only a
    // release that follows a press on the track jumps to the value at x and reports it.
    void TrackPress();
    std::optional<int> TrackRelease(int x);

    // --- Wheel ---
    // The pointer moved over the track: wheel notches now step the value.
    void PointerOver() { m_wheelEnabled = true; }
    // The pointer left the track rectangle: wheel notches no longer act, a pending track press
    // is forgotten.
    void PointerLeft();
    // One notch (delta > 0 up, otherwise down), one step whatever the delta's size. Acts only
    // while the wheel is enabled and the pointer still lies over the track rectangle (the thumb
    // is inside it); reports the new value when it changed.
    std::optional<int> Wheel(int delta, bool pointerOverTrack);

private:
    int Span() const { return m_trackWidth - m_thumbWidth; }

    int m_trackWidth = 0;
    int m_thumbWidth = 0;
    int m_minimum = 0;
    int m_maximum = 10;
    bool m_rounding = false;
    int m_wheelStep = 1;
    int m_value = 0;
    int m_thumbLeft = 0;
    bool m_dragging = false;
    int m_pressX = 0;
    bool m_trackPressed = false;
    bool m_wheelEnabled = false;
};
