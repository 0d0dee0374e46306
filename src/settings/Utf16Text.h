#pragma once
// Helpers for the fixed UTF-16 string fields of the stored records (NUL-terminated inside their
// array, but a record read from outside may lack the terminator), and the one converter between
// stored UTF-16 and the platform's strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace thrymax {

// Characters before the first NUL, at most `capacity`.
std::size_t boundedLength(const char16_t* text, std::size_t capacity);

// True when the array holds a NUL within its `capacity` characters.
bool hasTerminator(const char16_t* text, std::size_t capacity);

// The stored text of a fixed array as a view (never reads past `capacity`).
std::u16string_view fieldText(const char16_t* text, std::size_t capacity);

// Copies at most `capacity` - 1 characters of `source` and a terminator into `target`; the
// characters after the terminator keep what they held.
void copyTerminated(char16_t* target, std::size_t capacity, std::u16string_view source);

// Clears all of `target` and then copies as copyTerminated does.
void clearAndCopy(char16_t* target, std::size_t capacity, std::u16string_view source);

// True for white space (the Unicode White_Space characters of the basic plane).
bool isWhiteSpace(char16_t c);

// `text` without leading and trailing white space.
std::u16string_view trimWhiteSpace(std::u16string_view text);

// Simple case folding for comparisons without regard to letter case: ASCII, Latin-1,
// Latin Extended-A, Greek and Cyrillic letters map to lower case; other characters map to
// themselves.
char16_t foldCase(char16_t c);

bool equalsIgnoringCase(std::u16string_view a, std::u16string_view b);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view text);

// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD.
std::u16string fromUtf8(std::string_view text);

// Widens ASCII text.
std::u16string fromAscii(std::string_view text);

// Stored UTF-16 as the platform's string and back. The platform's wide characters are UTF-16 code
// units on Windows, so each character is copied as it is (a surrogate pair stays a pair); where
// wchar_t is wider, only the low 16 bits of a character come back.
std::wstring toWide(std::u16string_view text);
std::u16string fromWide(std::wstring_view text);

}  // namespace thrymax
