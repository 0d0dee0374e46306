#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "skin/CRgnButton.h"
#include "skin/SkinMessages.h"

namespace {

const int kParentX = 300, kParentY = 320;
// The button sits at (20, 20)-(140, 80) in the parent; its mask leaves the left 40 columns
// and a notch at the top right outside the shape.
const RECT kButtonRect{20, 20, 140, 80};
const COLORREF kNormal = RGB(30, 30, 36), kOver = RGB(60, 60, 140), kDown = RGB(224, 40, 60),
               kDisable = RGB(80, 80, 80);

bool insideShape(int x, int y) { return x >= 40 && !(x >= 100 && y < 15); }

class RgnButtonTest : public ::testing::Test {
protected:
    // One parent for the whole suite: closing a top-level window costs seconds under Wine.
    static void SetUpTestSuite() {
        s_parent = new TestParent;
        s_parent->Create(kParentX, kParentY, 320, 200);
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    void SetUp() override {
        maskPath = TestFolder() + L"test_mask.bmp";
        ASSERT_TRUE(WriteBmp24(maskPath, 120, 60, [](int x, int y) {
            return insideShape(x, y) ? RGB(0, 0, 0) : RGB(255, 255, 255);
        }));
        ASSERT_NE(parent.m_hWnd, nullptr);
        parent.Reset();
        normal = SolidBitmap(320, 200, kNormal);
        over = SolidBitmap(320, 200, kOver);
        down = SolidBitmap(320, 200, kDown);
        disable = SolidBitmap(320, 200, kDisable);
        button.SetMaskPath(maskPath.c_str());
        ASSERT_TRUE(button.Create(kButtonRect, &parent, 0));
        button.SetStateImages(ScreenImages{normal.get(), over.get(), down.get(), disable.get()},
                              kButtonRect);
        Pump(30);
    }
    void TearDown() override {
        MouseMoveTo(5, 5);
        button.DestroyWindow();
        Pump(20);
    }

    // Screen point of a button client point.
    static void moveTo(int x, int y) {
        MouseMoveTo(kParentX + kButtonRect.left + x, kParentY + kButtonRect.top + y);
    }
    // Parks the cursor on the parent outside the button and lets a double-click interval pass.
    void park() {
        MouseMoveTo(kParentX + 250, kParentY + 150);
        Pump(550);
        parent.Reset();
    }

    std::wstring maskPath;
    static TestParent* s_parent;
    TestParent& parent = *s_parent;
    CRgnButton button;
    GdiBitmap normal, over, down, disable;
};

TestParent* RgnButtonTest::s_parent = nullptr;

TEST_F(RgnButtonTest, ShapeFromTheMask) {
    ASSERT_NE(button.HitRegion(), nullptr);
    EXPECT_FALSE(::PtInRegion(button.HitRegion(), 10, 30));
    EXPECT_FALSE(::PtInRegion(button.HitRegion(), 110, 5));
    EXPECT_TRUE(::PtInRegion(button.HitRegion(), 60, 30));
    GdiRegion applied(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(button.m_hWnd, applied.get()), ERROR);
    EXPECT_TRUE(::EqualRgn(applied.get(), button.HitRegion()));
    // The window under a point outside the shape is the parent.
    EXPECT_EQ(::WindowFromPoint(POINT{kParentX + 20 + 10, kParentY + 20 + 30}), parent.m_hWnd);
    EXPECT_EQ(::WindowFromPoint(POINT{kParentX + 20 + 60, kParentY + 20 + 30}), button.m_hWnd);
}

TEST_F(RgnButtonTest, PressOutsideReleaseInsideGivesOneCommand) {
    park();
    moveTo(10, 30);  // in the rectangle, outside the shape
    MouseLeftDown();
    moveTo(70, 30);
    MouseLeftUp();
    EXPECT_EQ(parent.CommandsFrom(button.m_hWnd), 1);
    ASSERT_EQ(parent.commands.size(), 1u);
    EXPECT_EQ(HIWORD(parent.commands[0].second), 0);
}

TEST_F(RgnButtonTest, PressInsideReleaseOutsideGivesNone) {
    const POINT releases[] = {{10, 30}, {110, 5}, {200, 100}};  // outside the shape, off the button
    for (POINT r : releases) {
        SCOPED_TRACE(testing::Message() << r.x << "," << r.y);
        park();
        moveTo(70, 30);
        MouseLeftDown();
        EXPECT_EQ(button.GetState(), CRgnButton::kStatePressed);
        moveTo(r.x, r.y);
        EXPECT_EQ(button.IsInside(), 0);
        MouseLeftUp();
        EXPECT_EQ(parent.CommandsFrom(button.m_hWnd), 0);
        EXPECT_EQ(button.GetState(), CRgnButton::kStateNormal);
        EXPECT_EQ(button.IsPressed(), 0);
    }
}

TEST_F(RgnButtonTest, DoubleClickGivesTwoCommands) {
    park();
    moveTo(70, 30);
    MouseLeftDown();
    MouseLeftUp();
    MouseLeftDown();  // arrives as a double click
    MouseLeftUp();
    EXPECT_EQ(parent.CommandsFrom(button.m_hWnd), 2);
}

TEST_F(RgnButtonTest, HoverOnEnterOffOnReleaseAndLeave) {
    park();
    button.m_itemValue = 77;
    moveTo(70, 30);
    EXPECT_EQ(button.GetState(), CRgnButton::kStateHover);
    EXPECT_EQ(::GetCapture(), button.m_hWnd);
    MouseLeftDown();
    MouseLeftUp();
    Pump(20);
    // On at the entry, off at the release (the release of the capture may be followed by a
    // synthetic move that turns hover on again).
    ASSERT_GE(parent.hovers.size(), 2u);
    EXPECT_EQ(parent.hovers[0].on, 1u);
    EXPECT_EQ(parent.hovers[0].item, 77);
    EXPECT_EQ(parent.hovers[1].on, 0u);
    EXPECT_EQ(parent.hovers[1].item, 77);
    // Moving again turns hover on; leaving the shape turns it off and frees the capture.
    moveTo(72, 31);
    EXPECT_EQ(button.GetState(), CRgnButton::kStateHover);
    EXPECT_EQ(parent.hovers.back().on, 1u);
    moveTo(10, 30);
    EXPECT_EQ(button.GetState(), CRgnButton::kStateNormal);
    EXPECT_NE(::GetCapture(), button.m_hWnd);
    EXPECT_EQ(parent.hovers.back().on, 0u);
    EXPECT_EQ(parent.hovers.back().item, 77);
}

TEST_F(RgnButtonTest, ToggleModeFlipsCheckedOnceAndShowsDownWhileChecked) {
    button.m_toggleMode = 1;
    park();
    moveTo(70, 30);
    MouseLeftDown();
    MouseLeftUp();
    EXPECT_EQ(button.m_checked, 1);
    EXPECT_EQ(parent.CommandsFrom(button.m_hWnd), 1);
    moveTo(71, 30);
    EXPECT_EQ(button.GetState(), CRgnButton::kStateHover);
    EXPECT_EQ(button.ChooseImage(), StateImages::kDown);
    park();
    EXPECT_EQ(button.ChooseImage(), StateImages::kDown);
    // A press outside the shape does not flip it.
    moveTo(10, 30);
    MouseLeftDown();
    moveTo(70, 30);
    MouseLeftUp();
    EXPECT_EQ(button.m_checked, 1);
}

TEST_F(RgnButtonTest, DisabledPaintsTheDisableImage) {
    button.EnableWindow(FALSE);
    button.RedrawWindow();
    EXPECT_EQ(button.GetState(), CRgnButton::kStateDisabled);
    EXPECT_EQ(button.ChooseImage(), StateImages::kDisable);
    button.EnableWindow(TRUE);
    button.RedrawWindow();
    EXPECT_EQ(button.GetState(), CRgnButton::kStateNormal);
}

TEST(RgnButtonMasks, NoWhitePixelGivesAWholeRectangleAndMissingMaskNoShape) {
    TestParent parent;
    ASSERT_TRUE(parent.Create(50, 50, 200, 100));
    const std::wstring solid = TestFolder() + L"solid_mask.bmp";
    ASSERT_TRUE(WriteBmp24(solid, 60, 30, [](int, int) { return RGB(10, 10, 10); }));
    CRgnButton whole;
    whole.SetMaskPath(solid.c_str());
    ASSERT_TRUE(whole.Create(RECT{10, 10, 70, 40}, &parent));
    RECT box{};
    ASSERT_NE(whole.HitRegion(), nullptr);
    EXPECT_EQ(::GetRgnBox(whole.HitRegion(), &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(box.bottom, 30);

    CRgnButton none;
    none.SetMaskPath((TestFolder() + L"missing_mask.bmp").c_str());
    ASSERT_TRUE(none.Create(RECT{100, 10, 160, 40}, &parent));
    EXPECT_EQ(none.HitRegion(), nullptr);
    GdiRegion rgn(::CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(::GetWindowRgn(none.m_hWnd, rgn.get()), ERROR);
    EXPECT_EQ(::GetClassLongPtrW(none.m_hWnd, GCL_STYLE) & CS_DBLCLKS, ULONG_PTR{CS_DBLCLKS});
    wchar_t cls[32] = L"";
    ::GetClassNameW(none.m_hWnd, cls, 32);
    EXPECT_STREQ(cls, L"Rgn Button");
    EXPECT_TRUE(none.GetStyle() & WS_TABSTOP);
    none.DestroyWindow();
    whole.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
