// A tab click: one page shown in place of the other. The controls that can draw themselves from
// what they keep are drawn through the page's context at once; the others take a paint. What the
// user then sees must be exactly what a full repaint of the page shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "framework/CEdit.h"
#include "skin/CBitmapBtn.h"
#include "skin/CRgnButton.h"
#include "skin/CSkinPage.h"
#include "skin/CSpinWnd.h"
#include "skin/CTextLabel.h"
#include "skin/PageSwitch.h"

namespace {

const int kW = 240, kH = 150;
// The two pages' screens: each pixel tells the page, the place and the state it was cut from.
COLORREF pagePixel(int page, int x, int y, int state) {
    return RGB(x, y, 20 + 40 * state + 100 * page);
}

void writeSkins() {
    const std::wstring folder = TestFolder();
    const wchar_t* states[4] = {L"normal", L"over", L"down", L"disable"};
    std::string ini;
    for (int page = 0; page < 2; ++page) {
        ini += page == 0 ? "[SCREEN]\r\n" : "[SCREEN2]\r\n";
        for (int s = 0; s < 4; ++s) {
            const std::wstring name = L"ps" + std::to_wstring(page) + L"_" + states[s] + L".bmp";
            WriteBmp24(folder + name, kW, kH,
                       [page, s](int x, int y) { return pagePixel(page, x, y, s); });
            const char* keys[4] = {"Normal", "Over", "Down", "Disable"};
            ini += std::string(keys[s]) + "=" + std::string(name.begin(), name.end()) + "\r\n";
        }
    }
    // A region button shaped like a step: the top-right quarter is outside it.
    WriteBmp24(folder + L"ps_region_mask.bmp", 60, 30,
               [](int x, int y) { return x >= 30 && y < 15 ? RGB(255, 255, 255) : RGB(0, 0, 0); });
    ini +=
        "[BUTTONPOS]\r\n1=hovered, 10, 10, 60, 30, Hovered\r\n2=checked, 80, 10, 60, 30, "
        "Checked\r\n3=disabled, 150, 10, 60, 30, Disabled\r\n4=region, 10, 50, 60, 30, region\r\n"
        "5=label, 80, 50, 100, 20, label\r\n6=spin, 190, 50, 40, 60, spin\r\n";
    FILE* f = _wfopen((folder + L"page_switch_test.ini").c_str(), L"wb");
    std::fputs(ini.c_str(), f);
    std::fclose(f);
}

const UINT kHoveredId = 1301, kCheckedId = 1302, kDisabledId = 1303, kRegionId = 1304,
           kLabelId = 1305, kSpinId = 1306, kEditId = 1307;

// A page with a control of each kind in the looks a user meets: hovered, checked, disabled,
// shaped, a text, a spin box (an edit inside a drawn frame) and a plain edit.
class SwitchedPage : public CSkinPage {
public:
    explicit SwitchedPage(const wchar_t* screenSection)
        : CSkinPage(L"page_switch_test.ini", screenSection) {
        KeepPaintedPicture();
    }
    CBitmapBtn hovered, checked, disabled;
    CRgnButton region;
    CTextLabel label;
    CSpinWnd spin;
    CEdit edit;
    // A child of the shaped button, reaching into the part cut out of it.
    CTextLabel inShape;

protected:
    void OnCreateControls() override {
        AddBitmapButton(hovered, L"1", kHoveredId, 0);
        hovered.SetText(L"Hover");
        hovered.SetHover(1);
        AddBitmapButton(checked, L"2", kCheckedId, 0);
        checked.SetText(L"On");
        checked.SetToggleMode(1);
        checked.SetChecked(1);
        AddBitmapButton(disabled, L"3", kDisabledId, 0);
        disabled.SetText(L"Off");
        disabled.EnableWindow(FALSE);
        AddRegionButton(region, L"4", L"ps_region_mask.bmp", 0, kRegionId);
        region.SetCaption(L"Shape");
        AddLabel(label, L"5", kLabelId);
        label.SetLabelText(L"800 DPI", 0);
        const RECT spinRect = PosRect(L"6");
        if (spin.Create(spinRect, this, static_cast<int>(kSpinId))) {
            spin.SetStateImages(Screens(), spinRect);
            spin.SetRange(0, 99);
            spin.SetValue(42);
        }
        edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, RECT{10, 100, 150, 122}, this,
                    kEditId);
        edit.SetWindowText(L"macro name");
        if (inShape.Create(RECT{20, 5, 60, 25}, &region, 0)) inShape.SetLabelText(L"8", 0);
    }
};

