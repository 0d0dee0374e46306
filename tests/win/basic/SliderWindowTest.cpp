// The skinned slider under Wine, driven by real mouse input: the pointer stays where it acted.

#include <gtest/gtest.h>

#include "MessageRecorder.h"
#include "skin/CClickHSlider.h"
#include "skin/SkinMessages.h"

namespace {

const int kParentX = 100, kParentY = 100;
// Track (50, 40)-(250, 56): 200 pixels wide; thumb 20 x 16; range 0..10 as in the examples.
const RECT kTrack{50, 40, 250, 56};
const int kThumbWidth = 20, kThumbHeight = 16;
const UINT kSliderId = 77;
const COLORREF kCorner = RGB(255, 0, 255);
const COLORREF kThumbBody = RGB(224, 40, 60);

class SliderWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_parent = new MessageRecorder;
        s_parent->Create(kParentX, kParentY, 400, 140, RGB(30, 30, 36));
        s_thumbPath = TestFolder() + L"slider_thumb.bmp";
        // A thumb with cut corners: the corner colour marks what is outside.
        WriteBmp24(s_thumbPath, kThumbWidth, kThumbHeight, [](int x, int y) {
            const bool corner = (x + y < 3) || (kThumbWidth - 1 - x + y < 3);
            return corner ? kCorner : kThumbBody;
        });
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(parent.m_hWnd, nullptr);
        screen = SolidBitmap(400, 140, RGB(40, 40, 48));
        slider = std::make_unique<CClickHSlider>();
        ASSERT_TRUE(slider->Create(s_thumbPath.c_str(), kTrack.left, kTrack.top, kTrack.right,
                                   kTrack.bottom, &parent, kSliderId));
        slider->SetTrackImage(kTrack.left, kTrack.top, kTrack.right, kTrack.bottom, screen.get());
        slider->SetRange(0, 10);
        Pump(30);
        parent.Reset();
    }
    void TearDown() override {
        slider->DestroyWindow();
        slider.reset();
        Pump(20);
    }

    // Screen point of a track point.
    static POINT onTrack(int x, int y = 8) {
        return POINT{kParentX + kTrack.left + x, kParentY + kTrack.top + y};
    }
    static void moveTo(POINT p) { MouseMoveTo(p.x, p.y); }
    // The thumb's left edge in track pixels.
    int thumbLeft() {
        RECT thumb, track;
        ::GetWindowRect(slider->Thumb().m_hWnd, &thumb);
        ::GetWindowRect(slider->m_hWnd, &track);
        return thumb.left - track.left;
    }
    // The values the parent received, in order (each must carry the slider's id).
    std::vector<int> reported() {
        Pump(30);
        std::vector<int> values;
        for (const auto& m : parent.Of(WM_SLIDER_POS)) {
            EXPECT_EQ(m.lParam, static_cast<LPARAM>(kSliderId));
            values.push_back(static_cast<int>(m.wParam));
        }
        return values;
    }

    static MessageRecorder* s_parent;
    static std::wstring s_thumbPath;
    MessageRecorder& parent = *s_parent;
    GdiBitmap screen;
    std::unique_ptr<CClickHSlider> slider;
};

MessageRecorder* SliderWindowTest::s_parent = nullptr;
std::wstring SliderWindowTest::s_thumbPath;

TEST_F(SliderWindowTest, ThumbIsShapedByItsCornerColourAndPlacedByValue) {
    CPHSlider& thumb = slider->Thumb();
    ASSERT_NE(thumb.m_hWnd, nullptr);
    EXPECT_EQ(thumb.Width(), kThumbWidth);
    GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(thumb.m_hWnd, shape.get()), ERROR);
    EXPECT_FALSE(::PtInRegion(shape.get(), 0, 0)) << "a corner pixel is cut out";
    EXPECT_FALSE(::PtInRegion(shape.get(), kThumbWidth - 1, 0));
    EXPECT_TRUE(::PtInRegion(shape.get(), 3, 0));
    EXPECT_TRUE(::PtInRegion(shape.get(), 10, 8));
    EXPECT_TRUE(::PtInRegion(shape.get(), 0, kThumbHeight - 1));

    slider->SetValue(5);
    EXPECT_EQ(thumbLeft(), 90);
    slider->SetValue(99);
    EXPECT_EQ(slider->GetValue(), 10);
    EXPECT_EQ(thumbLeft(), 180);
    EXPECT_TRUE(reported().empty()) << "SetValue reports nothing";

    // A thumb picture that cannot be loaded leaves no slider at all.
    CClickHSlider none;
    EXPECT_FALSE(none.Create((TestFolder() + L"missing.bmp").c_str(), 0, 0, 100, 16, &parent, 1));
    EXPECT_EQ(none.m_hWnd, nullptr);
}

