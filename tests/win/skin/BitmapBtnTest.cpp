#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

#include "SkinTestSupport.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBitmapCBtn.h"
#include "framework/KernelHandle.h"
#include "skin/SkinMessages.h"

namespace {

const COLORREF kNormal = RGB(40, 40, 40);
const COLORREF kOver = RGB(0, 0, 200);
const COLORREF kDown = RGB(200, 0, 0);
const COLORREF kDisable = RGB(90, 90, 90);

// Pumps messages until `done` holds (true) or a few seconds have passed (false).
bool PumpUntil(const std::function<bool()>& done) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (::GetTickCount() - start > 5000) return false;
        Pump(5);
    }
    return true;
}

// Whether the button shows itself held down (between a press on it and the release).
bool pushed(const CButton& b) {
    return (::SendMessageW(b.m_hWnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
}

const int kParentX = 100, kParentY = 100;

class SkinButtonTest : public ::testing::Test {
protected:
    // One parent for the whole suite: closing a top-level window costs seconds under Wine.
    static void SetUpTestSuite() {
        s_parent = new TestParent;
        s_parent->Create(kParentX, kParentY, 420, 200);
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(parent.m_hWnd, nullptr);
        parent.Reset();
        normal = SolidBitmap(420, 200, kNormal);
        over = SolidBitmap(420, 200, kOver);
        down = SolidBitmap(420, 200, kDown);
        disable = SolidBitmap(420, 200, kDisable);
    }
    void TearDown() override {
        MouseMoveTo(5, 5);
        Pump(20);
    }

    template <class Button>
    std::unique_ptr<Button> makeButton(RECT r) {
        auto b = std::make_unique<Button>();
        EXPECT_TRUE(b->Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, &parent, 0));
        b->SetStateImages(screens(), r);
        return b;
    }

    // Renders the button as the owner-draw request for the state asks; returns the picture.
    static GdiBitmap render(CButton& b, bool pressed, bool disabled) {
        RECT r;
        b.GetClientRect(&r);
        WindowDC screen(nullptr);
        GdiBitmap out(::CreateCompatibleBitmap(screen.get(), r.right, r.bottom));
        MemoryDC dc(screen.get());
        SelectGuard select(dc.get(), out.get());
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_BUTTON;
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = (pressed ? ODS_SELECTED : 0) | (disabled ? ODS_DISABLED : 0);
        dis.hwndItem = b.m_hWnd;
        dis.hDC = dc.get();
        dis.rcItem = r;
        b.DrawItem(&dis);
        return out;
    }

    // Screen point of a parent client point.
    static POINT at(int x, int y) { return POINT{kParentX + x, kParentY + y}; }
    static void moveTo(POINT p) { MouseMoveTo(p.x, p.y); }
    // Parks the cursor on the parent's empty area and lets a double-click interval pass.
    void park() {
        moveTo(at(400, 180));
        Pump(550);
        parent.Reset();
    }

    static TestParent* s_parent;
    TestParent& parent = *s_parent;
    GdiBitmap normal, over, down, disable;
    ScreenImages screens() const {
        return ScreenImages{normal.get(), over.get(), down.get(), disable.get()};
    }
};

TestParent* SkinButtonTest::s_parent = nullptr;

struct ImageCase {
    int toggle, checked, hover, pressed, disabled;
    COLORREF expected;
};

TEST_F(SkinButtonTest, BitmapBtnImageByState) {
    auto b = makeButton<CBitmapBtn>(RECT{10, 10, 60, 40});
    b->m_itemValue = 31;
    Pump(20);  // the hover flag its creation posts
    parent.Reset();
    const ImageCase cases[] = {
        // Toggle mode: disable, checked, hover, normal; pressed is ignored.
        {1, 1, 0, 0, 1, kDisable},
        {1, 1, 1, 1, 0, kDown},
        {1, 0, 1, 0, 0, kOver},
        {1, 0, 0, 1, 0, kNormal},
        {1, 0, 0, 0, 0, kNormal},
        // Ordinary, checked: disable or down, hover ignored.
        {0, 1, 0, 0, 1, kDisable},
        {0, 1, 1, 0, 0, kDown},
        // Ordinary: pressed, hover, disabled, normal.
        {0, 0, 1, 1, 0, kDown},
        {0, 0, 1, 0, 0, kOver},
        {0, 0, 1, 0, 1, kOver},
        {0, 0, 0, 0, 1, kDisable},
        {0, 0, 0, 0, 0, kNormal},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "toggle " << c.toggle << " checked " << c.checked << " hover " << c.hover
                     << " pressed " << c.pressed << " disabled " << c.disabled);
        b->SetToggleMode(c.toggle);
        b->SetChecked(c.checked);
        b->SetHover(c.hover);
        GdiBitmap shot = render(*b, c.pressed, c.disabled);
        EXPECT_EQ(PixelOf(shot.get(), 25, 15), c.expected);
    }
    // Each SetHover posts its flag with the item value.
    Pump(20);
    ASSERT_EQ(parent.hovers.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(parent.hovers[i].on, static_cast<WPARAM>(cases[i].hover)) << "case " << i;
        EXPECT_EQ(parent.hovers[i].item, 31) << "case " << i;
    }
}

