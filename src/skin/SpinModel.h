#pragma once
// The value logic of the skinned spin control (`CSpinWnd`) without any window. The control keeps
// its value as text in a hidden edit; every text change is normalised to the range and the step
// and reported to the page (WM_SPIN_VALUE). The window hands the edit's text to these operations
// and writes back the text they return; a write-back is itself a text change and reports again.
#include <optional>
#include <string>
#include <string_view>

class SpinModel {
public:
    SpinModel() = default;

    void SetRange(int minimum, int maximum);
    // Step of the buttons and grid of the values; a step below 1 is taken as 1.
    void SetStep(int step) { m_step = step < 1 ? 1 : step; }

    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    int Step() const { return m_step; }
    // The last accepted value.
    int Value() const { return m_value; }

    // Characters the edit accepts: the maximum's decimal digits (and its sign), plus one when the
    // minimum is negative.
    int TextLimit() const;

    // Shows a value. It is clamped into the range first, so that a stored value the control
    // cannot hold (say 100 with the limit of two characters, or -1 without a sign) is shown as
    // the nearest value of the range instead of being cut by the edit into another number.
    // Returns the text to write into the edit, or nothing when `currentText` already shows it
    // (then nothing is reported either).
    std::optional<std::u16string> SetValue(int value, std::u16string_view currentText);

    // The up and down buttons, on the edit's current text. Return the text to write, or nothing
    // when the value does not change (the text already lies at or beyond the end of the range in
    // that direction, or it already shows the result).
    std::optional<std::u16string> StepUp(std::u16string_view currentText);
    std::optional<std::u16string> StepDown(std::u16string_view currentText);

    // After every change of the edit's text: the value to report and, when the text was off the
    // step grid or out of range, the text to write back (which reports again).
    struct TextChange {
        int report;
        std::optional<std::u16string> rewrite;
    };
    TextChange TextChanged(std::u16string_view text);

    // When the edit loses the focus: the value to report (only a value in range is reported) and
    // the text to write back, if any.
    struct Commit {
        std::optional<int> report;
        std::optional<std::u16string> rewrite;
    };
    Commit FocusLost(std::u16string_view text);

    // The text as an integer: leading white space, an optional sign, decimal digits up to the
    // first other character; 0 when there are none. Saturates at the int range.
    static int ReadInteger(std::u16string_view text);
    // The nearest multiple of `step`, halves rounded up for positive values:
    // step * ((value + step / 2) / step) with integer division truncating toward zero.
    static long long Snap(long long value, int step);
    // "%d".
    static std::u16string Format(long long value);

private:
    int ClampToRange(long long value) const;

    int m_minimum = 0;
    int m_maximum = 10;
    int m_step = 1;
    int m_value = 0;
};
