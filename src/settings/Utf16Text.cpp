/*
 * Bounded reads and writes of fixed NUL-terminated UTF-16 arrays, white-space trimming, a small
 * case fold for comparing names, and conversions between UTF-16 and UTF-8, single bytes and wide
 * strings. fieldText and hasTerminator both rest on boundedLength, so neither reads past the
 * capacity given. The UTF-8 converters build full code points and encode them through the private
 * appendUtf8 and appendUtf16 helpers.
 */
#include "settings/Utf16Text.h"

#include <algorithm>
#include <cstdint>

namespace thrymax {

std::size_t boundedLength(const char16_t* text, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && text[n] != u'\0') ++n;
    return n;
}

bool hasTerminator(const char16_t* text, std::size_t capacity) {
    // A length equal to capacity means the scan hit the limit without finding a NUL, so a zero
    // capacity never has a terminator.
    return boundedLength(text, capacity) < capacity;
}

std::u16string_view fieldText(const char16_t* text, std::size_t capacity) {
    return std::u16string_view(text, boundedLength(text, capacity));
}

void copyTerminated(char16_t* target, std::size_t capacity, std::u16string_view source) {
    if (capacity == 0) return;
    // Room is kept for the terminator: with capacity 4 and a six-character source, three
    // characters go to indices 0 to 2 and the NUL to index 3.
    const std::size_t n = std::min(source.size(), capacity - 1);
    std::copy_n(source.data(), n, target);
    target[n] = u'\0';
}

void clearAndCopy(char16_t* target, std::size_t capacity, std::u16string_view source) {
    std::fill_n(target, capacity, u'\0');
    copyTerminated(target, capacity, source);
}

bool isWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::u16string_view trimWhiteSpace(std::u16string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isWhiteSpace(text[begin])) ++begin;
    while (end > begin && isWhiteSpace(text[end - 1])) --end;
    // The two loops stop where they meet, so empty text or text that is all white space gives an
    // empty view.
    return text.substr(begin, end - begin);
}

char16_t foldCase(char16_t c) {
    // Each branch changes only upper-case units: 0x41 becomes 0x61, 0xC0 becomes 0xE0, and 0xD7 in
    // that block is left as it is.
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
    // Upper case sits on the even unit of each pair here, so setting the low bit gives the lower:
    // 0x100 and 0x101 both fold to 0x101.
    if (c >= 0x100 && c <= 0x137 && c != 0x130) return static_cast<char16_t>(c | 1);
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x14A && c <= 0x177) return static_cast<char16_t>(c | 1);
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return static_cast<char16_t>(c + 32);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 80);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 32);
    return c;
}

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    // Units are folded one at a time, so a surrogate pair matches only the same pair.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) return false;
    }
    return true;
}

namespace {

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string& out, std::uint32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // A supplementary code point is split into two 10-bit halves: 0x1F600 less 0x10000 is
        // 0xF600, giving 0xD83D and 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = text[i];
        // A high surrogate followed by a low one joins into one code point and the low unit is
        // skipped: 0xD83D 0xDE00 rebuilds 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        std::uint32_t minimum = 0;
        // The lead byte fixes the count of continuation bytes, the payload bits it carries, and
        // the smallest code point allowed for that length.
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1, cp = b & 0x1F, minimum = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, cp = b & 0x0F, minimum = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, cp = b & 0x07, minimum = 0x10000;
        } else {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        bool valid = i + static_cast<std::size_t>(extra) < text.size();
        std::size_t k = 1;
        for (; valid && k <= static_cast<std::size_t>(extra); ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Overlong forms, values above 0x10FFFF and encoded surrogates are refused too. Only the
        // lead byte is consumed, so the bytes after it are decoded again one by one: C0 80 gives
        // two U+FFFD.
        if (!valid || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += u'\xFFFD';
            ++i;
            continue;
        }
        appendUtf16(out, cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::u16string fromAscii(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // Bytes are widened unsigned, so 0x80 to 0xFF become U+0080 to U+00FF.
    for (char c : text) out += static_cast<char16_t>(static_cast<unsigned char>(c));
    return out;
}

std::wstring toWide(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const char16_t c : text) out.push_back(static_cast<wchar_t>(c));
    return out;
}

std::u16string fromWide(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const wchar_t c : text) out.push_back(static_cast<char16_t>(c));
    return out;
}

}  // namespace thrymax
