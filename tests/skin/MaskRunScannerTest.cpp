/*
 * Runs MaskRunScanner over small 32-bit images built from character rows and records each reported
 * run as x0, y, x1. Going by the expected results, a run covers the pixels from x0 up to but not
 * including x1 on row y whose colour is not the key within the tolerance. Rows come out top first
 * whatever order they are stored in, and neither row padding nor the fourth byte of a pixel plays
 * any part.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "skin/MaskRunScanner.h"

namespace {

using MaskRun = std::tuple<int, int, int>;  // x0, y, x1

// A top-down 32-bit image from rows of characters: '.' white, '#' black, 'n' near white
// (254, 255, 255), 'a' white with a non-zero fourth byte.
struct Image {
    int width = 0;
    int height = 0;
    size_t stride = 0;
    std::vector<uint8_t> bytes;
};

// Pixels are stored blue, green, red, fourth byte. Every byte starts as 0xEE, so padding read as a
// pixel would show up as a run that is not white.
Image makeImage(const std::vector<std::string>& rows, size_t padding = 0, bool bottomUp = false) {
    Image img;
    img.height = static_cast<int>(rows.size());
    img.width = img.height ? static_cast<int>(rows[0].size()) : 0;
    img.stride = size_t(img.width) * 4 + padding;
    img.bytes.assign(img.stride * size_t(img.height), 0xEE);
    for (int y = 0; y < img.height; ++y) {
        // In a bottom-up image the first character row is stored last, at row height - 1.
        const size_t stored = bottomUp ? size_t(img.height - 1 - y) : size_t(y);
        for (int x = 0; x < img.width; ++x) {
            uint8_t* p = &img.bytes[stored * img.stride + size_t(x) * 4];
            std::array<uint8_t, 4> bgrx{255, 255, 255, 0};
            switch (rows[size_t(y)][size_t(x)]) {
                case '#':
                    bgrx = {0, 0, 0, 0};
                    break;
                case 'n':
                    bgrx = {255, 255, 254, 0};  // red 254
                    break;
                case 'a':
                    bgrx = {255, 255, 255, 0x7F};
                    break;
                default:
                    break;
            }
            for (int i = 0; i < 4; ++i) p[i] = bgrx[size_t(i)];
        }
    }
    return img;
}

std::vector<MaskRun> scan(const Image& img, bool bottomUp, uint32_t key = 0xFFFFFF,
                          uint32_t tolerance = 0) {
    std::vector<MaskRun> runs;
    MaskRunScanner(key, tolerance)
        .Scan(img.bytes.data(), img.width, img.height, img.stride, bottomUp,
              [&](int x0, int y, int x1) { runs.emplace_back(x0, y, x1); });
    return runs;
}

// The row ..##..# gives runs 2 to 4 and 6 to 7: a run ends at the first transparent column, or at
// the width when it reaches the right edge.
TEST(MaskRunScanner, OneRunPerOpaqueStretch) {
    const Image img = makeImage({"..##..#", "#######", "......."});
    EXPECT_EQ(scan(img, false), (std::vector<MaskRun>{{2, 0, 4}, {6, 0, 7}, {0, 1, 7}}));
}

TEST(MaskRunScanner, BottomUpRowsAreReadFromTheTop) {
    const Image img = makeImage({"#......", ".....##"}, 0, true);
    EXPECT_EQ(scan(img, true), (std::vector<MaskRun>{{0, 0, 1}, {5, 1, 7}}));
}

TEST(MaskRunScanner, RowPaddingIsSkipped) {
    const Image img = makeImage({"#.#", ".#."}, 8);
    EXPECT_EQ(scan(img, false), (std::vector<MaskRun>{{0, 0, 1}, {2, 0, 3}, {1, 1, 2}}));
}

// With tolerance 0, red 254 is not the key and forms the run 1 to 2, while the 0x7F fourth byte
// still lets the 'a' pixel match white.
TEST(MaskRunScanner, NearWhiteIsOpaqueAndFourthByteIgnored) {
    const Image img = makeImage({".n.a."});
    EXPECT_EQ(scan(img, false), (std::vector<MaskRun>{{1, 0, 2}}));
}

TEST(MaskRunScanner, ToleranceWidensTheKeyUpToCap) {
    const Image img = makeImage({".n#"});
    // Key 250,250,250 with tolerance 10 per channel: 250..255 transparent.
    EXPECT_EQ(scan(img, false, 0xFAFAFA, 0x0A0A0A), (std::vector<MaskRun>{{2, 0, 3}}));
    // Key black with tolerance 0: only black is transparent.
    EXPECT_EQ(scan(img, false, 0x000000, 0), (std::vector<MaskRun>{{0, 0, 2}}));
}

TEST(MaskRunScanner, AllWhiteHasNoRunsAndAllBlackOneRunPerRow) {
    EXPECT_TRUE(scan(makeImage({"....", "...."}), false).empty());
    EXPECT_EQ(scan(makeImage({"####", "####"}), false),
              (std::vector<MaskRun>{{0, 0, 4}, {0, 1, 4}}));
}

// A null buffer, a zero width and a negative height each end the scan before any callback.
TEST(MaskRunScanner, EmptyOrMissingImageCallsNothing) {
    Image img = makeImage({"#"});
    int calls = 0;
    MaskRunScanner scanner(0xFFFFFF, 0);
    scanner.Scan(nullptr, 1, 1, 4, false, [&](int, int, int) { ++calls; });
    scanner.Scan(img.bytes.data(), 0, 1, 4, false, [&](int, int, int) { ++calls; });
    scanner.Scan(img.bytes.data(), 1, -1, 4, false, [&](int, int, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

}  // namespace
