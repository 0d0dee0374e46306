#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "../skin/SkinTestSupport.h"
#include "ControlsTestSupport.h"
#include "resource.h"
#include "skin/CExMenu.h"
#include "skin/CExMenuPictures.h"
#include "skin/CaptionPainter.h"
#include "skin/MenuHook.h"

namespace {

// The procedure a window has now.
LONG_PTR procedureOf(HWND window) { return ::GetWindowLongPtrW(window, GWLP_WNDPROC); }

// A menu that remembers what it was asked to measure and draw.
class RecordingMenu : public CExMenu {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        CExMenu::MeasureItem(mis);
        measured.push_back(*mis);
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        CExMenu::DrawItem(dis);
        drawn.push_back(dis->itemID);
    }
    const MEASUREITEMSTRUCT* MeasuredFor(UINT itemId) const {
        for (const auto& m : measured)
            if (m.itemID == itemId) return &m;
        return nullptr;
    }
    std::vector<MEASUREITEMSTRUCT> measured;
    std::vector<UINT> drawn;
};

// The window that owns the menus. While a menu runs its own loop, a timer plays the user's part:
// each step waits for what the user would wait for, then acts once.
class MenuOwner : public CWnd {
public:
    using Step = std::function<bool()>;
    bool Create() {
        if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, L"menu owner", WS_POPUP | WS_VISIBLE, 40, 40, 200,
                      100, nullptr, nullptr))
            return false;
        // A menu stays open only for the active window, as the user's window is.
        return XFocus(m_hWnd);
    }
    UINT Track(CMenu& menu, int x, int y, std::vector<Step> script) {
        m_script = std::move(script);
        m_next = 0;
        m_stepStart = 0;
        ::SetTimer(m_hWnd, 1, 40, nullptr);
        const UINT chosen = static_cast<UINT>(
            menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, x, y, m_hWnd));
        ::KillTimer(m_hWnd, 1);
        return chosen;
    }
    size_t StepsDone() const { return m_next; }

protected:
    LRESULT OnTimer(WPARAM, LPARAM) {
        // A step that pumps messages must not run the next step inside itself.
        if (m_inStep) return 0;
        struct Guard {
            bool& flag;
            explicit Guard(bool& f) : flag(f) { flag = true; }
            ~Guard() { flag = false; }
        } guard(m_inStep);
        if (!m_stepStart) m_stepStart = ::GetTickCount();
        if (m_next < m_script.size() && m_script[m_next]()) {
            ++m_next;
            m_stepStart = ::GetTickCount();
        } else if (::GetTickCount() - m_stepStart > 10000) {
            ::EndMenu();  // a step that never happens fails the test instead of hanging it
        }
        return 0;
    }
    DWORD m_stepStart = 0;
    bool m_inStep = false;
    std::vector<Step> m_script;
    size_t m_next = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
ON_MESSAGE(WM_TIMER, OnTimer)
END_MESSAGE_MAP()

BOOL CALLBACK collectMenuWindow(HWND wnd, LPARAM out) {
    wchar_t cls[16] = {};
    ::GetClassNameW(wnd, cls, 16);
    if (lstrcmpW(cls, L"#32768") == 0 && ::IsWindowVisible(wnd))
        reinterpret_cast<std::vector<HWND>*>(out)->push_back(wnd);
    return TRUE;
}

// The visible menu windows of this thread.
std::vector<HWND> menuWindows() {
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), collectMenuWindow,
                        reinterpret_cast<LPARAM>(&found));
    return found;
}

RECT itemRect(HMENU menu, int pos) {
    RECT r{};
    ::GetMenuItemRect(nullptr, menu, static_cast<UINT>(pos), &r);
    return r;
}

bool clickItem(HMENU menu, int pos) {
    const RECT r = itemRect(menu, pos);
    return XClick(r.right - 12, (r.top + r.bottom) / 2);
}

COLORREF screenPixel(int x, int y) {
    GdiBitmap shot = CaptureScreen(x, y, 1, 1);
    return PixelOf(shot.get(), 0, 0);
}

class ExMenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Create()); }
    void TearDown() override { owner.DestroyWindow(); }
    MenuOwner owner;
};

