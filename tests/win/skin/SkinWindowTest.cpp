// The skinned-window base: a dialog and a page built from a description file, as the main window,
// its pages and the skinned dialogs are.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "SkinTestSupport.h"
#include "framework/CEdit.h"
#include "resource.h"
#include "skin/CBitmapBtn.h"
#include "skin/CRgnButton.h"
#include "skin/CSkinDialog.h"
#include "skin/CSkinPage.h"
#include "skin/CTextLabel.h"
#include "skin/PageSwitch.h"
#include "skin/SkinMessages.h"

namespace {

const int kW = 200, kH = 120;
// Screens whose pixels tell where they were cut from: red = x, green = y, blue = the state.
COLORREF screenPixel(int x, int y, int state) { return RGB(x, y, 40 + 40 * state); }
// The mask leaves the bottom-right corner outside the window.
bool outsideWindow(int x, int y) { return x >= 180 && y >= 100; }

void writeSkin() {
    const std::wstring folder = TestFolder();
    const wchar_t* names[4] = {L"sw_normal.bmp", L"sw_over.bmp", L"sw_down.bmp", L"sw_disable.bmp"};
    for (int s = 0; s < 4; ++s)
        WriteBmp24(folder + names[s], kW, kH, [s](int x, int y) { return screenPixel(x, y, s); });
    WriteBmp24(folder + L"sw_mask.bmp", kW, kH, [](int x, int y) {
        return outsideWindow(x, y) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    });
    WriteBmp24(folder + L"sw_region_mask.bmp", 60, 30, [](int, int) { return RGB(0, 0, 0); });
    FILE* f = _wfopen((folder + L"skin_window_test.ini").c_str(), L"wb");
    std::fputs(
        "[SCREEN]\r\nMask=sw_mask.bmp\r\nNormal=sw_normal.bmp\r\nOver=sw_over.bmp\r\n"
        "Down=sw_down.bmp\r\nDisable=sw_disable.bmp\r\n[BUTTONPOS]\r\n"
        "1=button, 10, 10, 60, 30, Press me\r\n2=region, 80, 10, 60, 30, region\r\n"
        "3=label, 10, 50, 100, 20, label\r\n",
        f);
    std::fclose(f);
}

const UINT kButtonId = 1101, kRegionId = 1102, kLabelId = 1103;

class TestDialog : public CSkinDialog {
public:
    explicit TestDialog(const SkinContext* context)
        : CSkinDialog(IDD_WARN, L"skin_window_test.ini", nullptr, context) {}
    CBitmapBtn button;
    CRgnButton region;
    CTextLabel label;
    bool made = false;
    ScreenImages screensDuringCreation, screensAfterCreation;
    int buttonClicks = 0, regionClicks = 0;
    ScreenImages ScreensNow() const { return Screens(); }

protected:
    void OnCreateControls() override {
        made = AddBitmapButton(button, L"1", kButtonId) &&
               AddRegionButton(region, L"2", L"sw_region_mask.bmp", 0, kRegionId) &&
               AddLabel(label, L"3", kLabelId);
        screensDuringCreation = Screens();
    }
    void OnButton() { ++buttonClicks; }
    void OnRegion() { ++regionClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CSkinDialog)
ON_COMMAND(kButtonId, OnButton)
ON_COMMAND(kRegionId, OnRegion)
END_MESSAGE_MAP()

class SkinWindowTest : public ::testing::Test {
protected:
    // One help window for the whole suite: closing a top-level window costs seconds under Wine.
    static void SetUpTestSuite() {
        writeSkin();
        s_help = new TestParent;
        s_help->Create(600, 600, 40, 40);
    }
    static void TearDownTestSuite() {
        s_help->DestroyWindow();
        delete s_help;
        s_help = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(help.m_hWnd, nullptr);
        help.Reset();
        context.skinsFolder = TestFolder();
        context.helpWindow = help.m_hWnd;
    }
    static TestParent* s_help;
    TestParent& help = *s_help;  // stands in for the main window
    SkinContext context;
};

TestParent* SkinWindowTest::s_help = nullptr;

TEST_F(SkinWindowTest, DialogTakesSizeShapeBackgroundAndControlsFromItsSkin) {
    TestDialog dialog(&context);
    ASSERT_TRUE(dialog.Create(IDD_WARN, nullptr));
    dialog.ShowWindow(SW_SHOW);
    Pump(100);
    ASSERT_TRUE(dialog.made);

    // At the screen's top-left corner, at the size of the normal screen, shaped by the mask.
    RECT window;
    dialog.GetWindowRect(&window);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, kW);
    EXPECT_EQ(window.bottom, kH);
    GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(dialog.m_hWnd, shape.get()), ERROR);
    EXPECT_TRUE(::PtInRegion(shape.get(), 100, 60));
    EXPECT_TRUE(::PtInRegion(shape.get(), 179, 119));
    EXPECT_FALSE(::PtInRegion(shape.get(), 180, 100));
    EXPECT_FALSE(::PtInRegion(shape.get(), 199, 119));