// The windows a WM_PAINT reached while it watched (this thread's).
class PaintWatch {
public:
    PaintWatch() {
        s_painted.clear();
        m_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, Record, nullptr, ::GetCurrentThreadId());
    }
    ~PaintWatch() { ::UnhookWindowsHookEx(m_hook); }
    PaintWatch(const PaintWatch&) = delete;
    PaintWatch& operator=(const PaintWatch&) = delete;
    // The class names of the windows painted, one per paint.
    static std::vector<std::wstring> Painted() {
        std::vector<std::wstring> names;
        for (HWND window : s_painted) {
            wchar_t name[64] = L"";
            ::GetClassNameW(window, name, 64);
            names.push_back(name);
        }
        return names;
    }

private:
    static LRESULT CALLBACK Record(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_PAINT) s_painted.push_back(call->hwnd);
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static std::vector<HWND> s_painted;
    HHOOK m_hook;
};
std::vector<HWND> PaintWatch::s_painted;

class PageSwitchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        writeSkins();
        // The pointer rests away from the pages: their hover looks are set by the test.
        MouseMoveTo(1200, 1000);
    }
    void SetUp() override {
        context.skinsFolder = TestFolder();
        ASSERT_TRUE(parent.Create(kParentX, kParentY, kW + 2 * kInset, kH + 2 * kInset));
        for (SwitchedPage* page : {&first, &second}) {
            ASSERT_TRUE(page->CreatePage(&parent, context));
            page->MoveWindow(kInset, kInset, kW, kH);
        }
        first.ShowWindow(SW_SHOW);
        parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        Pump(50);
        // Each page painted once the usual way, so that it keeps its picture.
        SwitchPage(first.m_hWnd, second.m_hWnd);
        SwitchPage(second.m_hWnd, first.m_hWnd);
        Pump(30);
    }
    void TearDown() override {
        first.DestroyWindow();
        second.DestroyWindow();
        parent.DestroyWindow();
    }

    // What the screen shows of the page area.
    std::vector<COLORREF> shown() {
        Pump(30);
        GdiBitmap capture = CaptureScreen(kParentX + kInset, kParentY + kInset, kW, kH);
        return PixelsOf(capture.get());
    }
    // The same area after the shown page and all its controls painted again the usual way.
    std::vector<COLORREF> repainted(SwitchedPage& page) {
        page.RedrawWindow(nullptr, nullptr,
                          RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        return shown();
    }
    // The windows of the page, the page included, that still have something to paint.
    static std::vector<HWND> leftToPaint(SwitchedPage& page) {
        std::vector<HWND> left;
        if (::GetUpdateRect(page.m_hWnd, nullptr, FALSE)) left.push_back(page.m_hWnd);
        ::EnumChildWindows(
            page.m_hWnd,
            [](HWND child, LPARAM out) {
                if (::GetUpdateRect(child, nullptr, FALSE))
                    reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&left));
        return left;
    }
    // Compares two captures pixel by pixel and names the first difference.
    static void expectSame(const std::vector<COLORREF>& switched,
                           const std::vector<COLORREF>& full) {
        ASSERT_EQ(switched.size(), full.size());
        ASSERT_EQ(switched.size(), static_cast<size_t>(kW * kH));
        for (size_t i = 0; i < switched.size(); ++i)
            ASSERT_EQ(switched[i], full[i])
                << "at (" << i % kW << ", " << i / kW << ") of the page";
    }

    static constexpr int kParentX = 300, kParentY = 380, kInset = 10;
    SkinContext context;
    TestParent parent;
    SwitchedPage first{L"SCREEN"};
    SwitchedPage second{L"SCREEN2"};
};

// Both ways: the page shown is painted before the switch returns, only the controls that cannot
// draw themselves take a paint, nothing of the page is left to paint,
// and the screen shows exactly what a full repaint of it shows (hovered, checked and disabled
// buttons, a shaped button, a text, a spin box, an edit, a child inside a shaped window);
// nothing of the other page stays.
TEST_F(PageSwitchTest, ASwitchedPageShowsWhatAFullRepaintShows) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (SwitchedPage* page : {&second, &first}) {
            SwitchedPage& other = page == &first ? second : first;
            std::vector<std::wstring> painted;
            {
                PaintWatch watch;
                SwitchPage(other.m_hWnd, page->m_hWnd);
                painted = PaintWatch::Painted();
            }
            // Only the edit takes a paint of its own (the spin box's edit has no area here).
            EXPECT_EQ(painted, std::vector<std::wstring>{L"Edit"});
            EXPECT_TRUE(page->IsWindowVisible());
            EXPECT_FALSE(other.IsWindowVisible());
            EXPECT_TRUE(leftToPaint(*page).empty()) << leftToPaint(*page).size() << " windows";
            EXPECT_FALSE(::GetUpdateRect(parent.m_hWnd, nullptr, FALSE));
            const std::vector<COLORREF> switched = shown();
            // The page's own colours where no control is (the other page's differ).
            const int x = 120, y = 135;
            EXPECT_EQ(switched[static_cast<size_t>(y * kW + x)],
                      pagePixel(page == &first ? 0 : 1, x, y, 0));
            expectSame(switched, repainted(*page));
        }
    }
}

