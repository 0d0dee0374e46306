/*
 * Checks RegionFromMask against a reference region made by OR-ing a one-pixel rectangle for every
 * pixel that is not exactly white. Each parameterised mask is fed in three forms: a 32-bit DIB, a
 * screen-compatible bitmap filled from that DIB by BitBlt, and a 24-bit BMP written to disk and
 * loaded back with LoadMaskBitmap. All three results must be equal to the reference. Separate
 * tests cover a mask with no white, an all-white mask, null or non-bitmap handles, and a
 * per-channel tolerance.
 */
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "skin/SkinImage.h"

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// The region built one pixel at a time: every pixel that is not pure white.
GdiRegion pixelByPixel(int width, int height, const PixelFn& pixel) {
    // Starts from an empty region so the OR loop below only ever adds pixels, and an all-white
    // mask stays empty.
    GdiRegion result(::CreateRectRgn(0, 0, 0, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Only an exact match counts as transparent, so a pixel such as RGB(254, 255, 255)
            // lands in the reference region.
            if (pixel(x, y) == kWhite) continue;
            GdiRegion dot(::CreateRectRgn(x, y, x + 1, y + 1));
            ::CombineRgn(result.get(), result.get(), dot.get(), RGN_OR);
        }
    return result;
}

struct MaskCase {
    const char* name;
    int width;
    int height;
    PixelFn pixel;
};

const MaskCase kMasks[] = {
    // 121 runs per row, 40 rows: well over one chunk of 2000 rectangles.
    {"MoreThan2000Runs", 241, 40,
     [](int x, int y) { return (x + y) % 2 == 0 ? RGB(0, 0, 0) : kWhite; }},
    {"RowsEndingOpaque", 50, 12,
     [](int x, int y) { return x >= 30 - y ? RGB(30, 30, 30) : kWhite; }},
    {"NearWhiteIsOpaque", 20, 10,
     [](int x, int y) {
         // Each of these three pixels is one step off white in a single channel, so they must each
         // come out as a one-pixel region.
         if (x == 5 && y == 5) return RGB(254, 255, 255);
         if (x == 7 && y == 3) return RGB(255, 255, 254);
         if (x == 19 && y == 9) return RGB(255, 254, 255);
         return kWhite;
     }},
    {"CutCornerOutline", 90, 60,
     [](int x, int y) {
         // Cuts triangles from the top-left, top-right and bottom-left corners and keeps the
         // bottom-right one; at (0, 0) the sum is 0 < 12, so that pixel is white.
         const bool corner = x + y < 12 || (89 - x) + y < 12 || x + (59 - y) < 8;
         return corner ? kWhite : RGB(18, 18, 22);
     }},
    {"NoWhitePixel", 17, 9, [](int, int) { return RGB(200, 200, 200); }},
    // Taller than one band of rows, and not a multiple of it.
    {"TallMaskInBands", 70, 157,
     [](int x, int y) {
         // These four rows get their own stripe pattern, with every third column white and the
         // rest dark.
         if (y == 63 || y == 64 || y == 127 || y == 128) return x % 3 ? RGB(9, 9, 9) : kWhite;
         // Gives an irregular scatter of runs; at (0, 0) the value is 0 < 5, so the pixel is
         // black, and at (1, 0) it is 7, so the pixel is white.
         return (x * 7 + y * 3) % 11 < 5 ? RGB(0, 0, 0) : kWhite;
     }},
};

// Lets googletest print a failing case by its name rather than as raw bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

class RegionFromMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(RegionFromMaskTest, EqualsThePixelByPixelRegion) {
    const MaskCase& c = GetParam();
    const GdiRegion expected = pixelByPixel(c.width, c.height, c.pixel);

    // From a 32-bit DIB, from a screen-compatible bitmap and from a mask file.
    GdiBitmap dib = MakeDib32(c.width, c.height, c.pixel);
    // Starts white and is then overwritten by the BitBlt below; the DCs sit in their own scope so
    // both bitmaps are deselected again before they are used as masks.
    GdiBitmap ddb = SolidBitmap(c.width, c.height, kWhite);
    {
        WindowDC screen(nullptr);
        MemoryDC from(screen.get());
        MemoryDC to(screen.get());
        SelectGuard s1(from.get(), dib.get());
        SelectGuard s2(to.get(), ddb.get());
        ::BitBlt(to.get(), 0, 0, c.width, c.height, from.get(), 0, 0, SRCCOPY);
    }
    const std::wstring file = TestFolder() + L"rgn_case.bmp";
    ASSERT_TRUE(WriteBmp24(file, c.width, c.height, c.pixel));
    GdiBitmap fromFile = LoadMaskBitmap(file.c_str());
    ASSERT_TRUE(fromFile);

    for (HBITMAP mask : {dib.get(), ddb.get(), fromFile.get()}) {
        GdiRegion got = RegionFromMask(mask, kWhite, 0);
        ASSERT_TRUE(got);
        EXPECT_TRUE(::EqualRgn(got.get(), expected.get()));
    }
}

// The generated test names come from MaskCase::name, so every name must be unique and a valid
// identifier.
INSTANTIATE_TEST_SUITE_P(Masks, RegionFromMaskTest, ::testing::ValuesIn(kMasks),
                         [](const ::testing::TestParamInfo<MaskCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(RegionFromMask, NoWhitePixelGivesTheWholeRectangle) {
    GdiBitmap mask = MakeDib32(17, 9, [](int, int) { return RGB(0, 0, 0); });
    GdiRegion rgn = RegionFromMask(mask.get(), kWhite, 0);
    RECT box{};
    EXPECT_EQ(::GetRgnBox(rgn.get(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 17);
    EXPECT_EQ(box.bottom, 9);
}

TEST(RegionFromMask, AllWhiteMaskGivesARegionWithNoArea) {
    GdiBitmap mask = MakeDib32(64, 48, [](int, int) { return kWhite; });
    GdiRegion rgn = RegionFromMask(mask.get(), kWhite, 0);
    ASSERT_TRUE(rgn);
    RECT box{};
    EXPECT_EQ(::GetRgnBox(rgn.get(), &box), NULLREGION);
}

TEST(RegionFromMask, NoBitmapGivesNoRegion) {
    // The second call passes a handle value that is not a bitmap at all.
    EXPECT_FALSE(RegionFromMask(nullptr, kWhite, 0));
    EXPECT_FALSE(
        RegionFromMask(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(0x1234)), kWhite, 0));
}

// The expected region holds only the middle pixel, so the transparent range runs from the colour
// up by the tolerance, here 245 to 255 per channel: 250 and 255 fall inside it, and the red of 240
// does not.
TEST(RegionFromMask, ToleranceWidensTheTransparentColours) {
    GdiBitmap mask = MakeDib32(3, 1, [](int x, int) {
        return x == 0 ? RGB(250, 250, 250) : x == 1 ? RGB(240, 255, 255) : RGB(255, 255, 255);
    });
    GdiRegion rgn = RegionFromMask(mask.get(), RGB(245, 245, 245), RGB(10, 10, 10));
    GdiRegion expected(::CreateRectRgn(1, 0, 2, 1));
    EXPECT_TRUE(::EqualRgn(rgn.get(), expected.get()));
}

}  // namespace