TEST_F(ExMenuTest, MeasuresDrawsAndSizesEachMenuFromItsOwnItems) {
    RecordingMenu top, sub;
    ASSERT_TRUE(top.CreatePopupMenu());
    ASSERT_TRUE(sub.CreatePopupMenu());
    sub.AppendItem(2001, L"Play while held down");  // 20 characters: 160 pixels
    sub.AppendItem(2002, L"Once");
    top.AppendItem(1001, L"Left click");
    top.AppendItem(1002, L"Double click");  // the longest: 12 characters, 96 pixels
    top.AppendItem(CExMenu::kSeparatorId, L"");
    top.AppendItem(1, L"hidden");
    top.AppendItem(1004, L"Macro", sub.m_hMenu);
    EXPECT_EQ(top.GetMenuWidth(), 96);
    EXPECT_EQ(sub.GetMenuWidth(), 160);

    RECT topWindow{}, subWindow{};
    COLORREF selectedBand = 0, plainItem = 0, separator = 0;
    COLORREF frameLeft[4] = {}, frameTop[4] = {}, frameRight[4] = {}, frameBottom[4] = {};
    int hookedWhileOpen = 0;
    bool heldWhileOpen = false;
    LONG_PTR procWhileOpen = 0;
    std::vector<HWND> seen;
    const UINT chosen = owner.Track(
        top, 300, 200,
        {[&] {
             // The menu is up: rest the pointer on "Left click".
             if (menuWindows().size() != 1) return false;
             seen = menuWindows();
             ::GetWindowRect(seen[0], &topWindow);
             hookedWhileOpen = MenuHookWindowCount();
             procWhileOpen = procedureOf(seen[0]);
             heldWhileOpen = MenuHookHolds(seen[0]);
             const RECT r = itemRect(top.m_hMenu, 0);
             return Xdo("mousemove " + std::to_string(r.right - 12) + " " +
                        std::to_string((r.top + r.bottom) / 2));
         },
         [&] {
             // "Left click" is drawn selected: a red band.
             const RECT r = itemRect(top.m_hMenu, 0);
             selectedBand = screenPixel(r.right - 6, r.top + 3);
             if (selectedBand != RGB(255, 0, 0)) return false;
             const RECT r2 = itemRect(top.m_hMenu, 1);
             plainItem = screenPixel(r2.right - 6, r2.top + 3);
             const RECT s = itemRect(top.m_hMenu, 2);
             separator = screenPixel((s.left + s.right) / 2, s.top + (s.bottom - s.top) / 2);
             // The frame, from the window's edge inwards, on each side.
             const int midX = (topWindow.left + topWindow.right) / 2;
             const int midY = (r2.top + r2.bottom) / 2;  // beside a plain item
             for (int i = 0; i < 4; ++i) {
                 frameLeft[i] = screenPixel(topWindow.left + i, midY);
                 frameRight[i] = screenPixel(topWindow.right - 1 - i, midY);
                 frameTop[i] = screenPixel(midX, topWindow.top + i);
                 frameBottom[i] = screenPixel(midX, topWindow.bottom - 1 - i);
             }
             // Open the sub-menu by resting on its item.
             const RECT m = itemRect(top.m_hMenu, 4);
             return Xdo("mousemove " + std::to_string(m.left + 20) + " " +
                        std::to_string((m.top + m.bottom) / 2));
         },
         [&] {
             const auto windows = menuWindows();
             if (windows.size() != 2) return false;
             for (HWND w : windows) {
                 if (w != seen[0]) {
                     ::GetWindowRect(w, &subWindow);
                     seen.push_back(w);
                 }
             }
             return clickItem(sub.m_hMenu, 1);
         }});
    EXPECT_EQ(chosen, 2002u);
    ASSERT_EQ(owner.StepsDone(), 3u);

    // Heights: items 20, separators 5, identifier 1 hidden; every width is the menu's own.
    ASSERT_NE(top.MeasuredFor(1001), nullptr);
    EXPECT_EQ(top.MeasuredFor(1001)->itemHeight, 20u);
    EXPECT_EQ(top.MeasuredFor(1001)->itemWidth, 96u);
    ASSERT_NE(top.MeasuredFor(0), nullptr);
    EXPECT_EQ(top.MeasuredFor(0)->itemHeight, 5u);
    ASSERT_NE(top.MeasuredFor(1), nullptr);
    EXPECT_EQ(top.MeasuredFor(1)->itemHeight, 0u);
    // The pop-up item is measured by the menu that holds it, under its sub-menu's handle.
    const UINT popupId = CMenuItemList::ItemIdOfSubMenu(reinterpret_cast<uintptr_t>(sub.m_hMenu));
    ASSERT_NE(top.MeasuredFor(popupId), nullptr);
    EXPECT_EQ(top.MeasuredFor(popupId)->itemHeight, 20u);
    // The sub-menu's items reached the sub-menu, with its own width.
    EXPECT_EQ(top.MeasuredFor(2001), nullptr);
    ASSERT_NE(sub.MeasuredFor(2001), nullptr);
    EXPECT_EQ(sub.MeasuredFor(2001)->itemWidth, 160u);
    EXPECT_EQ(sub.MeasuredFor(2002)->itemHeight, 20u);
    EXPECT_EQ((subWindow.right - subWindow.left) - (topWindow.right - topWindow.left), 160 - 96);

    // What was drawn: the red band, black items, the red separator line.
    EXPECT_EQ(selectedBand, RGB(255, 0, 0));
    EXPECT_EQ(plainItem, RGB(0, 0, 0));
    EXPECT_EQ(separator, RGB(255, 0, 0));
    // The three-pixel frame on every side (also where the platform paints its own border inside
    // the menu's client area); beside the plain item, its black background follows.
    const COLORREF frame[4] = {RGB(255, 0, 0), RGB(30, 30, 30), RGB(30, 30, 30), RGB(0, 0, 0)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frameLeft[i], frame[i]);
        EXPECT_EQ(frameRight[i], frame[i]);
        if (i < 3) {
            EXPECT_EQ(frameTop[i], frame[i]);
            EXPECT_EQ(frameBottom[i], frame[i]);
        }
    }
    EXPECT_NE(std::find(sub.drawn.begin(), sub.drawn.end(), 2001u), sub.drawn.end());
    EXPECT_NE(std::find(top.drawn.begin(), top.drawn.end(), popupId), top.drawn.end());

    // The menu windows were taken over while open and given back when closed.
    EXPECT_EQ(hookedWhileOpen, 1);
    EXPECT_TRUE(heldWhileOpen);
    PumpUntil([] { return MenuHookWindowCount() == 0; }, 3000);
    EXPECT_EQ(MenuHookWindowCount(), 0);
    for (HWND w : seen) {
        EXPECT_FALSE(MenuHookHolds(w));
        EXPECT_FALSE(::IsWindow(w) && procedureOf(w) == procWhileOpen) << "its own procedure back";
    }
}

