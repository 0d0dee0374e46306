#pragma once
// How the inspector spells the stored records' raw fields in its JSON, shared by the reader and
// the writer so that a file written as JSON reads back to the same bytes:
// - bytes without a meaning of their own as uppercase hexadecimal digits, two per byte;
// - colours as "#RRGGBB", or as "0xAABBGGRR" (the stored number) when the high byte is set;
// - a UTF-16 text field as its text up to the terminator, with the bytes after the terminator
//   in "<field>Tail" when any is nonzero; a field whose text is not valid UTF-16 (a lone
//   surrogate) also carries every unit of the field in "<field>Units".

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ProfileRecord.h"

namespace thrymax {

std::string hexText(const void* bytes, std::size_t count);

// Reads pairs of hexadecimal digits (either letter case) into `bytes`; fails on any other
// character, an odd number of digits or more than `capacity` bytes. Returns the bytes read.
std::optional<std::size_t> readHexText(std::string_view text, void* bytes, std::size_t capacity);

std::string colourText(Colour colour);
std::optional<Colour> readColourText(std::string_view text);

bool allZero(const void* bytes, std::size_t count);

// True when the UTF-16 text converts to UTF-8 and back unchanged.
bool isValidUtf16(std::u16string_view text);

}  // namespace thrymax