    // Every control at its placement, with its state images cut there from each screen.
    struct Placed {
        HWND control;
        RECT rect;
    } placed[] = {{dialog.button.m_hWnd, {10, 10, 70, 40}},
                  {dialog.region.m_hWnd, {80, 10, 140, 40}},
                  {dialog.label.m_hWnd, {10, 50, 110, 70}}};
    for (const Placed& p : placed) {
        RECT r;
        ::GetWindowRect(p.control, &r);
        EXPECT_EQ(r.left, p.rect.left);
        EXPECT_EQ(r.top, p.rect.top);
        EXPECT_EQ(r.right, p.rect.right);
        EXPECT_EQ(r.bottom, p.rect.bottom);
    }
    EXPECT_EQ(::GetDlgCtrlID(dialog.button.m_hWnd), int(kButtonId));
    EXPECT_EQ(::GetDlgCtrlID(dialog.region.m_hWnd), int(kRegionId));
    EXPECT_EQ(::GetDlgCtrlID(dialog.label.m_hWnd), int(kLabelId));
    for (int s = 0; s < 4; ++s) {
        const auto image = static_cast<StateImages::Image>(s);
        EXPECT_EQ(PixelOf(dialog.button.GetImage(image), 5, 7), screenPixel(15, 17, s));
        EXPECT_EQ(PixelOf(dialog.region.GetImage(image), 5, 7), screenPixel(85, 17, s));
    }

    // The screens are there while the controls are made and gone afterwards; the normal one
    // stays as the background, which is what the window shows around its controls.
    EXPECT_NE(dialog.screensDuringCreation.normal, nullptr);
    EXPECT_NE(dialog.screensDuringCreation.disable, nullptr);
    EXPECT_EQ(dialog.ScreensNow().normal, nullptr);
    EXPECT_EQ(dialog.ScreensNow().over, nullptr);
    EXPECT_EQ(PixelOf(dialog.Background(), 150, 90), screenPixel(150, 90, 0));
    GdiBitmap shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 150, 90), screenPixel(150, 90, 0));
    EXPECT_EQ(PixelOf(shot.get(), 5, 100), screenPixel(5, 100, 0));
    dialog.DestroyWindow();
}

TEST_F(SkinWindowTest, ClicksReachTheTableByIdAndHoverHelpTheHandedWindow) {
    TestDialog dialog(&context);
    ASSERT_TRUE(dialog.Create(IDD_WARN, nullptr));
    dialog.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog.m_hWnd);
    Pump(100);
    // A person clicks each button; the pointer stays where it clicked.
    MouseMoveTo(110, 25);
    MouseLeftDown();
    MouseLeftUp();
    Pump(100);
    EXPECT_EQ(dialog.regionClicks, 1);
    MouseMoveTo(40, 25);
    MouseLeftDown();
    MouseLeftUp();
    Pump(100);
    EXPECT_EQ(dialog.buttonClicks, 1);
    EXPECT_EQ(dialog.regionClicks, 1);

    dialog.label.SetHelpText(L"What this value does");
    help.Reset();
    MouseMoveTo(60, 60);
    Pump(100);
    EXPECT_EQ(help.hoverHelps, 1);
    dialog.DestroyWindow();
}

// A window that leaves for later what its first paint does not show: a control it makes after
// being painted, and every state picture of its controls but the normal one.
class DeferringDialog : public TestDialog {
public:
    explicit DeferringDialog(const SkinContext* context) : TestDialog(context) { DeferUntilIdle(); }
    CBitmapBtn later;

protected:
    void OnCreateDeferredControls() override { AddBitmapButton(later, L"3", kLabelId); }
};

