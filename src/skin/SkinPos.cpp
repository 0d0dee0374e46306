/*
 * Parses a skin position value of the form label,left,top,width,height,text. The label is what
 * precedes the first comma, four %d-style integers follow it, and the text is what follows the
 * last comma, trimmed. Width and height are turned into right and bottom edges, and numbers that
 * cannot be read stay zero.
 */
#include "skin/SkinPos.h"

#include <cstring>
#include <limits>

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int32_t saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// Reads one decimal integer the way "%d" does: blanks, an optional sign, at least one digit.
// Values beyond the int32 range saturate. Returns false (and leaves p) when nothing was read.
bool readInt(const char16_t*& p, int32_t& out) {
    const char16_t* q = p;
    while (isBlank(*q)) ++q;
    bool negative = false;
    if (*q == u'+' || *q == u'-') {
        negative = *q == u'-';
        ++q;
    }
    if (!isDigit(*q)) return false;
    int64_t v = 0;
    // Digits stop accumulating once past 2^31, which keeps the int64 from overflowing; 2^31 itself
    // is kept so that a minus sign gives INT32_MIN exactly instead of saturating.
    const int64_t cap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    for (; isDigit(*q); ++q) {
        if (v <= cap) v = v * 10 + (*q - u'0');
    }
    if (v > cap) v = cap;
    out = saturate(negative ? -v : v);
    p = q;
    return true;
}

void copyTrimmed(char16_t* dst, size_t room, const char16_t* begin, const char16_t* end) {
    while (begin < end && isBlank(*begin)) ++begin;
    while (end > begin && isBlank(end[-1])) --end;
    size_t n = static_cast<size_t>(end - begin);
    // `room` must be at least 1, since one place is always kept for the terminator.
    if (n > room - 1) n = room - 1;
    std::memcpy(dst, begin, n * sizeof(char16_t));
    dst[n] = u'\0';
}

}  // namespace

SkinPos ParseSkinPos(const char16_t* value) {
    SkinPos pos;
    // Zeroing first keeps label terminated after the at most 39 characters copied.
    std::memset(&pos, 0, sizeof(pos));
    if (!value) return pos;

    const char16_t* end = value;
    const char16_t* firstComma = nullptr;
    const char16_t* lastComma = nullptr;
    for (; *end; ++end) {
        if (*end == u',') {
            if (!firstComma) firstComma = end;
            lastComma = end;
        }
    }

    if (firstComma) {
        size_t n = static_cast<size_t>(firstComma - value);
        if (n > 39) n = 39;
        std::memcpy(pos.label, value, n * sizeof(char16_t));
    }

    // "%d,%d,%d,%d": each literal comma must follow its number directly.
    int32_t numbers[4] = {0, 0, 0, 0};
    const char16_t* p = firstComma ? firstComma + 1 : value;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != u',') break;
            ++p;
        }
        // Parsing stops at the first missing comma or number; for example "a,1,2" gives left 1 and
        // top 2 with zero width and height, so right 1 and bottom 2.
        if (!readInt(p, numbers[i])) break;
    }
    pos.left = numbers[0];
    pos.top = numbers[1];
    pos.right = saturate(int64_t{numbers[0]} + numbers[2]);
    pos.bottom = saturate(int64_t{numbers[1]} + numbers[3]);

    // Example: u"OK,10,20,30,40, Go " gives label OK, right 40, bottom 60 and text Go; with no
    // comma the whole value becomes the text.
    copyTrimmed(pos.text, 100, lastComma ? lastComma + 1 : value, end);
    return pos;
}