TEST_F(ExMenuTest, OpeningAndClosingTwiceGivesTheMenuWindowItsOwnProcedureBack) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        CExMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendItem(1001, L"Left click");
        menu.AppendItem(1002, L"Right click");
        HWND menuWnd = nullptr;
        bool heldWhileOpen = false;
        LONG_PTR procWhileOpen = 0;
        const UINT chosen = owner.Track(menu, 320, 240, {[&] {
                                            const auto windows = menuWindows();
                                            if (windows.size() != 1) return false;
                                            menuWnd = windows[0];
                                            heldWhileOpen = MenuHookHolds(menuWnd);
                                            procWhileOpen = procedureOf(menuWnd);
                                            return clickItem(menu.m_hMenu, 1);
                                        }});
        EXPECT_EQ(chosen, 1002u);
        EXPECT_TRUE(heldWhileOpen);
        EXPECT_TRUE(PumpUntil([] { return MenuHookWindowCount() == 0; }, 3000));
        EXPECT_FALSE(::IsWindow(menuWnd) && procedureOf(menuWnd) == procWhileOpen);
    }
}

TEST_F(ExMenuTest, EveryMenuWindowGivesTheSameKeptIconWhichGoesWithTheHook) {
    ASSERT_GT(GdiObjectCount(), 0) << "the GDI handle table could not be read";
    std::vector<HICON> icons;
    auto openOnce = [&] {
        CExMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendItem(1001, L"Left click");
        const UINT chosen = owner.Track(menu, 320, 240, {[&] {
                                            const auto windows = menuWindows();
                                            if (windows.size() != 1) return false;
                                            icons.push_back(reinterpret_cast<HICON>(::SendMessageW(
                                                windows[0], WM_GETICON, ICON_BIG, 0)));
                                            return clickItem(menu.m_hMenu, 0);
                                        }});
        EXPECT_EQ(chosen, 1001u);
    };
    openOnce();
    openOnce();
    const int before = GdiObjectCount();
    for (int i = 0; i < 10; ++i) openOnce();
    EXPECT_EQ(GdiObjectCount(), before) << "one icon for every menu window";
    ASSERT_EQ(icons.size(), 12u);
    ASSERT_NE(icons[0], nullptr);
    for (HICON icon : icons) EXPECT_EQ(icon, icons[0]);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icons[0], &info));
    BITMAP bm{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 1);
    if (info.hbmColor) ::DeleteObject(info.hbmColor);
    if (info.hbmMask) ::DeleteObject(info.hbmMask);

    // The hook removed, its icon is freed; installed again, a new one is made when asked for.
    RemoveMenuHook();
    EXPECT_FALSE(::GetIconInfo(icons[0], &info));
    InstallMenuHook();
    icons.clear();
    openOnce();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_NE(icons[0], nullptr);
}