// Before the window's idle work, a pointer on a button and a press on it show the same pictures as
// in a window that cut them all at once, and the click arrives; the idle work then makes the
// deferred control, whose pictures are cut as they are asked for.
TEST_F(SkinWindowTest, PicturesLeftForLaterLookTheSameWhenUsedFirstAndAreMadeAtIdle) {
    DeferringDialog dialog(&context);
    ASSERT_TRUE(dialog.Create(IDD_WARN, nullptr));
    dialog.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog.m_hWnd);
    Pump(100);
    ASSERT_TRUE(dialog.made);
    EXPECT_EQ(dialog.later.m_hWnd, nullptr) << "made at idle only";
    EXPECT_EQ(PixelOf(dialog.button.GetImage(StateImages::kNormal), 5, 7), screenPixel(15, 17, 0));
    GdiBitmap shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 15, 17), screenPixel(15, 17, 0));

    MouseMoveTo(40, 25);
    Pump(100);
    shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 15, 17), screenPixel(15, 17, 1)) << "the over picture";
    MouseLeftDown();
    Pump(100);
    shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 15, 17), screenPixel(15, 17, 2)) << "the down picture";
    MouseLeftUp();
    Pump(100);
    EXPECT_EQ(dialog.buttonClicks, 1);
    MouseMoveTo(150, 90);
    Pump(100);
    dialog.button.EnableWindow(FALSE);
    Pump(100);
    shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 15, 17), screenPixel(15, 17, 3)) << "the disabled picture";

    EXPECT_TRUE(dialog.FinishDeferredWork());
    EXPECT_FALSE(dialog.FinishDeferredWork()) << "once";
    ASSERT_NE(dialog.later.m_hWnd, nullptr);
    RECT r;
    ::GetWindowRect(dialog.later.m_hWnd, &r);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 50);
    for (int s = 0; s < 4; ++s) {
        const auto image = static_cast<StateImages::Image>(s);
        EXPECT_EQ(PixelOf(dialog.button.GetImage(image), 5, 7), screenPixel(15, 17, s));
        EXPECT_EQ(PixelOf(dialog.region.GetImage(image), 5, 7), screenPixel(85, 17, s));
        EXPECT_EQ(PixelOf(dialog.later.GetImage(image), 5, 7), screenPixel(15, 57, s));
    }
    EXPECT_EQ(dialog.ScreensNow().over, nullptr);
    dialog.DestroyWindow();
}

// A window made hidden that leaves its background for its first paint: its controls' pictures are
// read from the normal screen's file, and the background when it is shown.
TEST_F(SkinWindowTest, ABackgroundLeftForTheFirstPaintIsReadWhenShown) {
    DeferringDialog dialog(&context);
    dialog.DeferBackgroundUntilPainted();
    ASSERT_TRUE(dialog.Create(IDD_WARN, nullptr));
    EXPECT_EQ(dialog.Background(), nullptr) << "not read while hidden";
    RECT r;
    dialog.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, kW) << "the size comes from the file's headers";
    EXPECT_EQ(PixelOf(dialog.button.GetImage(StateImages::kNormal), 5, 7), screenPixel(15, 17, 0));
    // Waits (up to 5 s) until the screen shows `colour` at (x, y): the paint has reached it.
    auto waitForScreen = [](int x, int y, COLORREF colour) {
        for (int i = 0; i < 250; ++i) {
            if (PixelOf(CaptureScreen(0, 0, kW, kH).get(), x, y) == colour) return;
            Pump(20);
        }
    };
    dialog.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(dialog.m_hWnd);
    waitForScreen(150, 90, screenPixel(150, 90, 0));
    ASSERT_NE(dialog.Background(), nullptr);
    EXPECT_EQ(PixelOf(dialog.Background(), 150, 90), screenPixel(150, 90, 0));
    GdiBitmap shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 150, 90), screenPixel(150, 90, 0));
    EXPECT_EQ(PixelOf(shot.get(), 15, 17), screenPixel(15, 17, 0));
    MouseMoveTo(40, 25);
    waitForScreen(15, 17, screenPixel(15, 17, 1));
    shot = CaptureScreen(0, 0, kW, kH);
    EXPECT_EQ(PixelOf(shot.get(), 15, 17), screenPixel(15, 17, 1)) << "the over picture";
    MouseMoveTo(150, 90);
    Pump(100);
    dialog.DestroyWindow();
}

