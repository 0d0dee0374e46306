/*
 * Tests the skin text helpers by drawing into black 32-bit bitmaps and counting the pixels that
 * changed, with their bounding box, to check placement, alignment, wrapping, colour, and that
 * nothing is drawn without text or without a font. Several tests run only when Arial is not
 * installed, so the drawing depends on the private font file found under the program folder.
 * ProgramFolderOverride points that folder at the test folder, which holds no such file, and
 * restores it afterwards. Further tests cover text width measurement with its minimum,
 * case-insensitive font lookup, and conversion of a COLORREF to opaque ARGB.
 */
#include <gtest/gtest.h>

#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>

#include <cwchar>
#include <string>

#include "SkinTestSupport.h"
#include "skin/SkinText.h"

namespace {

// Every pixel starts in this colour, so any pixel that differs from it counts as ink.
const COLORREF kBack = RGB(0, 0, 0);

// Count of changed pixels and their bounding box, with right and bottom exclusive. The box starts
// inverted so the first changed pixel sets all four edges, and it stays inverted when nothing was
// drawn. A single changed pixel at (3, 4) gives {3, 4, 4, 5}.
struct Ink {
    int pixels = 0;
    RECT box{INT_MAX, INT_MAX, -1, -1};
};

// Draws into a black 32-bit bitmap and reports which pixels changed.
Ink drawAndMeasure(SkinTextParams params, int width, int height) {
    GdiBitmap bmp = MakeDib32(width, height, [](int, int) { return kBack; });
    {
        WindowDC screen(nullptr);
        MemoryDC dc(screen.get());
        SelectGuard select(dc.get(), bmp.get());
        // The memory DC replaces whatever dc the caller set, so params need not carry one.
        params.dc = dc.get();
        DrawSkinText(params);
    }
    Ink ink;
    const std::vector<COLORREF> px = PixelsOf(bmp.get());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Pixels are stored row by row: (x, y) sits at y * width + x.
            if (px[size_t(y) * size_t(width) + size_t(x)] == kBack) continue;
            ++ink.pixels;
            ink.box.left = std::min<LONG>(ink.box.left, x);
            ink.box.top = std::min<LONG>(ink.box.top, y);
            ink.box.right = std::max<LONG>(ink.box.right, x + 1);
            ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
        }
    return ink;
}

// Defaults shared by the tests: size 14, opaque white, alignment 1 on both axes (centred, as
// DrawsPixelsWithThePrivateFont checks), and one line with ellipsis. Callers pass the same width
// and height to drawAndMeasure.
SkinTextParams params(const wchar_t* text, float w, float h) {
    SkinTextParams p;
    p.text = text;
    p.width = w;
    p.height = h;
    p.size = 14;
    p.colour = 0xFFFFFFFF;
    p.hAlign = 1;
    p.vAlign = 1;
    p.oneLine = 1;
    p.ellipsis = 1;
    return p;
}

// Points the program folder elsewhere for one test.
class ProgramFolderOverride {
public:
    // Saves the current folder before replacing it, so the destructor puts it back when the test
    // leaves the scope.
    explicit ProgramFolderOverride(const std::wstring& folder) : m_saved(SkinFontFolder()) {
        SetSkinFontFolder(folder);
    }
    ~ProgramFolderOverride() { SetSkinFontFolder(m_saved); }

private:
    std::wstring m_saved;
};

TEST(SkinText, ThisPrefixHasNoArialSoThePrivateFontIsUsed) {
    // The tests below exercise the private font; say so when the machine has Arial after all.
    if (IsFontInstalled(L"Arial")) GTEST_SKIP() << "Arial is installed here";
    ProgramFolderOverride none(TestFolder());  // no Font\Arial.ttf there
    // Without the font file nothing is drawn, and the measured width falls back to the given
    // minimum of 7.
    EXPECT_EQ(drawAndMeasure(params(L"Thrymax", 120, 30), 120, 30).pixels, 0);
    EXPECT_EQ(MeasureTextWidth(7, L"A long text that has width"), 7);
}

TEST(SkinText, DrawsPixelsWithThePrivateFont) {
    const Ink ink = drawAndMeasure(params(L"Thrymax 2", 160, 40), 160, 40);
    EXPECT_GT(ink.pixels, 60);
    // Centred both ways.
    EXPECT_NEAR((ink.box.left + ink.box.right) / 2.0, 80.0, 6.0);
    EXPECT_NEAR((ink.box.top + ink.box.bottom) / 2.0, 20.0, 6.0);
}

TEST(SkinText, AlignmentsPlaceTheText) {
    SkinTextParams left = params(L"Profile", 200, 30);
    left.hAlign = 0;
    SkinTextParams right = params(L"Profile", 200, 30);
    right.hAlign = 2;
    const Ink l = drawAndMeasure(left, 200, 30);
    const Ink r = drawAndMeasure(right, 200, 30);
    // Alignment 0 must start the ink within 10 pixels of the left edge, and alignment 2 must end
    // it within 10 pixels of the right edge at 200.
    EXPECT_LT(l.box.left, 10);
    EXPECT_GT(r.box.right, 190);
}

TEST(SkinText, OneLineStaysOnOneLineWrappingUsesASecondLine) {
    const wchar_t* text = L"Restore the factory settings of every profile";
    SkinTextParams one = params(text, 110, 60);
    SkinTextParams wrap = params(text, 110, 60);
    wrap.oneLine = 0;
    const Ink a = drawAndMeasure(one, 110, 60);
    const Ink b = drawAndMeasure(wrap, 110, 60);
    ASSERT_GT(a.pixels, 0);
    ASSERT_GT(b.pixels, 0);
    // One line of 14-point text stays under 20 rows and inside the 110 columns; wrapping the same
    // text must span more than 24 rows.
    EXPECT_LT(a.box.bottom - a.box.top, 20);
    EXPECT_GT(b.box.bottom - b.box.top, 24);
    EXPECT_LE(a.box.right, 110);
}

