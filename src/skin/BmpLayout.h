#pragma once
// The pixel layout of an uncompressed 24- or 32-bit BMP file (all of our skins), read from the
// file's two headers. Such a file's pixels are read straight into a bitmap of this layout;
// anything else (JPEG, palettes, compression, other headers) is left to the platform's picture
// loader.
#include <cstddef>
#include <cstdint>

struct BmpLayout {
    std::int32_t width = 0;         // > 0
    std::int32_t height = 0;        // as stored: > 0 bottom-up, < 0 top-down, never 0
    std::uint16_t bitCount = 0;     // 24 or 32
    std::uint32_t pixelOffset = 0;  // where the pixels start in the file
    std::uint64_t pixelBytes = 0;   // rows of whole 4-byte words, times the rows
};

// Bytes of the file header and the information header that ReadBmpLayout looks at.
inline constexpr std::size_t kBmpHeadersBytes = 14 + 40;

// What the headers of a file say about it.
enum class BmpKind {
    Plain,     // an uncompressed 24- or 32-bit BMP whose pixels all lie inside the file
    CutShort,  // a BMP of uncompressed rows (any depth) whose rows run past the end of the file
    Other,     // anything else: not a BMP, or one the picture loader reads
};

// Reads the first `startBytes` bytes of a file of `fileSize` bytes. Fills `layout` only for a
// plain picture and leaves it untouched otherwise.
BmpKind ReadBmpLayout(const std::uint8_t* start, std::size_t startBytes, std::uint64_t fileSize,
                      BmpLayout& layout);
