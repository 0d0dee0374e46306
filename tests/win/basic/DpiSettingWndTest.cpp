// A DPI stage row under Wine: its children, what it shows, and the notifications (1225) a user's
// clicks and drags send to the page. Real mouse input; the pointer stays where it acted.

#include <gtest/gtest.h>

#include "MessageRecorder.h"
#include "dpi/CDpiSettingWnd.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"

namespace {

// Screen position of the shared parent popup. onRow adds it to row coordinates, so every point the
// real mouse moves to depends on it.
const int kParentX = 120, kParentY = 320;
// The row's rectangle in the parent, 347 x 36, the same size as the mask bitmap that
// SetUpTestSuite writes.
const RECT kRow{20, 20, 20 + 347, 20 + 36};  // in the parent
// The tests expect this id back as the lParam of each WM_DPI_STAGE notification.
const UINT kRowId = 502;                     // stage 2
const int kThumbWidth = 11, kThumbHeight = 14;
// Solid colours of the four state images. The tests tell the painted state by comparing one
// captured pixel with kNormal or kDown.
const COLORREF kNormal = RGB(28, 28, 34), kOver = RGB(0, 0, 160), kDown = RGB(120, 10, 20),
               kDisable = RGB(60, 60, 60);

// One parent popup and one pair of skin bitmaps serve the whole suite. Each test gets a fresh row
// that SetUp builds and TearDown destroys.
class DpiSettingWndTest : public ::testing::Test {
protected:
    // The bitmaps are written before any row exists, because create reads them from the test
    // folder under CDpiSettingWnd's file names.
    static void SetUpTestSuite() {
        s_parent = new MessageRecorder;
        s_parent->Create(kParentX, kParentY, 400, 80, RGB(10, 10, 12));
        const std::wstring skins = TestFolder();
        // The predicate cuts one pixel off each top corner by the x + y < 2 test, then narrows the
        // bottom to a point. At y = 13 only x from 4 to 6 stay, because 11 - 1 - (13 - 9) = 6.
        WriteBmp24(skins + CDpiSettingWnd::kThumbFile, kThumbWidth, kThumbHeight, [](int x, int y) {
            // Cut top corners (the top-left pixel gives the colour) and a point below.
            const bool cut = x + y < 2 || (kThumbWidth - 1 - x) + y < 2 ||
                             (y > 9 && (x < y - 9 || x > kThumbWidth - 1 - (y - 9)));
            return cut ? RGB(255, 0, 255) : RGB(224, 40, 60);
        });
        // The row's shape: the two right corners are cut.
        WriteBmp24(skins + CDpiSettingWnd::kMaskFile, 347, 36, [](int x, int y) {
            // White covers six columns by three rows at each right corner. The first test finds
            // (345, 1) outside the window region and (345, 10) inside it, so white marks what is
            // cut away.
            return (x > 340 && (y < 3 || y > 32)) ? RGB(255, 255, 255) : RGB(0, 0, 0);
        });
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    // The state images are parent-sized (400 x 80). setLayout precedes create here, as it does for
    // every row these tests build.
    void SetUp() override {
        normal = SolidBitmap(400, 80, kNormal);
        over = SolidBitmap(400, 80, kOver);
        down = SolidBitmap(400, 80, kDown);
        disable = SolidBitmap(400, 80, kDisable);
        row = std::make_unique<CDpiSettingWnd>();
        row->setCaption(L"DPI Stage 3");
        // In order: select button, caption, slider track and value label. The first test checks
        // the first, third and fourth, and captionPixels captures the second. No rectangle is
        // given for the enable button.
        row->setLayout(RECT{7, 8, 35, 36}, RECT{35, 0, 310, 14}, RECT{35, 14, 300, 30},
                       RECT{309, 14, 347, 28});
        ASSERT_TRUE(row->create(kRow, &parent, kRowId, TestFolder()));
        // Later, the pixel at row point (320, 4), which lies in none of the layout's rectangles,
        // shows kDown or kNormal from these images.
        row->setStateImages(ScreenImages{normal.get(), over.get(), down.get(), disable.get()},
                            kRow);
        row->setValue(8);
        row->setEnabled(1);
        row->setCurrent(0);
        row->UpdateWindow();
        // The pump and Reset drop whatever the set-up itself posted, so notifications() sees only
        // what the test provokes.
        Pump(40);
        parent.Reset();
    }
    void TearDown() override {
        row->DestroyWindow();
        row.reset();
        Pump(20);
    }

    // Screen point of a row point.
    static POINT onRow(int x, int y) {
        // Worked example: row point (0, 0) maps to screen (120 + 20, 320 + 20) = (140, 340).
        return POINT{kParentX + kRow.left + x, kParentY + kRow.top + y};
    }
    static void moveTo(POINT p) { MouseMoveTo(p.x, p.y); }
    // It pumps first so that messages posted by the row have reached the recorder before they are
    // read.
    std::vector<MessageRecorder::Posted> notifications() {
        Pump(30);
        return parent.Of(WM_DPI_STAGE);
    }
    // The thumb's middle in row pixels.
    POINT thumbMiddle() {
        // Both rectangles are in screen coordinates. Subtracting the row's top-left corner turns
        // the thumb's centre into row pixels.
        RECT thumb, rowRect;
        ::GetWindowRect(row->slider().Thumb().m_hWnd, &thumb);
        ::GetWindowRect(row->m_hWnd, &rowRect);
        return POINT{(thumb.left + thumb.right) / 2 - rowRect.left,
                     (thumb.top + thumb.bottom) / 2 - rowRect.top};
    }
    // Counts the pixels of one colour in the row's caption rectangle on the screen.
    int captionPixels(COLORREF colour) {
        // The redraw and pump put the current state on screen. The 275 x 14 capture at row (35, 0)
        // is exactly the caption rectangle given to setLayout.
        row->RedrawWindow();
        Pump(30);
        GdiBitmap shot = CaptureScreen(onRow(35, 0).x, onRow(35, 0).y, 275, 14);
        int n = 0;
        for (COLORREF px : PixelsOf(shot.get()))
            if (px == colour) ++n;
        return n;
    }

    static MessageRecorder* s_parent;
    // The reference binds when each test object is constructed, which is after SetUpTestSuite has
    // set s_parent.
    MessageRecorder& parent = *s_parent;
    GdiBitmap normal, over, down, disable;
    std::unique_ptr<CDpiSettingWnd> row;
};

MessageRecorder* DpiSettingWndTest::s_parent = nullptr;

// The window rectangle comes in screen coordinates. MapWindowPoints from the desktop (nullptr)
// treats the RECT as two POINTs and converts both into `parent` client coordinates.
RECT childRect(HWND child, HWND parent) {
    RECT r;
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST_F(DpiSettingWndTest, ChildrenSitWhereTheLayoutSaysAndTheMaskShapesTheRow) {
    const RECT select = childRect(row->selectButton().m_hWnd, row->m_hWnd);
    EXPECT_EQ(select.left, 7);
    EXPECT_EQ(select.bottom, 36);
    CClickHSlider& slider = row->slider();
    ASSERT_NE(slider.m_hWnd, nullptr);
    // The slider's id is 300, which the later WM_SLIDER_POS posts use as their lParam. Its range
    // 1..124 shows as 100..12400 in the label.
    EXPECT_EQ(slider.GetDlgCtrlID(), 300);
    const RECT track = childRect(slider.m_hWnd, row->m_hWnd);
    EXPECT_EQ(track.left, 35);
    EXPECT_EQ(track.right, 300);
    EXPECT_EQ(slider.Model().Minimum(), 1);
    EXPECT_EQ(slider.Model().Maximum(), 124);
    const RECT label = childRect(row->valueLabel().m_hWnd, row->m_hWnd);
    EXPECT_EQ(label.left, 309);
    EXPECT_EQ(label.right, 347);
    const RECT enable = childRect(row->enableButton().m_hWnd, row->m_hWnd);
    EXPECT_EQ(enable.right - enable.left, 0) << "no enable-button area in this layout";

    // GetWindowRgn copies into an existing region, so an empty one is made first as the
    // destination.
    GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(row->m_hWnd, shape.get()), ERROR);
    EXPECT_FALSE(::PtInRegion(shape.get(), 345, 1));
    EXPECT_TRUE(::PtInRegion(shape.get(), 345, 10));
    EXPECT_TRUE(::PtInRegion(shape.get(), 0, 0));
}

// Rows read their shared mask once: every row still gets exactly the mask's own rectangles, in a
// region of its own.
TEST_F(DpiSettingWndTest, EveryRowHasTheMasksShapeInARegionOfItsOwn) {
    // The expected shape is built straight from the mask, with white as the colour. Each row's own
    // window region must then match it rectangle by rectangle.
    GdiBitmap mask;
    LoadSkinImage((TestFolder() + CDpiSettingWnd::kMaskFile).c_str(), mask);
    const GdiRegion direct = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
    const std::vector<RECT> expected = RegionRects(direct.get());
    ASSERT_FALSE(expected.empty());

    CDpiSettingWnd second;
    // The second row gets only a select-button rectangle. Its shape must still equal the mask's.
    second.setLayout(RECT{7, 8, 35, 36}, RECT{}, RECT{}, RECT{});
    ASSERT_TRUE(second.create(RECT{20, 60, 20 + 347, 60 + 36}, &parent, kRowId + 1, TestFolder()));
    for (HWND window : {row->m_hWnd, second.m_hWnd}) {
        GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(::GetWindowRgn(window, shape.get()), ERROR);
        const std::vector<RECT> rects = RegionRects(shape.get());
        ASSERT_EQ(rects.size(), expected.size());
        for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(::EqualRect(&rects[i], &expected[i]));
    }
    second.DestroyWindow();
}

TEST_F(DpiSettingWndTest, SetValueShowsTheValueInDpiAndReportsNothing) {
    const struct {
        int value;
        const wchar_t* text;
    } cases[] = {{62, L"6200"}, {8, L"800"}, {124, L"12400"}, {1, L"100"}};
    for (const auto& c : cases) {
        row->setValue(c.value);
        EXPECT_EQ(row->valueLabel().GetLabelText(), c.text);
        EXPECT_EQ(row->slider().GetValue(), c.value);
    }
    EXPECT_TRUE(notifications().empty());
}

TEST_F(DpiSettingWndTest, DraggingFrom8To9PostsOneValueNotification) {
    const POINT start = thumbMiddle();
    moveTo(onRow(start.x, start.y));
    MouseLeftDown();
    // With 123 steps over a 265-pixel track (35 to 300), one step is about 2.15 pixels. The loop
    // moves one pixel at a time, at most seven times, and stops as soon as the value reads 9.
    for (int dx = 1; row->slider().GetValue() < 9 && dx < 8; ++dx)
        moveTo(onRow(start.x + dx, start.y));
    MouseLeftUp();
    const auto sent = notifications();
    ASSERT_EQ(sent.size(), 1u);
    // The high word 2 carries the new value in the low word: (2 << 16) | 9 = 131081.
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>((2 << 16) | 9));
    EXPECT_EQ(sent[0].lParam, static_cast<LPARAM>(kRowId));
    EXPECT_EQ(row->value(), 9);
    EXPECT_EQ(row->valueLabel().GetLabelText(), L"900");