TEST_F(ExMenuTest, FrameDrawnIntoAPrintedMenuAndNoGdiObjectLeakedOverRepaints) {
    ASSERT_GT(GdiObjectCount(), 0) << "the GDI handle table could not be read";
    CExMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendItem(1001, L"Left click");
    menu.AppendItem(1002, L"Right click");
    int before = -1, after = -1;
    COLORREF outer = 0, inner = 0;
    const UINT chosen =
        owner.Track(menu, 320, 240, {[&] {
                        const auto windows = menuWindows();
                        if (windows.size() != 1) return false;
                        HWND menuWnd = windows[0];
                        RECT r;
                        ::GetWindowRect(menuWnd, &r);
                        WindowDC screen(nullptr);
                        MemoryDC dc(screen.get());
                        GdiBitmap target(::CreateCompatibleBitmap(screen.get(), r.right - r.left,
                                                                  r.bottom - r.top));
                        SelectGuard select(dc.get(), target.get());
                        // The first frame painted, then 200 more.
                        ::SendMessageW(menuWnd, WM_PRINT, reinterpret_cast<WPARAM>(dc.get()),
                                       PRF_NONCLIENT | PRF_CLIENT);
                        outer = ::GetPixel(dc.get(), 0, 0);
                        inner = ::GetPixel(dc.get(), 1, 1);
                        before = GdiObjectCount();
                        for (int i = 0; i < 100; ++i) {
                            ::SendMessageW(menuWnd, WM_NCPAINT, 1, 0);
                            ::SendMessageW(menuWnd, WM_PRINT, reinterpret_cast<WPARAM>(dc.get()),
                                           PRF_NONCLIENT);
                        }
                        after = GdiObjectCount();
                        return clickItem(menu.m_hMenu, 0);
                    }});
    EXPECT_EQ(chosen, 1001u);
    // A red outer line, then dark grey.
    EXPECT_EQ(outer, RGB(255, 0, 0));
    EXPECT_EQ(inner, RGB(30, 30, 30));
    EXPECT_EQ(after, before);
}

// --- Kept item pictures -------------------------------------------------------------------------

constexpr int kItemWidth = 150;
constexpr int kItemHeight = 20;

// An off-screen surface of one menu item, as the menu's own context would be.
struct ItemSurface {
    WindowDC screen{nullptr};
    MemoryDC dc{screen.get()};
    GdiBitmap bitmap{::CreateCompatibleBitmap(screen.get(), kItemWidth, kItemHeight)};
    SelectGuard select{dc.get(), bitmap.get()};