TEST_F(SkinButtonTest, BitmapCBtnImageSwatchAndFrame) {
    auto b = makeButton<CBitmapCBtn>(RECT{10, 10, 30, 24});  // 20 x 14
    Pump(20);
    // Subclassing at creation posts one hover-on with lParam 0.
    ASSERT_EQ(parent.hovers.size(), 1u);
    EXPECT_EQ(parent.hovers[0].on, 1u);
    EXPECT_EQ(parent.hovers[0].item, 0);
    const COLORREF swatch = RGB(0, 255, 0);
    b->SetColour(swatch);

    struct CCase {
        int checked, hover, pressed, disabled;
        COLORREF image;
    };
    const CCase cases[] = {
        {1, 0, 0, 0, kDown}, {1, 0, 0, 1, kDisable}, {1, 1, 0, 1, kOver},   {0, 0, 1, 0, kDown},
        {0, 1, 0, 0, kOver}, {0, 0, 0, 1, kDisable}, {0, 0, 0, 0, kNormal},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "checked " << c.checked << " hover " << c.hover
                                        << " pressed " << c.pressed << " disabled " << c.disabled);
        b->SetChecked(c.checked);
        if (c.hover) {
            moveTo(at(20, 17));
        } else {
            park();
        }
        ASSERT_EQ(b->IsHover(), c.hover);
        GdiBitmap shot = render(*b, c.pressed, c.disabled);
        // (2, 2) is never covered: the image shows there.
        EXPECT_EQ(PixelOf(shot.get(), 2, 2), c.image);
        const bool enabled = !c.disabled;
        EXPECT_EQ(PixelOf(shot.get(), 3, 3), enabled ? swatch : c.image);
        EXPECT_EQ(PixelOf(shot.get(), 16, 10), enabled ? swatch : c.image);
        const bool frame = enabled && (c.hover || c.checked);
        for (POINT p : {POINT{1, 0}, POINT{18, 0}, POINT{0, 1}, POINT{19, 12}, POINT{1, 1},
                        POINT{18, 12}, POINT{10, 13}}) {
            EXPECT_EQ(PixelOf(shot.get(), p.x, p.y), frame ? swatch : c.image) << p.x << "," << p.y;
        }
        // The four outermost corners stay undrawn.
        for (POINT p : {POINT{0, 0}, POINT{19, 0}, POINT{0, 13}, POINT{19, 13}})
            EXPECT_EQ(PixelOf(shot.get(), p.x, p.y), c.image) << p.x << "," << p.y;
    }
}

TEST_F(SkinButtonTest, CaptionColourByState) {
    auto b = makeButton<CBitmapBtn>(RECT{10, 10, 130, 40});
    b->SetText(L"IIIIIIII");
    b->SetFontSize(20, 0);
    const COLORREF normalText = RGB(0, 255, 0), hoverText = RGB(255, 0, 255),
                   pressedText = RGB(255, 255, 0), disabledText = RGB(0, 255, 255);
    b->SetTextColours(normalText, hoverText, pressedText, disabledText);
    struct TextCase {
        int hover, checked, pressed, disabled;
        COLORREF text;
    };
    const TextCase cases[] = {
        {1, 0, 1, 1, hoverText},   {0, 0, 0, 1, disabledText}, {0, 0, 1, 0, pressedText},
        {0, 1, 0, 0, pressedText}, {0, 0, 0, 0, normalText},
    };
    for (const TextCase& c : cases) {
        b->SetHover(c.hover);
        b->SetChecked(c.checked);
        EXPECT_EQ(b->ChooseTextColour(c.pressed, c.disabled), c.text);
        GdiBitmap shot = render(*b, c.pressed, c.disabled);
        int inked = 0;
        for (COLORREF px : PixelsOf(shot.get()))
            if (px == c.text) ++inked;
        EXPECT_GT(inked, 20) << "hover " << c.hover << " pressed " << c.pressed;
    }
}

