// Captioned pictures: what PaintCaptioned puts on screen, drawn afresh or copied from a kept
// picture, is pixel for pixel what drawing the picture and then the text gives; kept pictures
// never outlive the image or the font they were made from, and stay bounded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "skin/CaptionPainter.h"
#include "skin/PaintSurface.h"
#include "skin/SkinText.h"
#include "skin/StateImages.h"

namespace {

// Every target, picture and caption is cut to this size. captionOf derives the caption width from
// kWidth, and drawDirectly blits exactly kWidth x kHeight.
const int kWidth = 150, kHeight = 24;

// Nearly every pixel gets its own colour, so a picture copied at a wrong offset or a stale one
// shows as differing pixels. For example, (10, 2) gives RGB(50, 18, 36), and each channel wraps at
// 256.
COLORREF gradient(int x, int y) {
    return RGB((x * 5) & 0xFF, (y * 9) & 0xFF, ((x + y) * 3) & 0xFF);
}

// A 32-bit target the size of a control, with a memory context drawing into it.
struct Target {
    GdiBitmap bitmap;
    MemoryDC dc{nullptr};
    HGDIOBJ original = nullptr;
    // border adds a margin on every side, so Target(150, 24, 20) is 190 x 64. The RGB(9, 9, 9)
    // fill lets pixels the paint never touched still be compared.
    explicit Target(int width = kWidth, int height = kHeight, int border = 0)
        : bitmap(MakeDib32(width + 2 * border, height + 2 * border,
                           [](int, int) { return RGB(9, 9, 9); })) {
        // The context's first bitmap is kept so the destructor can select it back before the DIB
        // is freed.
        original = ::SelectObject(dc.get(), bitmap.get());
    }
    ~Target() { ::SelectObject(dc.get(), original); }
    // The bitmap is taken out of the context while PixelsOf reads it and put back afterwards, so a
    // target can be painted and read again.
    std::vector<COLORREF> pixels() {
        ::GdiFlush();
        ::SelectObject(dc.get(), original);
        std::vector<COLORREF> px = PixelsOf(bitmap.get());
        ::SelectObject(dc.get(), bitmap.get());
        return px;
    }
};

// A left-aligned caption (hAlign 0) starts 6 pixels in with width 144; any other alignment spans
// all 150. The caption only points at text, so text must outlive every use of the caption.
Caption captionOf(const std::wstring& text, int hAlign, bool oneLine) {
    Caption c;
    c.text = &text;
    c.x = hAlign == 0 ? 6.0f : 0.0f;
    c.width = kWidth - c.x;
    c.height = kHeight;
    c.size = 12;
    c.colour = RGB(255, 230, 40);
    c.hAlign = hAlign;
    c.oneLine = oneLine;
    return c;
}

// What the painter did before it kept anything: the picture, then the text drawn over it.
void drawDirectly(HDC dc, int x, int y, HBITMAP image, COLORREF fill, const Caption& c) {
    if (image) {
        MemoryDC source(dc);
        SelectGuard select(source.get(), image);
        ::BitBlt(dc, x, y, kWidth, kHeight, source.get(), 0, 0, SRCCOPY);
    } else {
        GdiBrush brush(::CreateSolidBrush(fill));
        RECT r{x, y, x + kWidth, y + kHeight};
        ::FillRect(dc, &r, brush.get());
    }
    SkinTextParams p;
    p.dc = dc;
    p.text = c.text->c_str();
    // Caption offsets are relative to the control, so they are shifted by the paint position, here
    // (13, 7) in the offset test.
    p.x = static_cast<float>(x) + c.x;
    p.y = static_cast<float>(y) + c.y;
    p.width = c.width;
    p.height = c.height;
    p.size = c.size;
    p.colour = ArgbFromColour(c.colour);
    p.hAlign = c.hAlign;
    p.vAlign = 1;
    p.oneLine = c.oneLine ? 1 : 0;
    p.ellipsis = 1;
    DrawSkinText(p);
}

int differingPixels(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
    // Returning -1 for captures of different sizes fails both the == 0 and the > 20 checks, so
    // neither compares past the shorter vector.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

// GDI objects of this process, found by asking for the type of every handle index.
int countGdiObjects() {
    int count = 0;
    // GetObjectType gives 0 for a value that is no GDI object. The count includes objects made by
    // anything in the process, so tests compare only differences.
    for (ULONG_PTR index = 1; index < 0x10000; ++index)
        count += ::GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0;
    return count;
}

class CaptionPainterTest : public ::testing::Test {
protected:
    // Releasing kept pictures before and after each test makes the kept and copied counts each
    // test checks start from zero.
    void SetUp() override { ReleaseCaptionPictures(); }
    void TearDown() override { ReleaseCaptionPictures(); }
    GdiBitmap image = MakeDib32(kWidth, kHeight, gradient);
};

TEST_F(CaptionPainterTest, DrawnAndCopiedCaptionsAreThePixelsOfTextDrawnOverThePicture) {
    struct Case {
        const wchar_t* text;
        bool overImage;
        int hAlign;
        bool oneLine;
    };
    // The cases cover a picture and a fill, left and centred text, wrapped text, and a line long
    // enough to be trimmed.
    const Case cases[] = {
        {L"Left button", true, 0, true},
        {L"Middle button", true, 1, true},
        {L"Forward, back and the scroll wheel", true, 1, false},
        {L"Fire button", false, 1, true},
        {L"A menu item trimmed at the end of a long line", false, 0, true},
    };
    // Only pictures over an image marked fixed are kept; the test at 164 shows an unmarked image
    // is drawn every time.
    MarkFixedPicture(image.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "caption " << std::string(c.text, c.text + wcslen(c.text)));
        const std::wstring text = c.text;
        const Caption caption = captionOf(text, c.hAlign, c.oneLine);
        const COLORREF fill = RGB(30, 60, 90);
        Target expected, drawn, copied, background;
        drawDirectly(expected.dc.get(), 0, 0, c.overImage ? image.get() : nullptr, fill, caption);
        // The background is the same picture with empty text, so the check at 144 proves the text
        // drew something and a zero difference cannot pass vacuously.
        drawDirectly(background.dc.get(), 0, 0, c.overImage ? image.get() : nullptr, fill,
                     captionOf(L"", c.hAlign, c.oneLine));
        const auto paint = [&](HDC dc) {
            if (c.overImage)
                PaintCaptioned(dc, kWidth, kHeight, image.get(), caption);
            else
                PaintCaptioned(dc, kWidth, kHeight, fill, caption);
        };
        const CaptionPictureCounts before = CaptionPictureStatistics();
        paint(drawn.dc.get());
        paint(copied.dc.get());
        const CaptionPictureCounts after = CaptionPictureStatistics();
        // Same caption and picture twice: the first paint draws and keeps, the second copies.
        EXPECT_EQ(after.kept, before.kept + 1) << "the first paint keeps its picture";
        EXPECT_EQ(after.copied, before.copied + 1) << "the second one copies it";
        const std::vector<COLORREF> want = expected.pixels();
        ASSERT_GT(differingPixels(want, background.pixels()), 20) << "the text drew something";
        EXPECT_EQ(differingPixels(drawn.pixels(), want), 0);
        EXPECT_EQ(differingPixels(copied.pixels(), want), 0);
    }
    ForgetFixedPicture(image.get());
}

TEST_F(CaptionPainterTest, AFillAtAnOffsetIsWhatDrawingThereGives) {
    // A menu paints each item where it lies in the menu window.
    const std::wstring text = L"Double click";
    const Caption caption = captionOf(text, 0, true);
    // Pass 0 draws and keeps the picture; pass 1 copies it to the same place inside a target with
    // a 20-pixel border.
    for (int pass = 0; pass < 2; ++pass) {
        Target expected(kWidth, kHeight, 20), painted(kWidth, kHeight, 20);
        drawDirectly(expected.dc.get(), 13, 7, nullptr, RGB(200, 0, 90), caption);
        PaintCaptionedAt(painted.dc.get(), 13, 7, kWidth, kHeight, RGB(200, 0, 90), caption);
        EXPECT_EQ(differingPixels(painted.pixels(), expected.pixels()), 0) << "pass " << pass;
    }
    // Both passes share one kept picture.
    EXPECT_EQ(CaptionPictureStatistics().kept, 1u);
}

TEST_F(CaptionPainterTest, APictureNotMarkedFixedIsDrawnEveryTimeAndAChangedOneIsNeverStale) {
    const std::wstring text = L"Profile 3";
    const Caption caption = captionOf(text, 1, true);
    Target first;
    PaintCaptioned(first.dc.get(), kWidth, kHeight, image.get(), caption);
    EXPECT_EQ(CaptionPictureStatistics().kept, 0u) << "its owner may still change it";

    // Marked, painted, then changed by its owner: forgotten first, so the next paint shows the
    // new pixels.
    MarkFixedPicture(image.get());
    PaintCaptioned(first.dc.get(), kWidth, kHeight, image.get(), caption);
    EXPECT_EQ(CaptionPictureStatistics().kept, 1u);
    // Forgetting the image before its owner changes the pixels drops the picture already kept from
    // it.
    ForgetFixedPicture(image.get());
    EXPECT_EQ(CaptionPictureStatistics().kept, 0u);
    {
        MemoryDC dc(nullptr);
        SelectGuard select(dc.get(), image.get());
        GdiBrush red(::CreateSolidBrush(RGB(255, 0, 0)));
        RECT all{0, 0, kWidth, kHeight};
        ::FillRect(dc.get(), &all, red.get());
    }
    MarkFixedPicture(image.get());
    Target expected, painted;
    // The fill colour 0 plays no part, since an image is given.
    drawDirectly(expected.dc.get(), 0, 0, image.get(), 0, caption);
    PaintCaptioned(painted.dc.get(), kWidth, kHeight, image.get(), caption);
    EXPECT_EQ(differingPixels(painted.pixels(), expected.pixels()), 0);
    ForgetFixedPicture(image.get());
}

TEST_F(CaptionPainterTest, StateImagesMarkTheirImagesAndForgetThemWhenTheyGo) {
    GdiBitmap screen = MakeDib32(300, 100, gradient);
    const std::wstring text = L"Apply";
    {
        StateImages images;
        // The normal and over states are cut from the same screen bitmap, yet each yields its own
        // kept picture.
        images.Cut(::GetDesktopWindow(), ScreenImages{screen.get(), screen.get(), nullptr, nullptr},
                   RECT{10, 10, 10 + kWidth, 10 + kHeight});
        Target target;
        PaintCaptioned(target.dc.get(), kWidth, kHeight, images.Get(StateImages::kNormal),
                       captionOf(text, 1, true));
        PaintCaptioned(target.dc.get(), kWidth, kHeight, images.Get(StateImages::kOver),
                       captionOf(text, 1, true));
        EXPECT_EQ(CaptionPictureStatistics().kept, 2u);
    }
    // Leaving the scope destroys the StateImages, and the pictures kept from its images go with
    // it.
    EXPECT_EQ(CaptionPictureStatistics().kept, 0u) << "gone with the images they were made from";
}

TEST_F(CaptionPainterTest, AnotherFontFolderDropsThePicturesDrawnWithTheOldFont) {
    // The check that no text draws needs Arial to be absent from the system.
    if (IsFontInstalled(L"Arial")) GTEST_SKIP() << "Arial is installed here";
    const std::wstring text = L"Sensitivity";
    const Caption caption = captionOf(text, 1, true);
    Target withFont;
    // This first paint keeps a picture drawn with the folder's font. The paint at 219, with the
    // same caption, must not copy it after the folder changes.
    PaintCaptioned(withFont.dc.get(), kWidth, kHeight, RGB(0, 0, 0), caption);
    const std::wstring folder = SkinFontFolder();
    SetSkinFontFolder(TestFolder());  // no Font\Arial.ttf there: no text at all
    Target withoutFont, plain;
    PaintCaptioned(withoutFont.dc.get(), kWidth, kHeight, RGB(0, 0, 0), caption);
    // The folder is restored before the checks so that later tests draw with it.
    SetSkinFontFolder(folder);
    drawDirectly(plain.dc.get(), 0, 0, nullptr, RGB(0, 0, 0), captionOf(L"", 1, true));
    EXPECT_GT(differingPixels(withFont.pixels(), plain.pixels()), 20);
    EXPECT_EQ(differingPixels(withoutFont.pixels(), plain.pixels()), 0);
}

TEST_F(CaptionPainterTest, KeptPicturesStayBoundedAndAreAllFreed) {
    // Pictures of 400 x 100 pixels: a few dozen fill the budget of a few megabytes.
    const int objectsBefore = countGdiObjects();
    // The target is made after the first count and still holds its bitmap and context, which is
    // why two objects may remain after the release at 243.
    Target target(400, 100);
    // Ninety different texts make ninety pictures of 400 x 100 x 4 = 160000 bytes each, far more
    // than the kept ones may total.
    for (int i = 0; i < 90; ++i) {
        const std::wstring text = std::to_wstring(i);
        Caption caption = captionOf(text, 1, true);
        caption.width = 400;
        caption.height = 100;
        PaintCaptioned(target.dc.get(), 400, 100, RGB(0, 0, 0), caption);
    }
    const CaptionPictureCounts counts = CaptionPictureStatistics();
    EXPECT_GT(counts.kept, 10u);
    EXPECT_LT(counts.kept, 90u) << "the oldest go first";
    // Each kept picture accounts for at least one GDI object.
    EXPECT_GE(countGdiObjects() - objectsBefore, static_cast<int>(counts.kept));
    ReleaseCaptionPictures();
    EXPECT_EQ(CaptionPictureStatistics().kept, 0u);
    EXPECT_LE(countGdiObjects() - objectsBefore, 2) << "every kept picture deleted";
}

// The pictures paints work on are 32-bit DIB sections; the memory contexts they are selected
// into come back to the next paint in the state they were first taken in.
TEST(PaintSurfaceTest, PicturesAreDibSectionsAndKeptContextsComeBackAsTheyWereTaken) {
    // Starting from an empty pool makes the counts at 250 and 262 exact.
    ReleaseKeptMemoryDCs();
    EXPECT_EQ(KeptMemoryDCCount(), 0);
    HDC first = nullptr;
    {
        KeptMemoryDC outer;
        ASSERT_TRUE(outer);
        first = outer.get();
        ::SetTextColor(outer.get(), RGB(1, 2, 3));
        ::SetViewportOrgEx(outer.get(), 5, 7, nullptr);
        // While outer is held, taking another context must give a different one.
        KeptMemoryDC inner;  // nested: another context
        ASSERT_TRUE(inner);
        EXPECT_NE(inner.get(), outer.get());
    }
    EXPECT_EQ(KeptMemoryDCCount(), 2);
    {
        // The pool hands back the first context, with the text colour and viewport origin set at
        // 256 and 257 reset.
        KeptMemoryDC again;
        EXPECT_EQ(again.get(), first);
        EXPECT_EQ(::GetTextColor(again.get()), RGB(0, 0, 0));
        // The origin starts at (1, 1), so a failed read cannot pass as (0, 0).
        POINT origin{1, 1};
        ::GetViewportOrgEx(again.get(), &origin);
        EXPECT_EQ(origin.x, 0);
        EXPECT_EQ(origin.y, 0);
        BITMAP selected{};
        ::GetObjectW(::GetCurrentObject(again.get(), OBJ_BITMAP), sizeof(selected), &selected);
        EXPECT_EQ(selected.bmWidth, 1) << "the context's own one-pixel bitmap is selected";
    }

    GdiBitmap picture = CreatePaintBitmap(7, 5);
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section.
    ASSERT_EQ(::GetObjectW(picture.get(), sizeof(section), &section), int(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, 7);
    EXPECT_EQ(section.dsBm.bmHeight, 5);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    EXPECT_FALSE(CreatePaintBitmap(0, 5));

    GdiBitmap source = MakeDib32(20, 20, gradient);
    // RECT{2, 3, 6, 8} gives a 4 x 5 copy whose pixel (x, y) is gradient(2 + x, 3 + y).
    GdiBitmap cut = CopyToPaintBitmap(source.get(), RECT{2, 3, 6, 8});
    int width = 0, height = 0;
    const std::vector<COLORREF> pixels = PixelsOf(cut.get(), &width, &height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 5);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(pixels[y * width + x], gradient(2 + x, 3 + y)) << x << "," << y;
    // A rectangle of zero width or a null source gives no bitmap.
    EXPECT_FALSE(CopyToPaintBitmap(source.get(), RECT{4, 4, 4, 9}));
    EXPECT_FALSE(CopyToPaintBitmap(nullptr, RECT{0, 0, 4, 4}));

    ReleaseKeptMemoryDCs();
    EXPECT_EQ(KeptMemoryDCCount(), 0);
}

}  // namespace