// Under a deferral, a cut makes the normal picture only; each other one is cut when first asked
// for, read from its screen's file (a stand-in among the screens), and the holder is let go once
// none is left or they are given up.
TEST(StateImagesTest, ADeferredCutMakesTheOtherPicturesWhenAsked) {
    const int w = 40, h = 30;
    GdiBitmap normal = MakeDib32(w, h, [](int x, int y) { return screenPixel(x, y, 0); });
    const std::wstring folder = TestFolder();
    std::wstring files[DeferredScreens::kScreens];
    for (int s = 1; s < 4; ++s) {
        files[s] = folder + L"si_state_" + std::to_wstring(s) + L".bmp";
        WriteBmp24(files[s], w, h, [s](int x, int y) { return screenPixel(x, y, s); });
    }
    auto holder = std::make_shared<DeferredScreens>(files);
    EXPECT_EQ(holder->StandIn(StateImages::kNormal), nullptr) << "no file, no stand-in";
    const ScreenImages source{normal.get(), holder->StandIn(1), holder->StandIn(2),
                              holder->StandIn(3)};
    StateImages asked, dropped, eager, other, edge;
    {
        StateCutDeferral deferral(holder);
        asked.Cut(nullptr, source, RECT{5, 6, 25, 26});
        dropped.Cut(nullptr, source, RECT{5, 6, 25, 26});
        // Reaching past the right and bottom edges.
        edge.Cut(nullptr, source, RECT{30, 20, 50, 40});
        StateCutDeferral none(nullptr);  // the innermost scope counts
        eager.Cut(nullptr, source, RECT{5, 6, 25, 26});
    }
    holder->Rest();
    auto otherHolder = std::make_shared<DeferredScreens>(files);
    {
        StateCutDeferral deferral(otherHolder);
        other.Cut(nullptr,
                  ScreenImages{normal.get(), otherHolder->StandIn(1), otherHolder->StandIn(2),
                               otherHolder->StandIn(3)},
                  RECT{0, 0, 10, 10});
    }
    EXPECT_FALSE(eager.Pending());
    EXPECT_TRUE(asked.Pending());
    EXPECT_EQ(holder.use_count(), 4) << "each deferred cut keeps the holder";
    EXPECT_EQ(PixelOf(asked.Get(StateImages::kDown), 2, 3), screenPixel(7, 9, 2));
    EXPECT_EQ(PixelOf(asked.Get(StateImages::kOver), 2, 3), screenPixel(7, 9, 1));
    EXPECT_EQ(PixelOf(asked.Get(StateImages::kDisable), 2, 3), screenPixel(7, 9, 3));
    EXPECT_FALSE(asked.Pending());
    EXPECT_EQ(holder.use_count(), 3);
    for (int s = 0; s < 4; ++s) {
        SCOPED_TRACE(s);
        const auto image = static_cast<StateImages::Image>(s);
        EXPECT_EQ(PixelOf(eager.Get(image), 2, 3), screenPixel(7, 9, s));
        EXPECT_EQ(PixelOf(edge.Get(image), 9, 9), screenPixel(39, 29, s)) << "inside";
        EXPECT_EQ(PixelOf(edge.Get(image), 10, 5), RGB(0, 0, 0)) << "past the right edge";
        EXPECT_EQ(PixelOf(edge.Get(image), 5, 10), RGB(0, 0, 0)) << "past the bottom edge";
    }
    EXPECT_EQ(holder.use_count(), 2);
    for (int s = 1; s < 4; ++s)
        EXPECT_TRUE(::DeleteFileW(files[s].c_str())) << "no file is held open after a cut";

    DropStatePictures(holder);
    EXPECT_FALSE(dropped.Pending());
    EXPECT_EQ(dropped.Get(StateImages::kOver), nullptr) << "given up";
    EXPECT_NE(dropped.Get(StateImages::kNormal), nullptr);
    EXPECT_EQ(holder.use_count(), 1);
    EXPECT_TRUE(other.Pending()) << "another holder's pictures wait for their own";
    other.Reset();
    EXPECT_FALSE(other.Pending());
    EXPECT_EQ(otherHolder.use_count(), 1);
}

TEST_F(SkinWindowTest, EnterAndEscapeDoNotEndADialog) {
    TestDialog dialog(&context);
    ASSERT_TRUE(dialog.Create(IDD_WARN, nullptr));
    dialog.ShowWindow(SW_SHOW);
    Pump(50);
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        dialog.PostMessage(WM_KEYDOWN, key, 0);
        Pump(50);
        EXPECT_TRUE(::IsWindow(dialog.m_hWnd));
        EXPECT_TRUE(dialog.IsWindowVisible());
    }
    dialog.DestroyWindow();
}

class TestPage : public CSkinPage {
public:
    TestPage() : CSkinPage(L"skin_window_test.ini") {}
    CEdit edit;

protected:
    void OnCreateControls() override {
        edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{20, 80, 120, 100}, this,
                    1201);
    }
};