// What changes while a page is hidden (a profile chosen on the other page, a setting applied)
// shows when the page comes back, as a full repaint would show it.
TEST_F(PageSwitchTest, AControlChangedWhileItsPageWasHiddenShowsItsNewLook) {
    SwitchPage(first.m_hWnd, second.m_hWnd);
    const std::vector<COLORREF> before = shown();
    SwitchPage(second.m_hWnd, first.m_hWnd);
    second.label.SetLabelText(L"1600 DPI", 0);
    second.hovered.SetText(L"Changed");
    second.checked.SetChecked(0);
    second.disabled.EnableWindow(TRUE);
    second.spin.SetValue(7);
    second.edit.SetWindowText(L"another");
    SwitchPage(first.m_hWnd, second.m_hWnd);
    EXPECT_TRUE(leftToPaint(second).empty());
    const std::vector<COLORREF> after = shown();
    EXPECT_NE(before, after);
    // Each changed control looks different from before.
    for (CWnd* control : std::vector<CWnd*>{&second.label, &second.hovered, &second.checked,
                                            &second.disabled, &second.edit}) {
        RECT r;
        control->GetWindowRect(&r);
        ::MapWindowPoints(HWND_DESKTOP, second.m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        bool differs = false;
        for (int y = r.top; y < r.bottom && !differs; ++y)
            for (int x = r.left; x < r.right && !differs; ++x)
                differs = before[static_cast<size_t>(y * kW + x)] !=
                          after[static_cast<size_t>(y * kW + x)];
        EXPECT_TRUE(differs) << "control " << control->GetDlgCtrlID() << " looks as before";
    }
    expectSame(after, repainted(second));
}

// The windows of a page are known from its earlier switches: a control made on the hidden page
// since then is drawn at its place, and one destroyed leaves the page as a full repaint shows it.
TEST_F(PageSwitchTest, AControlMadeOrDestroyedWhileItsPageWasHiddenIsDrawnOrGone) {
    SwitchPage(first.m_hWnd, second.m_hWnd);
    SwitchPage(second.m_hWnd, first.m_hWnd);
    CTextLabel made;
    ASSERT_TRUE(made.Create(RECT{160, 112, 230, 140}, &second, 1390));
    made.SetLabelText(L"New", 0);
    made.ShowWindow(SW_SHOW);
    second.checked.DestroyWindow();
    SwitchPage(first.m_hWnd, second.m_hWnd);
    EXPECT_TRUE(leftToPaint(second).empty());
    const std::vector<COLORREF> after = shown();
    expectSame(after, repainted(second));
    // The new label shows its own look, not the page under it.
    const COLORREF under = pagePixel(1, 195, 126, 0);
    EXPECT_NE(after[static_cast<size_t>(126 * kW + 195)], under);
    made.DestroyWindow();
}

}  // namespace

namespace {

// A switch moves a keyboard focus inside the hidden page to the window the pages sit in, so that
// keys typed next reach no hidden control (hiding a page alone would leave the focus in its edit);
// a focus elsewhere stays where it is.
TEST_F(PageSwitchTest, ASwitchTakesTheKeyboardFocusOutOfTheHiddenPageOnly) {
    ::SetForegroundWindow(parent.m_hWnd);
    first.edit.SetFocus();
    Pump(30);
    ASSERT_EQ(::GetFocus(), first.edit.m_hWnd);
    SwitchPage(first.m_hWnd, second.m_hWnd);
    EXPECT_EQ(::GetFocus(), parent.m_hWnd);
    second.edit.SetFocus();
    ASSERT_EQ(::GetFocus(), second.edit.m_hWnd);
    SwitchPage(second.m_hWnd, first.m_hWnd);
    EXPECT_EQ(::GetFocus(), parent.m_hWnd);
    // A focus outside both pages is left alone.
    parent.SetFocus();
    SwitchPage(first.m_hWnd, second.m_hWnd);
    EXPECT_EQ(::GetFocus(), parent.m_hWnd);
}

}  // namespace