TEST(SkinText, ColourAndNothingWithoutText) {
    SkinTextParams p = params(L"IIII", 60, 30);
    p.size = 24;
    // ARGB 0xFF00FF00 must appear as RGB(0, 255, 0). Smoothed edge pixels may be darker green, but
    // no pixel may carry red or blue.
    p.colour = 0xFF00FF00;
    GdiBitmap bmp = MakeDib32(60, 30, [](int, int) { return kBack; });
    WindowDC screen(nullptr);
    MemoryDC dc(screen.get());
    {
        SelectGuard select(dc.get(), bmp.get());
        p.dc = dc.get();
        DrawSkinText(p);
    }
    int green = 0, other = 0;
    for (COLORREF c : PixelsOf(bmp.get())) {
        if (c == RGB(0, 255, 0))
            ++green;
        else if (c != kBack && (GetRValue(c) || GetBValue(c)))
            ++other;
    }
    EXPECT_GT(green, 10);
    EXPECT_EQ(other, 0);
    // A null text draws nothing at all.
    SkinTextParams empty = params(nullptr, 60, 30);
    EXPECT_EQ(drawAndMeasure(empty, 60, 30).pixels, 0);
}

// Working set of this process in bytes.
SIZE_T workingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof(counters);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof(counters));
    return counters.WorkingSetSize;
}

TEST(SkinText, RepeatedDrawsDoNotKeepLoadingThePrivateFont) {
    if (IsFontInstalled(L"Arial")) GTEST_SKIP() << "Arial is installed here";
    GdiBitmap bmp = MakeDib32(80, 20, [](int, int) { return kBack; });
    WindowDC screen(nullptr);
    MemoryDC dc(screen.get());
    SelectGuard select(dc.get(), bmp.get());
    SkinTextParams p = params(L"Profile 1", 80, 20);
    p.dc = dc.get();
    // This first draw loads the font before the baseline is taken, so only growth caused by the
    // 150 repeated draws is measured.
    DrawSkinText(p);
    const SIZE_T before = workingSet();
    for (int i = 0; i < 150; ++i) DrawSkinText(p);
    // Loading the 400 KB font file on each draw would add some 60 MB here.
    EXPECT_LT(workingSet(), before + 16 * 1024 * 1024);
}

TEST(SkinText, FollowsTheProgramFolderToAnotherFontFile) {
    if (IsFontInstalled(L"Arial")) GTEST_SKIP() << "Arial is installed here";
    EXPECT_GT(drawAndMeasure(params(L"Thrymax", 120, 30), 120, 30).pixels, 0);
    {
        ProgramFolderOverride none(TestFolder());
        // Pointing the folder at one without the font file stops the drawing, which shows the font
        // is looked up through the current folder.
        EXPECT_EQ(drawAndMeasure(params(L"Thrymax", 120, 30), 120, 30).pixels, 0);
    }
    EXPECT_GT(drawAndMeasure(params(L"Thrymax", 120, 30), 120, 30).pixels, 0);
    ReleaseSkinFonts();
    // After ReleaseSkinFonts lets the font go, the next draw finds and loads it again.
    EXPECT_GT(drawAndMeasure(params(L"Thrymax", 120, 30), 120, 30).pixels, 0);
}

TEST(MeasureTextWidth, GrowsWithTheTextAndKeepsTheMinimum) {
    const int one = MeasureTextWidth(0, L"Macro");
    const int two = MeasureTextWidth(0, L"Macro Macro");
    const int four = MeasureTextWidth(0, L"Macro Macro Macro Macro");
    EXPECT_GT(one, 20);
    EXPECT_GT(two, one + 20);
    EXPECT_GT(four, two + 40);
    EXPECT_LT(four, 250);
    // The minimum wins when it is wider than the text, and empty or null text returns it
    // unchanged.
    EXPECT_EQ(MeasureTextWidth(500, L"Macro"), 500);
    EXPECT_EQ(MeasureTextWidth(33, L""), 33);
    EXPECT_EQ(MeasureTextWidth(33, nullptr), 33);
}

TEST(IsFontInstalled, ComparesFamilyNamesIgnoringCase) {
    Gdiplus::InstalledFontCollection installed;
    Gdiplus::FontFamily family;
    INT found = 0;
    // Takes the first installed family and checks that both its own name and its upper-cased name
    // are found.
    ASSERT_EQ(installed.GetFamilies(1, &family, &found), Gdiplus::Ok);
    ASSERT_EQ(found, 1);
    WCHAR name[LF_FACESIZE];
    family.GetFamilyName(name);
    std::wstring upper(name);
    for (auto& ch : upper) ch = static_cast<wchar_t>(std::towupper(ch));
    EXPECT_TRUE(IsFontInstalled(name));
    EXPECT_TRUE(IsFontInstalled(upper.c_str()));
    EXPECT_FALSE(IsFontInstalled(L"No Such Family 4711"));
    EXPECT_FALSE(IsFontInstalled(nullptr));
}

TEST(ArgbFromColour, OpaqueWithRedGreenBlueFromTheColour) {
    // COLORREF keeps red in the low byte, so RGB(0x12, 0x34, 0x56) is 0x563412 and becomes
    // 0xFF123456; 0x0000FF is pure red and becomes 0xFFFF0000.
    EXPECT_EQ(ArgbFromColour(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
    EXPECT_EQ(ArgbFromColour(0x0000FF), 0xFFFF0000u);
}

}  // namespace