// A change of look is on screen when the call returns: the button is painted at once, with the
// picture the owner-draw request for its state gives, and nothing is left for a later paint;
// also when it is disabled, enabled, pushed or released. A hidden button is painted when it shows.
TEST_F(SkinButtonTest, AChangeOfLookIsPaintedAtOnceAndAHiddenButtonWhenItShows) {
    const RECT r{10, 10, 130, 40};
    auto b = makeButton<CBitmapBtn>(r);
    b->SetFontSize(18, 0);
    b->UpdateWindow();
    Pump(20);
    const auto showsItsPicture = [&](const char* what, bool disabled = false,
                                     bool pressed = false) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(::GetUpdateRect(b->m_hWnd, nullptr, FALSE)) << "left for a later paint";
        Pump(20);  // lets the window system put the window's pixels on the screen
        GdiBitmap expected = render(*b, pressed, disabled);
        GdiBitmap shot =
            CaptureScreen(kParentX + r.left, kParentY + r.top, r.right - r.left, r.bottom - r.top);
        EXPECT_EQ(PixelsOf(shot.get()), PixelsOf(expected.get()));
    };
    b->SetChecked(1);
    showsItsPicture("checked");
    b->SetText(L"Shown at once");
    showsItsPicture("captioned");
    b->SetTextColours(RGB(0, 255, 0), RGB(255, 0, 255), RGB(255, 255, 0), RGB(0, 255, 255));
    showsItsPicture("new colours");
    b->SetChecked(0);
    showsItsPicture("unchecked");
    b->EnableWindow(FALSE);
    showsItsPicture("disabled", true);
    b->EnableWindow(TRUE);
    showsItsPicture("enabled again");
    // As a click pushes and releases it.
    b->SendMessage(BM_SETSTATE, TRUE, 0);
    showsItsPicture("pushed", false, true);
    b->SendMessage(BM_SETSTATE, FALSE, 0);
    showsItsPicture("released");

    b->ShowWindow(SW_HIDE);
    b->SetText(L"Painted when shown");
    b->SetChecked(1);
    b->ShowWindow(SW_SHOW);
    b->UpdateWindow();
    showsItsPicture("shown again");
}

// The program's buttons come from the common controls' button class (its manifest asks for
// version 6), which leaves a pushed or released look to a later paint: a menu opened by the click
// would hold that paint back. A skinned button of that class still shows it at once.
TEST_F(SkinButtonTest, PushAndReleaseArePaintedAtOnceWithTheCommonControlsButtonClass) {
    wchar_t folder[MAX_PATH] = L"";
    ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
    const std::wstring manifest = std::wstring(folder) + L"skin-button-common-controls.manifest";
    {
        const char text[] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
            "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" "
            "name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\" "
            "processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
            "</dependentAssembly></dependency></assembly>";
        KernelHandle file(::CreateFileW(manifest.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), text, sizeof text - 1, &written, nullptr));
    }
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.lpSource = manifest.c_str();
    const HANDLE context = ::CreateActCtxW(&request);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(::ActivateActCtx(context, &cookie));
    const RECT r{10, 10, 130, 40};
    auto b = makeButton<CBitmapBtn>(r);
    ::DeactivateActCtx(0, cookie);
    ::ReleaseActCtx(context);
    ::DeleteFileW(manifest.c_str());
    // The button's procedure is the common controls' one.
    HMODULE procedureModule = nullptr;
    ::GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(::GetClassLongPtrW(b->m_hWnd, GCLP_WNDPROC)), &procedureModule);
    ASSERT_EQ(procedureModule, ::GetModuleHandleW(L"comctl32.dll"));

    b->UpdateWindow();
    Pump(20);
    for (const bool pressed : {true, false}) {
        SCOPED_TRACE(pressed ? "pushed" : "released");
        b->SendMessage(BM_SETSTATE, pressed, 0);
        EXPECT_FALSE(::GetUpdateRect(b->m_hWnd, nullptr, FALSE)) << "left for a later paint";
        Pump(20);
        GdiBitmap expected = render(*b, pressed, false);
        GdiBitmap shot =
            CaptureScreen(kParentX + r.left, kParentY + r.top, r.right - r.left, r.bottom - r.top);
        EXPECT_EQ(PixelsOf(shot.get()), PixelsOf(expected.get()));
    }
}

