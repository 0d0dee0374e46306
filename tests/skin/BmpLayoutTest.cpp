// The BMP layout reader: which files are read straight into a bitmap, and that the pixels of
// every one it accepts lie inside the file.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "skin/BmpLayout.h"

namespace {

// Stores the low 16 bits of v least significant byte first, as BMP header fields are kept. The
// caller must leave two bytes of room at at.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// Writes 0x12345678 as bytes 78 56 34 12: the low half at at, the high half at at + 2.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// The two headers of an uncompressed BMP of the given size and depth, pixels right after them.
std::vector<std::uint8_t> headers(std::int32_t width, std::int32_t height, int bits) {
    // Fields not set below stay zero, so the compression field says uncompressed.
    std::vector<std::uint8_t> b(kBmpHeadersBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 10, kBmpHeadersBytes);
    put32(b, 14, 40);
    // A negative height is written as its two's complement bits, so -2 becomes 0xFFFFFFFE.
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint32_t>(bits));
    return b;
}

// A row takes width times bits over eight bytes, rounded up to whole 4-byte words: 5 x 7 at 24
// bits has 15-byte rows padded to 16, and 640 wide needs exactly 1920. A negative height gives as
// many rows as its magnitude.
TEST(BmpLayout, PlainPicturesAreLaidOutRowByRowInWholeWords) {
    const struct {
        std::int32_t width, height;
        int bits;
        std::uint64_t stride;
    } cases[] = {{1, 1, 24, 4}, {3, 2, 24, 12},  {5, 7, 24, 16}, {4, 3, 24, 12},
                 {1, 1, 32, 4}, {3, -2, 32, 12}, {2, -5, 24, 8}, {640, 480, 24, 1920}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                     std::to_string(c.bits));
        const std::vector<std::uint8_t> file = headers(c.width, c.height, c.bits);
        const std::uint64_t rows = c.height < 0 ? -std::int64_t(c.height) : c.height;
        const std::uint64_t pixels = c.stride * rows;
        BmpLayout layout;
        // Only the headers are readable bytes here. The file size, headers plus pixels exactly,
        // decides whether the pixels fit.
        ASSERT_EQ(ReadBmpLayout(file.data(), file.size(), kBmpHeadersBytes + pixels, layout),
                  BmpKind::Plain);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.bitCount, c.bits);
        EXPECT_EQ(layout.pixelOffset, kBmpHeadersBytes);
        EXPECT_EQ(layout.pixelBytes, pixels);
        // Cut short by a single byte, the picture is no picture at all.
        BmpLayout cut;
        EXPECT_EQ(ReadBmpLayout(file.data(), file.size(), kBmpHeadersBytes + pixels - 1, cut),
                  BmpKind::CutShort);
        EXPECT_EQ(cut.pixelBytes, 0u) << "a refused file leaves the layout alone";
    }
}

TEST(BmpLayout, OnlyAPlainPictureWhosePixelsFitIsReadStraightAndRowsPastTheEndAreCutShort) {
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    const std::uint64_t fits = kBmpHeadersBytes + 12 * 2;  // 3 x 2 at 24 bits
    const std::size_t all = kBmpHeadersBytes;
    const BmpKind plain = BmpKind::Plain, cutShort = BmpKind::CutShort, other = BmpKind::Other;
    const Edit none = [](auto&) {};
    const struct {
        const char* what;
        Edit edit;
        std::uint64_t fileSize;
        std::size_t startBytes;
        BmpKind kind;
    } cases[] = {
        {"the plain picture itself", none, fits, all, plain},
        {"a larger information header", [](auto& b) { put32(b, 14, 124); }, fits, all, plain},
        {"bytes after the pixels", none, fits + 100, all, plain},
        {"pixels further into the file", [](auto& b) { put32(b, 10, 100); }, 100 + 24, all, plain},
        {"pixels starting past the end", [](auto& b) { put32(b, 10, 0xFFFFFFF0u); }, fits, all,
         cutShort},
        {"pixels running past the end", [](auto& b) { put32(b, 10, 60); }, fits, all, cutShort},
        {"headers cut short", none, fits, all - 1, other},
        {"not BM", [](auto& b) { b[0] = 'M'; }, fits, all, other},
        {"an old core header", [](auto& b) { put32(b, 14, 12); }, fits, all, other},
        {"two planes", [](auto& b) { put16(b, 26, 2); }, fits, all, other},
        {"compressed", [](auto& b) { put32(b, 30, 1); }, fits, all, other},
        {"compressed, shorter than its rows would be", [](auto& b) { put32(b, 30, 1); }, all + 2,
         all, other},
        {"bit fields", [](auto& b) { put32(b, 30, 3); }, fits, all, other},
        {"bit fields, cut short", [](auto& b) { put32(b, 30, 3); }, fits - 1, all, cutShort},
        {"a palette of 256", [](auto& b) { put16(b, 28, 8); }, fits, all, other},
        {"a palette of 256, cut short", [](auto& b) { put16(b, 28, 8); }, all + 7, all, cutShort},
        {"16 bits", [](auto& b) { put16(b, 28, 16); }, fits, all, other},
        {"no width", [](auto& b) { put32(b, 18, 0); }, fits, all, other},
        {"a negative width", [](auto& b) { put32(b, 18, 0xFFFFFFFDu); }, fits, all, other},
        {"no height", [](auto& b) { put32(b, 22, 0); }, fits, all, other},
        {"the one height without a size", [](auto& b) { put32(b, 22, 0x80000000u); }, fits, all,
         other},
        {"the largest picture a header can name",
         [](auto& b) {
             // Width 0x7FFFFFFF at 32 bits makes rows of 0x1FFFFFFFC bytes, and 0x80000001 is a
             // top-down height of 0x7FFFFFFF rows. Their product, 2^64 - 2^34 + 4, still fits in
             // 64 bits.
             put32(b, 18, 0x7FFFFFFF);
             put32(b, 22, 0x80000001u);
             put16(b, 28, 32);
         },
         std::numeric_limits<std::uint64_t>::max(), all, plain},
        {"the largest picture in a file too small",
         [](auto& b) {
             // The same pixel count against a 2^40-byte file must be found too large, not wrapped
             // round to a small size.
             put32(b, 18, 0x7FFFFFFF);
             put32(b, 22, 0x7FFFFFFF);
             put16(b, 28, 32);
         },
         std::uint64_t(1) << 40, all, cutShort},
    };
    // Compression 1 comes out as Other even when the file is short, while bit fields and 8-bit
    // pictures are still checked for size. Three 8-bit pixels pad to a 4-byte row, so two rows
    // take 8 bytes and headers plus 7 is one byte short.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh 3 x 2 header at 24 bits.
        std::vector<std::uint8_t> file = headers(3, 2, 24);
        c.edit(file);
        BmpLayout layout;
        EXPECT_EQ(ReadBmpLayout(file.data(), c.startBytes, c.fileSize, layout), c.kind);
        if (c.kind == BmpKind::Plain) {
            // Checked as a subtraction after the first bound, so offset plus size cannot wrap in
            // the largest-picture case.
            EXPECT_LE(layout.pixelOffset, c.fileSize);
            EXPECT_LE(layout.pixelBytes, c.fileSize - layout.pixelOffset);
        }
    }
    BmpLayout layout;
    // A null header pointer is refused even when the sizes fit.
    EXPECT_EQ(ReadBmpLayout(nullptr, kBmpHeadersBytes, fits, layout), BmpKind::Other);
}

}  // namespace
