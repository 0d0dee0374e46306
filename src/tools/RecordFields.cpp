/*
 * Converts raw record fields to and from their JSON spellings, and each reader takes back what the
 * writer beside it produces. Hex is written in uppercase and read in either case. A colour with a
 * zero high byte is written with its low byte first as red, so stored 0x00ABCDEF becomes
 * "#EFCDAB", and it is read back byte by byte into the same order. Any other colour is written and
 * read as the plain 32-bit number.
 */
#include "tools/RecordFields.h"

#include <cstdio>

#include "settings/Utf16Text.h"

namespace thrymax {

namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string hexText(const void* bytes, std::size_t count) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += kDigits[in[i] >> 4];
        text += kDigits[in[i] & 0x0F];
    }
    return text;
}

std::optional<std::size_t> readHexText(std::string_view text, void* bytes, std::size_t capacity) {
    // Both length checks come before any byte is written, but a bad digit found later returns
    // nullopt with the earlier bytes already stored. Empty text reads as zero bytes.
    if (text.size() % 2 != 0 || text.size() / 2 > capacity) return std::nullopt;
    auto* out = static_cast<std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digitValue(text[i]);
        const int low = digitValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        out[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return text.size() / 2;
}

std::string colourText(Colour colour) {
    char buffer[16];
    if ((colour >> 24) != 0) {
        std::snprintf(buffer, sizeof buffer, "0x%08X", colour);
    } else {
        std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                      (colour >> 16) & 0xFF);
    }
    return buffer;
}

std::optional<Colour> readColourText(std::string_view text) {
    std::uint8_t bytes[4] = {};
    if (text.size() == 7 && text[0] == '#') {
        if (!readHexText(text.substr(1), bytes, 3)) return std::nullopt;
        return static_cast<Colour>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16));
    }
    if (text.size() == 10 && text.substr(0, 2) == "0x") {
        if (!readHexText(text.substr(2), bytes, 4)) return std::nullopt;
        // The digits here are most significant first: "0x12345678" gives bytes 12 34 56 78 and the
        // value 0x12345678.
        return (static_cast<Colour>(bytes[0]) << 24) | (bytes[1] << 16) | (bytes[2] << 8) |
               bytes[3];
    }
    return std::nullopt;
}

bool allZero(const void* bytes, std::size_t count) {
    const auto* in = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        if (in[i] != 0) return false;
    }
    return true;
}

bool isValidUtf16(std::u16string_view text) { return fromUtf8(toUtf8(text)) == text; }

}  // namespace thrymax