TEST_F(SkinButtonTest, WithoutImagesNothingIsDrawn) {
    CBitmapBtn b;
    ASSERT_TRUE(
        b.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, RECT{10, 10, 40, 30}, &parent, 0));
    b.SetText(L"Text");
    RECT r{0, 0, 30, 20};
    WindowDC screen(nullptr);
    GdiBitmap out = SolidBitmap(30, 20, RGB(1, 2, 3));
    MemoryDC dc(screen.get());
    SelectGuard select(dc.get(), out.get());
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = b.m_hWnd;
    dis.hDC = dc.get();
    dis.rcItem = r;
    b.DrawItem(&dis);
    for (COLORREF px : PixelsOf(out.get())) ASSERT_EQ(px, RGB(1, 2, 3));
}

TEST_F(SkinButtonTest, CreationForcesOwnerDrawAndStateImagesDropBorderAndTabStop) {
    CBitmapBtn b;
    ASSERT_TRUE(b.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | BS_PUSHBUTTON,
                         RECT{10, 10, 40, 30}, &parent, 0));
    EXPECT_EQ(b.GetStyle() & BS_TYPEMASK, DWORD{BS_OWNERDRAW});
    EXPECT_EQ(b.GetStyle() & WS_TABSTOP, 0u);
    b.ModifyStyle(0, WS_TABSTOP);
    b.SetStateImages(screens(), RECT{10, 10, 40, 30});
    EXPECT_EQ(b.GetStyle() & (WS_TABSTOP | WS_BORDER), 0u);
    BITMAP bm{};
    ASSERT_TRUE(::GetObjectW(b.GetImage(StateImages::kDown), sizeof(bm), &bm));
    EXPECT_EQ(bm.bmWidth, 30);
    EXPECT_EQ(bm.bmHeight, 20);
}

TEST_F(SkinButtonTest, HoverMovesFromOneButtonToTheNext) {
    auto a = makeButton<CBitmapBtn>(RECT{20, 20, 120, 60});
    auto b = makeButton<CBitmapBtn>(RECT{140, 20, 240, 60});
    a->m_itemValue = 11;
    b->m_itemValue = 22;
    park();
    moveTo(at(70, 40));
    EXPECT_TRUE(a->IsHover());
    EXPECT_EQ(::GetCapture(), a->m_hWnd);
    moveTo(at(190, 40));  // the first still holds the capture
    moveTo(at(191, 41));
    EXPECT_FALSE(a->IsHover());
    EXPECT_TRUE(b->IsHover());
    ASSERT_EQ(parent.hovers.size(), 3u);
    EXPECT_EQ(parent.hovers[0].on, 1u);
    EXPECT_EQ(parent.hovers[0].item, 11);
    EXPECT_EQ(parent.hovers[1].on, 0u);
    EXPECT_EQ(parent.hovers[1].item, 11);
    EXPECT_EQ(parent.hovers[2].on, 1u);
    EXPECT_EQ(parent.hovers[2].item, 22);
    park();
    EXPECT_FALSE(b->IsHover());
    EXPECT_NE(::GetCapture(), b->m_hWnd);
}

TEST_F(SkinButtonTest, FocusLossAndCaptureTakenOver) {
    auto a = makeButton<CBitmapBtn>(RECT{20, 20, 120, 60});
    auto b = makeButton<CBitmapBtn>(RECT{140, 20, 240, 60});
    a->m_itemValue = 5;
    park();
    moveTo(at(70, 40));
    ASSERT_TRUE(a->IsHover());
    // Another window takes the capture: it keeps it, and the hover flag stays set.
    ::SetCapture(b->m_hWnd);
    Pump(20);
    EXPECT_EQ(::GetCapture(), b->m_hWnd);
    EXPECT_TRUE(a->IsHover());
    ::ReleaseCapture();
    // Losing the focus turns hover off (a later move over the button may turn it on again).
    a->SetFocus();
    parent.Reset();
    b->SetFocus();
    EXPECT_FALSE(a->IsHover());
    Pump(20);
    ASSERT_FALSE(parent.hovers.empty());
    EXPECT_EQ(parent.hovers[0].on, 0u);
    EXPECT_EQ(parent.hovers[0].item, 5);
}