    // A report from another control, or one repeating the value, is ignored.
    parent.Reset();
    ::PostMessageW(row->m_hWnd, WM_SLIDER_POS, 20, 301);
    ::PostMessageW(row->m_hWnd, WM_SLIDER_POS, 9, 300);
    EXPECT_TRUE(notifications().empty());
    EXPECT_EQ(row->value(), 9);
}

TEST_F(DpiSettingWndTest, ClickingTheTrackAndTheSelectButtonNotifies) {
    moveTo(onRow(35 + 132, 22));  // 1 + 123 * 132 / 265 = 62.27
    MouseLeftDown();
    MouseLeftUp();
    moveTo(onRow(20, 22));  // the select button
    MouseLeftDown();
    MouseLeftUp();
    const auto sent = notifications();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].wParam, static_cast<WPARAM>((2 << 16) | 62));
    // A select click posts high word 3. Its low word is the row's current state, 0 here.
    EXPECT_EQ(sent[1].wParam, static_cast<WPARAM>(3 << 16)) << "not current: the state 0";
    EXPECT_EQ(sent[1].lParam, static_cast<LPARAM>(kRowId));
    EXPECT_EQ(row->selectButton().GetChecked(), 0) << "the page marks the stage, not the click";
}

TEST_F(DpiSettingWndTest, CurrentStageLooksPressedWithAWhiteCaption) {
    // While the row is not current, the caption is drawn in grey 0x6E with no white pixels.
    // setCurrent(1) flips that.
    EXPECT_GT(captionPixels(RGB(0x6E, 0x6E, 0x6E)), 10) << "grey caption while not current";
    EXPECT_EQ(captionPixels(RGB(255, 255, 255)), 0);
    row->setCurrent(1);
    EXPECT_EQ(row->selectButton().GetChecked(), 1);
    EXPECT_FALSE(row->enableButton().IsWindowEnabled())
        << "the active stage cannot be switched off";
    EXPECT_GT(captionPixels(RGB(255, 255, 255)), 10);
    // Row point (320, 4) lies outside every child's rectangle, so it shows the state image itself.
    GdiBitmap shot = CaptureScreen(onRow(320, 4).x, onRow(320, 4).y, 1, 1);
    EXPECT_EQ(PixelOf(shot.get(), 0, 0), kDown) << "the down image while current";
    row->setCurrent(0);
    EXPECT_TRUE(row->enableButton().IsWindowEnabled());
    row->RedrawWindow();
    Pump(30);
    shot = CaptureScreen(onRow(320, 4).x, onRow(320, 4).y, 1, 1);
    EXPECT_EQ(PixelOf(shot.get(), 0, 0), kNormal);
    EXPECT_TRUE(notifications().empty()) << "setCurrent reports nothing";
}

TEST_F(DpiSettingWndTest, DisabledStageDisablesSelectSliderAndLabel) {
    // Disabling leaves the enable button usable but unchecked. This lets the user switch the stage
    // back on.
    row->setEnabled(0);
    EXPECT_FALSE(row->selectButton().IsWindowEnabled());
    EXPECT_FALSE(row->slider().IsWindowEnabled());
    EXPECT_FALSE(row->valueLabel().IsWindowEnabled());
    EXPECT_EQ(row->enableButton().GetChecked(), 0);
    row->setEnabled(1);
    EXPECT_TRUE(row->selectButton().IsWindowEnabled());
    EXPECT_TRUE(row->slider().IsWindowEnabled());
    EXPECT_EQ(row->enableButton().GetChecked(), 1);
    EXPECT_TRUE(notifications().empty());
}

}  // namespace
