/*
 * Keeps a horizontal slider's value and thumb position in step. Geometry and range set the
 * mapping, and SetValue places the thumb for a value. A thumb drag runs ThumbPress, then ThumbMove
 * calls, then ThumbRelease or CaptureLost, and m_dragging gates the later calls. A track click
 * needs TrackPress before TrackRelease. The wheel acts only between PointerOver and PointerLeft.
 * Thumb positions and values convert through single-precision arithmetic and Settle.
 */
#include "skin/SliderModel.h"

#include <cmath>

void SliderModel::SetGeometry(int trackWidth, int thumbWidth) {
    m_trackWidth = trackWidth;
    m_thumbWidth = thumbWidth;
    // The span changed, so the thumb is placed again for the stored value; the value itself is not
    // clamped again.
    m_thumbLeft = ThumbLeftFor(m_value);
}

void SliderModel::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    // SetRange(5, 2) gives the range 5..5, and ThumbLeftFor then returns 0 because the range is 0.
    m_maximum = maximum < minimum ? minimum : maximum;
}

void SliderModel::SetValue(int value) {
    m_value = Clamp(value);
    m_thumbLeft = ThumbLeftFor(m_value);
}

int SliderModel::Clamp(long long value) const {
    if (value < m_minimum) return m_minimum;
    if (value > m_maximum) return m_maximum;
    return static_cast<int>(value);
}

int SliderModel::ThumbLeftFor(int value) const {
    const long long range = static_cast<long long>(m_maximum) - m_minimum;
    const int span = Span();
    if (range <= 0 || span <= 0) return 0;
    const int half = m_thumbWidth / 2;
    const float offset = static_cast<float>(span) *
                         static_cast<float>(static_cast<long long>(value) - m_minimum) /
                         static_cast<float>(range);
    // Span 100, thumb 10 (half 5), range 0..3, value 1: offset 33.33, int(38.33) = 38, minus 5
    // gives 33.
    return static_cast<int>(offset + static_cast<float>(half)) - half;
}

float SliderModel::ExactValueAtThumbLeft(int left) const {
    const int span = Span();
    if (span <= 0) return static_cast<float>(m_minimum);
    const long long range = static_cast<long long>(m_maximum) - m_minimum;
    return static_cast<float>(m_minimum) +
           static_cast<float>(range) * static_cast<float>(left) / static_cast<float>(span);
}

float SliderModel::ExactValueAtTrackX(int x) const {
    if (m_trackWidth <= 0) return static_cast<float>(m_minimum);
    const long long range = static_cast<long long>(m_maximum) - m_minimum;
    return static_cast<float>(m_minimum) +
           static_cast<float>(range) * static_cast<float>(x) / static_cast<float>(m_trackWidth);
}

int SliderModel::Settle(float exact) const {
    // With rounding, 0.5 is added so that truncation takes the nearest value: exact 2.6 gives 3.1,
    // truncated to 3. Without rounding, 2.6 gives 2.
    const float settled = m_rounding ? exact + 0.5f : exact;
    // Compared before the conversion, so a far-off position never overflows the integer.
    if (!(settled > static_cast<float>(m_minimum))) return m_minimum;
    if (!(settled < static_cast<float>(m_maximum))) return m_maximum;
    return Clamp(static_cast<long long>(std::trunc(settled)));
}

int SliderModel::SnappedThumbLeft(int value) const {
    const long long range = static_cast<long long>(m_maximum) - m_minimum;
    const int span = Span();
    if (range <= 0 || span <= 0) return 0;
    // Integer division truncates: span 100, range 0..3, value 2 gives 200 / 3 = 66.
    return static_cast<int>(static_cast<long long>(span) *
                            (static_cast<long long>(value) - m_minimum) / range);
}

void SliderModel::ThumbPress(int pressX) {
    m_dragging = true;
    m_pressX = pressX;
}

std::optional<int> SliderModel::ThumbMove(int cursorX) {
    if (!m_dragging) return std::nullopt;
    // The cursor x is in the thumb's own pixels, so its distance from the press point is how far
    // the thumb moves from where it is now. long long keeps the sum from overflowing before it is
    // clamped to 0..span.
    long long left = static_cast<long long>(m_thumbLeft) + cursorX - m_pressX;
    const int span = Span();
    if (left > span) left = span;
    if (left < 0) left = 0;
    m_thumbLeft = static_cast<int>(left);
    // The value follows the thumb, and the thumb stays on the dragged pixel even with rounding on.
    m_value = Settle(ExactValueAtThumbLeft(m_thumbLeft));
    return m_value;
}

std::optional<int> SliderModel::ThumbRelease() {
    if (!m_dragging) return std::nullopt;
    m_dragging = false;
    m_value = Settle(ExactValueAtThumbLeft(m_thumbLeft));
    // The thumb snaps to the settled value's place only on release.
    if (m_rounding) m_thumbLeft = SnappedThumbLeft(m_value);
    return m_value;
}

void SliderModel::CaptureLost() {
    if (!m_dragging) return;
    m_dragging = false;
    // The value stays as the last move set it.
    if (m_rounding) m_thumbLeft = SnappedThumbLeft(m_value);
}

void SliderModel::TrackPress() { m_trackPressed = true; }

std::optional<int> SliderModel::TrackRelease(int x) {
    if (!m_trackPressed) return std::nullopt;
    m_trackPressed = false;
    // Track 200, range 0..10, x 150 gives 7.5. With rounding this settles to 8, without it to 7.
    // SetValue then places the thumb with ThumbLeftFor.
    SetValue(Settle(ExactValueAtTrackX(x)));
    return m_value;
}

void SliderModel::PointerLeft() {
    m_wheelEnabled = false;
    m_trackPressed = false;
}

std::optional<int> SliderModel::Wheel(int delta, bool pointerOverTrack) {
    if (!m_wheelEnabled) return std::nullopt;
    // A notch arriving after the pointer has gone turns the wheel off until the next PointerOver
    // and also forgets a track press.
    if (!pointerOverTrack) {
        PointerLeft();
        return std::nullopt;
    }
    // Only the sign of delta counts: 240 steps once, as 120 does, and 0 steps down.
    const long long step = delta > 0 ? m_wheelStep : -static_cast<long long>(m_wheelStep);
    const int next = Clamp(static_cast<long long>(m_value) + step);
    // At either end of the range, the clamped value equals the current one and nothing is
    // reported.
    if (next == m_value) return std::nullopt;
    SetValue(next);
    return m_value;
}