    // The pixels, read with the bitmap taken out of the context for a moment.
    std::vector<COLORREF> Pixels() {
        GdiBitmap stand(SolidBitmap(1, 1, 0));
        SelectGuard out(dc.get(), stand.get());
        return PixelsOf(bitmap.get());
    }
};

// Has `menu` draw the item with this identifier into the surface, as the platform asks it to.
std::vector<COLORREF> drawItem(CExMenu& menu, UINT itemId, bool selected) {
    ItemSurface surface;
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_MENU;
    dis.itemID = itemId;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = selected ? ODS_SELECTED : 0;
    dis.hwndItem = reinterpret_cast<HWND>(menu.m_hMenu);
    dis.hDC = surface.dc.get();
    dis.rcItem = RECT{0, 0, kItemWidth, kItemHeight};
    menu.DrawItem(&dis);
    return surface.Pixels();
}

// The item as it is meant to look: its background, its text drawn as every skinned caption is,
// and the submenu mark where it opens one.
std::vector<COLORREF> expectedItem(const std::wstring& text, bool selected, bool opensSubMenu,
                                   COLORREF back, COLORREF textColour) {
    ItemSurface surface;
    Caption caption;
    caption.text = &text;
    caption.width = kItemWidth;
    caption.height = kItemHeight;
    caption.size = 12;
    caption.colour = selected ? RGB(0, 0, 0) : textColour;
    caption.hAlign = 0;
    caption.oneLine = true;
    PaintCaptionedAt(surface.dc.get(), 0, 0, kItemWidth, kItemHeight, back, caption);
    if (opensSubMenu) {
        HICON mark = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SUBMENU));
        if (mark) ::DrawIcon(surface.dc.get(), kItemWidth - 19, -5, mark);
    }
    return surface.Pixels();
}

class ExMenuPicturesTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseMenuPictures(); }
    void TearDown() override { ReleaseMenuPictures(); }
};

TEST_F(ExMenuPicturesTest, ItemsLookTheSameDrawnOrCopiedAndNeverShowAnotherMenusText) {
    struct Case {
        const wchar_t* first;
        const wchar_t* second;  // the same place in a menu built afterwards
        bool selected;
        bool opensSubMenu;
    };
    const Case cases[] = {
        {L"Left click", L"Right click", false, false},
        {L"Left click", L"Right click", true, false},
        {L"Macro", L"Multimedia", false, true},
        {L"Macro", L"Multimedia", true, true},
        {L"A text much too long for the width of this menu item", L"Short", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " selected " << c.selected);
        const UINT id = 1001;
        std::vector<COLORREF> shown[2];
        for (int round = 0; round < 2; ++round) {
            const wchar_t* text = round == 0 ? c.first : c.second;
            CExMenu menu;
            ASSERT_TRUE(menu.CreatePopupMenu());
            // A submenu of its own, destroyed with the menu that holds it.
            const HMENU sub = c.opensSubMenu ? ::CreatePopupMenu() : nullptr;
            menu.AppendItem(1000, L"Above");
            menu.AppendItem(id, text, sub);
            menu.SetMenuWidth(kItemWidth);
            const UINT itemId =
                sub ? CMenuItemList::ItemIdOfSubMenu(reinterpret_cast<uintptr_t>(sub)) : id;
            const auto expected =
                expectedItem(text, c.selected, c.opensSubMenu,
                             c.selected ? RGB(255, 0, 0) : RGB(0, 0, 0), RGB(255, 255, 255));
            const auto drawn = drawItem(menu, itemId, c.selected);
            const auto copied = drawItem(menu, itemId, c.selected);
            EXPECT_TRUE(drawn == expected) << "round " << round << ": first drawing differs";
            EXPECT_TRUE(copied == expected) << "round " << round << ": copy differs";
            shown[round] = copied;
        }
        EXPECT_FALSE(shown[0] == shown[1]) << "the second menu showed the first one's item";
    }
}