TEST_F(SliderWindowTest, ClickOnTheTrackJumpsThere) {
    slider->SetValue(0);
    moveTo(onTrack(100));
    MouseLeftDown();
    MouseLeftUp();
    EXPECT_EQ(reported(), std::vector<int>({5}));
    EXPECT_EQ(thumbLeft(), 90);
    EXPECT_EQ(slider->GetValue(), 5);

    // A press elsewhere released over the track changes nothing.
    parent.Reset();
    moveTo(onTrack(150, 40));  // below the track, on the parent
    MouseLeftDown();
    moveTo(onTrack(150));
    MouseLeftUp();
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(slider->GetValue(), 5);
}

TEST_F(SliderWindowTest, DragReportsEveryMoveAndSnapsOnRelease) {
    slider->SetRounding(true);
    slider->SetValue(0);
    moveTo(onTrack(10));  // the thumb's middle
    MouseLeftDown();
    moveTo(onTrack(10 + 40));
    moveTo(onTrack(10 + 83));
    EXPECT_EQ(thumbLeft(), 83) << "the thumb follows the pointer";
    moveTo(POINT{onTrack(10 + 83).x, onTrack(0).y + 60});  // vertical movement is ignored
    EXPECT_EQ(thumbLeft(), 83);
    MouseLeftUp();
    const std::vector<int> values = reported();
    ASSERT_GE(values.size(), 3u);
    EXPECT_EQ(values.front(), 2) << "40 of 180 pixels";
    EXPECT_EQ(values.back(), 5) << "4.61 rounds to 5";
    EXPECT_EQ(thumbLeft(), 90) << "snapped to the place of 5";
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(SliderWindowTest, QuickDragToTheEnd) {
    slider->SetValue(2);
    const int left = thumbLeft();
    moveTo(onTrack(left + 10));
    MouseLeftDown();
    moveTo(onTrack(left + 10 + 1000));  // one jump far past the end
    MouseLeftUp();
    const std::vector<int> values = reported();
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 10);
    EXPECT_EQ(thumbLeft(), 180) << "held inside the track";
}

TEST_F(SliderWindowTest, WheelStepsOverTheTrackAndSendsNothingAtTheMaximum) {
    slider->SetValue(10);
    moveTo(onTrack(40));
    moveTo(onTrack(50));
    EXPECT_EQ(::GetFocus(), slider->m_hWnd) << "hovering takes the focus for the wheel";
    MouseWheel(120);
    EXPECT_TRUE(reported().empty()) << "at the maximum nothing is sent";
    MouseWheel(-120);
    EXPECT_EQ(reported(), std::vector<int>({9}));
    EXPECT_EQ(thumbLeft(), 162);

    // Onto the thumb: still over the track, the wheel keeps working.
    parent.Reset();
    moveTo(onTrack(170));
    MouseWheel(-120);
    EXPECT_EQ(reported(), std::vector<int>({8}));

    // Out through the thumb (straight up, off the track): the wheel stops.
    parent.Reset();
    moveTo(POINT{onTrack(150).x, onTrack(0).y - 20});
    MouseWheel(-120);
    MouseWheel(120);
    EXPECT_TRUE(reported().empty());
    EXPECT_EQ(slider->GetValue(), 8);
}

TEST_F(SliderWindowTest, ALostCaptureEndsTheDrag) {
    slider->SetRounding(true);
    slider->SetValue(0);
    moveTo(onTrack(10));
    MouseLeftDown();
    moveTo(onTrack(10 + 36));
    ASSERT_FALSE(reported().empty());
    const int value = slider->GetValue();
    EXPECT_EQ(value, 2);
    // Something else takes the mouse in the middle of the drag (a menu, a dialog).
    ::SetCapture(parent.m_hWnd);
    Pump(20);
    EXPECT_FALSE(slider->Model().Dragging());
    parent.Reset();
    moveTo(onTrack(10 + 120));
    MouseLeftUp();
    ::ReleaseCapture();
    EXPECT_TRUE(reported().empty()) << "moves after the loss do not drag";
    EXPECT_EQ(slider->GetValue(), value);
    EXPECT_EQ(thumbLeft(), 36) << "snapped to the value last reported";
}

TEST_F(SliderWindowTest, HoveringLeavesTheFocusInAnOpenTextField) {
    HWND edit = ::CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 50, 80, 120,
                                  22, parent.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
    ::SetFocus(edit);
    moveTo(onTrack(60));
    moveTo(onTrack(70));
    EXPECT_EQ(::GetFocus(), edit);
    ::DestroyWindow(edit);
}

}  // namespace
