/*
 * Reads the little-endian fields of a BMP's file header and 40-byte information header and sorts
 * the file into one of three kinds. Any uncompressed or bit-field picture whose rows run past the
 * file size is CutShort, whatever its depth; only after that test are the uncompressed 24- and
 * 32-bit pictures accepted as Plain and the layout filled.
 */
#include "skin/BmpLayout.h"

#include <limits>

namespace {

std::uint32_t u16At(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8;
}

std::uint32_t u32At(const std::uint8_t* p) { return u16At(p) | u16At(p + 2) << 16; }

std::int32_t i32At(const std::uint8_t* p) {
    const std::uint32_t v = u32At(p);
    // Negative values are rebuilt without an out-of-range cast: 0xFFFFFFFF has ~v = 0 and gives
    // -1.
    return v <= 0x7FFFFFFFu ? static_cast<std::int32_t>(v)
                            : -static_cast<std::int32_t>(~v) - 1;  // two's complement
}

constexpr std::uint32_t kBmpMagic = 0x4D42;  // "BM"
constexpr std::uint32_t kUncompressed = 0;   // BI_RGB
constexpr std::uint32_t kBitFields = 3;      // BI_BITFIELDS: rows as uncompressed, masks first

}  // namespace

BmpKind ReadBmpLayout(const std::uint8_t* start, std::size_t startBytes, std::uint64_t fileSize,
                      BmpLayout& layout) {
    if (start == nullptr || startBytes < kBmpHeadersBytes) return BmpKind::Other;
    const std::uint8_t* info = start + 14;
    const std::uint32_t magic = u16At(start);
    const std::uint32_t pixelOffset = u32At(start + 10);
    const std::uint32_t infoSize = u32At(info);
    const std::int32_t width = i32At(info + 4);
    const std::int32_t height = i32At(info + 8);
    const std::uint32_t planes = u16At(info + 12);
    const std::uint32_t bitCount = u16At(info + 14);
    const std::uint32_t compression = u32At(info + 16);
    const bool rowsOfAnyDepth = (compression == kUncompressed || compression == kBitFields) &&
                                (bitCount == 1 || bitCount == 4 || bitCount == 8 ||
                                 bitCount == 16 || bitCount == 24 || bitCount == 32);
    // The smallest int32 height is refused because its negation would not fit.
    if (magic != kBmpMagic || infoSize < 40 || planes != 1 || !rowsOfAnyDepth || width <= 0 ||
        height == 0 || height == std::numeric_limits<std::int32_t>::min())
        return BmpKind::Other;
    const std::uint64_t rows =
        height < 0 ? std::uint64_t(-std::int64_t(height)) : std::uint64_t(height);
    // Rows are padded to whole 4-byte words: a 3-pixel 24-bit row is 72 bits, (72 + 31) / 32 = 3
    // words, 12 bytes.
    const std::uint64_t stride = (std::uint64_t(width) * bitCount + 31) / 32 * 4;
    // At most (2^33 - 4) * 2^31 bytes: the product stays inside 64 bits.
    const std::uint64_t pixelBytes = stride * rows;
    // The offset is tested first so that fileSize - pixelOffset cannot wrap below zero.
    if (pixelOffset > fileSize || pixelBytes > fileSize - pixelOffset) return BmpKind::CutShort;
    if (compression != kUncompressed || (bitCount != 24 && bitCount != 32)) return BmpKind::Other;
    layout.width = width;
    layout.height = height;
    layout.bitCount = static_cast<std::uint16_t>(bitCount);
    layout.pixelOffset = pixelOffset;
    layout.pixelBytes = pixelBytes;
    return BmpKind::Plain;
}