TEST_F(ExMenuPicturesTest, ColoursChangedAfterDrawingAreShown) {
    CExMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendItem(1001, L"Left click");
    menu.SetMenuWidth(kItemWidth);
    const auto red = drawItem(menu, 1001, true);
    EXPECT_EQ(red[kItemWidth - 2], RGB(255, 0, 0));
    menu.m_selectedBack = RGB(0, 128, 0);
    menu.m_normalBack = RGB(20, 20, 20);
    const auto green = drawItem(menu, 1001, true);
    EXPECT_EQ(green[kItemWidth - 2], RGB(0, 128, 0));
    EXPECT_TRUE(green ==
                expectedItem(L"Left click", true, false, RGB(0, 128, 0), RGB(255, 255, 255)));
    const auto plain = drawItem(menu, 1001, false);
    EXPECT_EQ(plain[kItemWidth - 2], RGB(20, 20, 20));
}

TEST_F(ExMenuPicturesTest, ManyDifferentMenusKeepABoundedNumberOfGdiObjects) {
    ASSERT_GT(GdiObjectCount(), 0) << "the GDI handle table could not be read";
    // Menus of 60 looks, opened again and again: the kept pictures stay bounded and what one
    // menu kept is freed when it is pushed out.
    auto openMenus = [](int from, int count) {
        for (int i = from; i < from + count; ++i) {
            CExMenu menu;
            if (!menu.CreatePopupMenu()) return;
            const std::wstring text = L"Function " + std::to_wstring(i % 60);
            menu.AppendItem(1001, text.c_str());
            menu.AppendItem(1002, L"Second");
            menu.SetMenuWidth(kItemWidth);
            drawItem(menu, 1001, false);
            drawItem(menu, 1001, true);
            drawItem(menu, 1002, false);
        }
    };
    const int empty = GdiObjectCount();
    openMenus(0, 60);  // every look once: as many sheets as are kept
    const size_t kept = MenuPictureSheetCount();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, 60u);
    const int full = GdiObjectCount();
    openMenus(60, 300);
    EXPECT_EQ(MenuPictureSheetCount(), kept);
    EXPECT_EQ(GdiObjectCount(), full);
    ReleaseMenuPictures();
    EXPECT_EQ(MenuPictureSheetCount(), 0u);
    EXPECT_EQ(GdiObjectCount(), empty);
}

TEST(MenuHookTest, AMenuWindowHiddenButAliveIsTakenOverAgainWhenSized) {
    CMenu content;
    ASSERT_TRUE(content.CreatePopupMenu());
    content.AppendMenu(MF_STRING, 1001, L"Left click");
    // A menu window the program did not ask for through a menu call: taken over as it is made.
    HWND w = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"#32768", L"", WS_POPUP, 100, 100, 120, 40,
                               nullptr, nullptr, ::GetModuleHandleW(nullptr), content.m_hMenu);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(MenuHookWindowCount(), 1);
    EXPECT_TRUE(MenuHookHolds(w));
    const LONG_PTR framed = procedureOf(w);
    EXPECT_FALSE(MenuHookWatchesSizing());

    // Hidden: given back, and watched while it lives.
    ::ShowWindow(w, SW_SHOWNA);
    ::ShowWindow(w, SW_HIDE);
    EXPECT_EQ(MenuHookWindowCount(), 0);
    EXPECT_FALSE(MenuHookHolds(w));
    EXPECT_NE(procedureOf(w), framed) << "its own procedure back";
    EXPECT_TRUE(MenuHookWatchesSizing());

    // Sized for showing again: taken over again, and no longer watched.
    ::SendMessageW(w, 0x1E2, 0, 0);
    EXPECT_EQ(MenuHookWindowCount(), 1);
    EXPECT_TRUE(MenuHookHolds(w));
    EXPECT_EQ(procedureOf(w), framed);
    EXPECT_FALSE(MenuHookWatchesSizing());

    // Hidden again and destroyed: nothing is left behind and nothing watches any more.
    ::ShowWindow(w, SW_SHOWNA);
    ::ShowWindow(w, SW_HIDE);
    EXPECT_TRUE(MenuHookWatchesSizing());
    ::DestroyWindow(w);
    EXPECT_EQ(MenuHookWindowCount(), 0);
    EXPECT_FALSE(MenuHookWatchesSizing());
}

}  // namespace