TEST_F(SkinWindowTest, EnterAndEscapeInAFocusedControlLeaveThePageAlive) {
    TestParent parent;
    ASSERT_TRUE(parent.Create(260, 400, 240, 160));
    TestPage page;
    ASSERT_TRUE(page.CreatePage(&parent, context));
    page.MoveWindow(10, 10, kW, kH);
    page.ShowWindow(SW_SHOW);
    // A page is not shaped and keeps the place its parent gives it.
    GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(::GetWindowRgn(page.m_hWnd, shape.get()), ERROR);
    ASSERT_NE(page.edit.m_hWnd, nullptr);
    page.edit.SetFocus();
    Pump(50);
    ASSERT_EQ(::GetFocus(), page.edit.m_hWnd);
    // The keys go through the dialog-key handling of the message loop, which turns them into
    // IDOK and IDCANCEL for the page.
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        ::PostMessageW(page.edit.m_hWnd, WM_KEYDOWN, key, 0);
        Pump(50);
        EXPECT_TRUE(::IsWindow(page.m_hWnd)) << "key " << key;
        EXPECT_TRUE(page.IsWindowVisible()) << "key " << key;
    }
    page.SendMessage(WM_COMMAND, IDOK, 0);
    page.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_TRUE(::IsWindow(page.m_hWnd));
    page.DestroyWindow();
    parent.DestroyWindow();
}

// A page whose picture never changes: it counts the times it draws over its background.
class KeptPage : public CSkinPage {
public:
    static constexpr COLORREF kMark = RGB(1, 2, 3);
    KeptPage() : CSkinPage(L"skin_window_test.ini") { KeepPaintedPicture(); }
    CBitmapBtn button;
    int drawnOver = 0;

protected:
    void OnCreateControls() override { AddBitmapButton(button, L"1", kButtonId); }
    void OnPaintOver(HDC buffer) override {
        ++drawnOver;
        GdiBrush mark(::CreateSolidBrush(kMark));
        const RECT r{150, 60, 170, 80};
        ::FillRect(buffer, &r, mark.get());
    }
};

// The window the pages sit in, counting its paints.
class PagesParent : public TestParent {
public:
    int paints = 0;

protected:
    LRESULT OnPaint(WPARAM, LPARAM) {
        ++paints;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PagesParent, TestParent)
ON_MESSAGE(WM_PAINT, OnPaint)
END_MESSAGE_MAP()

// A tab click: the other page is shown and painted before the switch returns, the window under
// the pages is not painted again, and each page draws its picture once however often it shows.
TEST_F(SkinWindowTest, ASwitchedPageIsPaintedAtOnceAndTheWindowUnderItIsNot) {
    const int px = 260, py = 400, inset = 10;
    PagesParent parent;
    ASSERT_TRUE(parent.Create(px, py, 240, 160));
    KeptPage first, second;
    for (KeptPage* page : {&first, &second}) {
        ASSERT_TRUE(page->CreatePage(&parent, context));
        page->MoveWindow(inset, inset, kW, kH);
    }
    first.ShowWindow(SW_SHOW);
    parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(50);
    const auto shows = [&](KeptPage& shown, KeptPage& hidden) {
        EXPECT_TRUE(shown.IsWindowVisible());
        EXPECT_FALSE(hidden.IsWindowVisible());
        for (HWND w : {parent.m_hWnd, shown.m_hWnd, shown.button.m_hWnd})
            EXPECT_FALSE(::GetUpdateRect(w, nullptr, FALSE)) << "left to paint: " << w;
        Pump(30);
        GdiBitmap mark = CaptureScreen(px + inset + 150, py + inset + 60, 20, 20);
        for (COLORREF pixel : PixelsOf(mark.get())) ASSERT_EQ(pixel, KeptPage::kMark);
        GdiBitmap background = CaptureScreen(px + inset + 190, py + inset + 5, 1, 1);
        EXPECT_EQ(PixelOf(background.get(), 0, 0), screenPixel(190, 5, 0));
    };
    const int parentPaints = parent.paints;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        SwitchPage(first.m_hWnd, second.m_hWnd);
        shows(second, first);
        SwitchPage(second.m_hWnd, first.m_hWnd);
        shows(first, second);
    }
    EXPECT_EQ(parent.paints, parentPaints) << "the window under the pages painted again";
    EXPECT_EQ(first.drawnOver, 1);
    EXPECT_EQ(second.drawnOver, 1);
    first.DestroyWindow();
    second.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
