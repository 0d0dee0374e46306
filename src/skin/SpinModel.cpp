/*
 * Turns the text of a spin control's edit into values and back. SetValue and the step buttons
 * return the text to write. TextChanged runs on every edit change, including the write-backs, and
 * FocusLost commits the text. ReadInteger, Snap and Format do the conversions. m_value is the
 * state shared by all of them.
 */
#include "skin/SpinModel.h"

#include <climits>

namespace {

// Blank means the space and the control characters tab through carriage return.
bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

void SpinModel::SetRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

int SpinModel::TextLimit() const {
    const int digits = static_cast<int>(Format(m_maximum).size());
    // The extra place is for a minus sign: range -5..10 gives 2 digits plus 1, so 3. A negative
    // maximum's own sign is already in its formatted text.
    return m_minimum < 0 ? digits + 1 : digits;
}

int SpinModel::ClampToRange(long long value) const {
    if (value > m_maximum) value = m_maximum;
    if (value < m_minimum) value = m_minimum;
    return static_cast<int>(value);
}

std::optional<std::u16string> SpinModel::SetValue(int value, std::u16string_view currentText) {
    // When the maximum lies below the minimum, no range is enforced and the value is stored as
    // given.
    m_value = m_maximum >= m_minimum ? ClampToRange(value) : value;
    std::u16string text = Format(m_value);
    if (text == currentText) return std::nullopt;
    return text;
}

std::optional<std::u16string> SpinModel::StepUp(std::u16string_view currentText) {
    // Stepping starts from the edit's text, not from m_value.
    const long long t = ReadInteger(currentText);
    // Text already above the maximum does not step up and stays as it is.
    if (t > m_maximum) return std::nullopt;
    long long v = t + m_step;
    if (v > m_maximum) v = m_maximum;
    if (v < m_minimum) v = m_minimum;
    // Step 5, range 0..12, text 10: the sum 15 is clamped to 12, then snapped to 5 * (14 / 5) =
    // 10. That equals the text, so nothing is returned.
    v = Snap(v, m_step);
    std::u16string text = Format(v);
    if (text == currentText) return std::nullopt;
    // m_value changes only when a new text is returned.
    m_value = static_cast<int>(v);
    return text;
}

std::optional<std::u16string> SpinModel::StepDown(std::u16string_view currentText) {
    const long long t = ReadInteger(currentText);
    if (t < m_minimum) return std::nullopt;
    long long v = t - m_step;
    if (v < m_minimum) v = m_minimum;
    if (v > m_maximum) v = m_maximum;
    v = Snap(v, m_step);
    std::u16string text = Format(v);
    if (text == currentText) return std::nullopt;
    m_value = static_cast<int>(v);
    return text;
}

SpinModel::TextChange SpinModel::TextChanged(std::u16string_view text) {
    const int a = ReadInteger(text);
    m_value = a;
    // Here the snap comes before the clamp. With range 0..12 and step 5, the text 12 snaps to 10,
    // which differs from it, so 10 is reported and written back.
    long long c = Snap(a, m_step);
    if (c > m_maximum) c = m_maximum;
    if (c < m_minimum) c = m_minimum;
    // Without a rewrite, the typed value itself is reported.
    TextChange change{a, std::nullopt};
    if (c != a) {
        m_value = static_cast<int>(c);
        change.report = m_value;
        change.rewrite = Format(c);
    }
    return change;
}

SpinModel::Commit SpinModel::FocusLost(std::u16string_view text) {
    // A sign or a significant digit after the first place: what precedes it is dropped.
    const std::u16string_view marks = u"-+123456789";
    const std::size_t first = text.find_first_of(marks);
    // "ab-12" becomes "-12". '0' is not a mark, so "007" becomes "7".
    if (first != std::u16string_view::npos && first > 0) text.remove_prefix(first);

    long long v = ReadInteger(text);
    // Only the maximum is clamped here; a value below the minimum is kept but not reported.
    if (v > m_maximum) v = m_maximum;

    std::u16string filtered;
    bool signSeen = false;
    // filtered keeps every digit and the first sign anywhere in the text. So "1a2" gives "12",
    // while v, read only up to the 'a', is 1, and the text is rewritten to "1".
    for (char16_t c : text) {
        if (IsDigit(c)) {
            filtered += c;
        } else if ((c == u'+' || c == u'-') && !signSeen) {
            filtered += c;
            signSeen = true;
        }
    }

    Commit commit;
    if (!filtered.empty()) {
        // A text that reads as 0 while 0 is below the minimum, such as "-" with range 1..9, takes
        // the minimum.
        if (v < m_minimum && v == 0) v = m_minimum;
        // A lone sign is not rewritten, but m_value still takes v below.
        if (filtered != u"-" && filtered != u"+") {
            const std::u16string shown = Format(v);
            if (Format(m_value) != shown || filtered != shown) commit.rewrite = shown;
        }
    }
    m_value = static_cast<int>(v);
    // Range 1..9 with the text "-3" leaves m_value at -3 and reports nothing.
    if (v >= m_minimum && m_maximum >= m_minimum) commit.report = m_value;
    return commit;
}

int SpinModel::ReadInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        magnitude = magnitude * 10 + (text[i] - u'0');
        // The cap at INT_MAX + 1 lets "-2147483648" read as INT_MIN and keeps a long run of digits
        // from overflowing the long long.
        if (magnitude > static_cast<long long>(INT_MAX) + 1)
            magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    const long long value = negative ? -magnitude : magnitude;
    // Only the positive side needs the cap; a negative magnitude is at most INT_MAX + 1, which is
    // INT_MIN.
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

long long SpinModel::Snap(long long value, int step) {
    if (step < 1) step = 1;
    // Division truncates toward zero. Step 4, value 6 gives 4 * (8 / 4) = 8, and value -6 gives 4
    // * (-4 / 4) = -4.
    return step * ((value + step / 2) / step);
}

std::u16string SpinModel::Format(long long value) {
    const std::string digits = std::to_string(value);
    // Widening each byte to char16_t is enough because to_string yields only ASCII digits and a
    // minus sign.
    return std::u16string(digits.begin(), digits.end());
}