TEST_F(SkinButtonTest, ClickDragOffAndToggleMode) {
    auto b = makeButton<CBitmapBtn>(RECT{20, 20, 120, 60});
    const auto commands = [&] { return parent.CommandsFrom(b->m_hWnd); };
    // Each press starts with the pointer resting on the button (its hover seen).
    const auto pressOnButton = [&] {
        park();
        moveTo(at(70, 40));
        EXPECT_TRUE(PumpUntil([&] { return b->IsHover() != 0; }));
        MouseLeftDown();
        EXPECT_TRUE(PumpUntil([&] { return pushed(*b); }));
    };
    // A click on an ordinary button: one BN_CLICKED.
    pressOnButton();
    MouseLeftUp();
    EXPECT_TRUE(PumpUntil([&] { return commands() >= 1 && !pushed(*b); }));
    EXPECT_EQ(commands(), 1);
    // Press, drag off, release: no click.
    pressOnButton();
    moveTo(at(300, 150));
    MouseLeftUp();
    EXPECT_TRUE(PumpUntil([&] { return !pushed(*b); }));
    EXPECT_EQ(commands(), 0);
    // Toggle mode: a release anywhere after a press flips checked and sends one WM_COMMAND.
    b->SetToggleMode(1);
    pressOnButton();
    moveTo(at(300, 150));
    MouseLeftUp();
    EXPECT_TRUE(PumpUntil([&] { return commands() >= 1; }));
    EXPECT_EQ(commands(), 1);
    EXPECT_EQ(b->GetChecked(), 1);
    pressOnButton();
    MouseLeftUp();
    EXPECT_TRUE(PumpUntil([&] { return commands() >= 1; }));
    EXPECT_EQ(commands(), 1);
    EXPECT_EQ(b->GetChecked(), 0);
}

TEST_F(SkinButtonTest, TwoQuickClicksAreTwoClicks) {
    // A user clicking a skinned push button twice in a row means two clicks, however quickly:
    // the second press arrives as a double click and must still end in BN_CLICKED.
    auto b = makeButton<CBitmapBtn>(RECT{20, 20, 120, 60});
    const auto clicks = [&] { return parent.ClicksFrom(b->m_hWnd); };
    park();
    moveTo(at(70, 40));
    EXPECT_TRUE(PumpUntil([&] { return b->IsHover() != 0; }));
    MouseLeftDown();
    MouseLeftUp();
    EXPECT_TRUE(PumpUntil([&] { return clicks() >= 1 && !pushed(*b); }));
    MouseLeftDown();
    EXPECT_TRUE(PumpUntil([&] { return pushed(*b); }));
    MouseLeftUp();
    EXPECT_TRUE(PumpUntil([&] { return clicks() >= 2 && !pushed(*b); }));
    EXPECT_EQ(clicks(), 2);
}

TEST_F(SkinButtonTest, TooltipHasOneToolWithTheText) {
    auto b = makeButton<CBitmapBtn>(RECT{20, 20, 120, 60});
    b->SetTooltip(nullptr, TRUE);
    EXPECT_EQ(b->Tooltip().m_hWnd, nullptr);
    b->SetTooltip(L"Minimize", TRUE);
    EXPECT_EQ(b->Tooltip().m_hWnd, nullptr) << "made when the mouse first arrives";
    MSG move{b->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5), 0, {0, 0}};
    b->PreTranslateMessage(&move);
    ASSERT_NE(b->Tooltip().m_hWnd, nullptr);
    b->SetTooltip(L"Minimize the window", TRUE);
    HWND tip = b->Tooltip().m_hWnd;
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[80] = L"";
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = b->m_hWnd;
    info.uId = 1;
    info.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, L"Minimize the window");

    auto c = makeButton<CBitmapCBtn>(RECT{140, 20, 160, 34});
    c->SetTooltip(L"DPI colour", TRUE);
    EXPECT_EQ(c->GetTooltipText(), L"DPI colour");
    EXPECT_EQ(c->Tooltip().m_hWnd, nullptr) << "made when the mouse first arrives";
    MSG overSwatch{c->m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 3), 0, {0, 0}};
    c->PreTranslateMessage(&overSwatch);
    ASSERT_NE(c->Tooltip().m_hWnd, nullptr);
    EXPECT_EQ(::SendMessageW(c->Tooltip().m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 1);
    c->PreTranslateMessage(&overSwatch);
    EXPECT_EQ(::SendMessageW(c->Tooltip().m_hWnd, TTM_GETTOOLCOUNT, 0, 0), 1);
    text[0] = L'\0';
    info.hwnd = c->m_hWnd;
    ::SendMessageW(c->Tooltip().m_hWnd, TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, L"DPI colour");
}

}  // namespace
