// Message tables, reflection and subclassing of the window framework, driven by real messages.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/CButton.h"
#include "framework/CEdit.h"
#include "framework/CListBox.h"
#include "framework/CMenu.h"
#include "framework/CWnd.h"

namespace {

// A private message at WM_USER plus 77, handled only by the tables below.
const UINT kPrivate = WM_USER + 77;
// The id is registered during static initialisation. The same name always yields the same id, and
// the test checks that it is not zero.
UINT g_registered = ::RegisterWindowMessageW(L"FrameworkTest_Registered");

// Each counter or log records one table entry's handler, so a test can see which entry a message
// reached.
class TableWnd : public CWnd {
public:
    std::vector<UINT> rangeIds;
    int commandCount = 0;
    int privateCount = 0;
    int registeredCount = 0;
    int createCount = 0;
    LPARAM lastParam = 0;

protected:
    LRESULT OnCreate(WPARAM, LPARAM) {
        ++createCount;
        return 0;
    }
    LRESULT OnPrivate(WPARAM, LPARAM l) {
        ++privateCount;
        lastParam = l;
        // The distinct return value 1234 shows that SendMessage returned this handler's result.
        return 1234;
    }
    LRESULT OnRegistered(WPARAM w, LPARAM) {
        ++registeredCount;
        // Doubles wParam, so sending 21 returns 42.
        return static_cast<LRESULT>(w) * 2;
    }
    void OnCommand42() { ++commandCount; }
    void OnRange(UINT id) { rangeIds.push_back(id); }
    DECLARE_MESSAGE_MAP()
};

// The command range is inclusive: ids 100 to 104 reach OnRange, while 99 and 105 do not.
BEGIN_MESSAGE_MAP(TableWnd, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(kPrivate, OnPrivate)
ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
ON_COMMAND(42, OnCommand42)
ON_COMMAND_RANGE(100, 104, OnRange)
END_MESSAGE_MAP()

// A derived class's table is searched before its base's.
class DerivedWnd : public TableWnd {
public:
    int overridden = 0;

protected:
    // Returns 5 instead of 1234, and the base handler's counter stays at 0.
    LRESULT OnPrivateDerived(WPARAM, LPARAM) {
        ++overridden;
        return 5;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, TableWnd)
ON_MESSAGE(kPrivate, OnPrivateDerived)
END_MESSAGE_MAP()

// A class whose own table is empty: everything goes to its base's table.
class EmptyTableWnd : public TableWnd {
protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(EmptyTableWnd, TableWnd)
END_MESSAGE_MAP()

void pump() {
    MSG msg;
    // Drains every queued message without waiting, translating and dispatching each one. Posted
    // messages and paints are therefore handled before the next check.
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// Creates a top-level window of 300 by 200 at (10,10) with no WS_VISIBLE. Tests that need painting
// call ShowWindow themselves.
bool createTop(CWnd& w) {
    return w.CreateEx(0, nullptr, L"framework test", WS_OVERLAPPEDWINDOW, 10, 10, 300, 200, nullptr,
                      nullptr);
}

TEST(MessageTable, AnEmptyTableDefersToTheBase) {
    EmptyTableWnd w;
    ASSERT_TRUE(createTop(w));
    // With an empty own table, WM_CREATE and kPrivate still reach TableWnd's handlers during
    // creation and afterwards.
    EXPECT_EQ(w.createCount, 1);
    EXPECT_EQ(w.SendMessage(kPrivate, 0, 3), 1234);
    w.DestroyWindow();
}

TEST(MessageTable, EntriesRangesAndRegisteredMessagesReachTheirHandlers) {
    TableWnd w;
    ASSERT_TRUE(createTop(w));
    EXPECT_EQ(w.createCount, 1) << "WM_CREATE must reach the table during creation";
    // While the window lives, its handle maps back to this object.
    EXPECT_EQ(CWnd::FromHandle(w.m_hWnd), &w);

    EXPECT_EQ(w.SendMessage(kPrivate, 0, 99), 1234);
    EXPECT_EQ(w.lastParam, 99);
    // A posted message arrives only once the queue is pumped. This is the second kPrivate, so the
    // count becomes 2.
    w.PostMessage(kPrivate, 0, 7);
    pump();
    EXPECT_EQ(w.privateCount, 2);

    ASSERT_NE(g_registered, 0u);
    EXPECT_EQ(w.SendMessage(g_registered, 21, 0), 42);
    EXPECT_EQ(w.registeredCount, 1);

    // The id 42 is in the low word and notification code 0 is in the high word, as a menu or
    // accelerator command would carry.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(42, 0), 0);
    EXPECT_EQ(w.commandCount, 1);
    for (UINT id : {99u, 100u, 102u, 104u, 105u}) w.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    EXPECT_EQ(w.rangeIds, (std::vector<UINT>{100, 102, 104}));

    // Unhandled messages get default processing.
    w.SetWindowText(L"title");
    // SetWindowText was not in the table, so the default window procedure stored the title and
    // returns it here.
    EXPECT_EQ(w.GetWindowText(), L"title");
    HWND h = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_EQ(w.m_hWnd, nullptr);
    // After destruction the object's handle is cleared and the old handle no longer maps to any
    // object.
    EXPECT_EQ(CWnd::FromHandle(h), nullptr);
}

// The typed entries the skinned controls report through: horizontal scroll and notifications.
class TypedWnd : public CWnd {
public:
    std::vector<UINT> scrollCodes, scrollPositions;
    std::vector<HWND> scrollBars;
    std::vector<UINT_PTR> notifiedIds;
    UINT lastCode = 0;

protected:
    // The typed entry splits the message: the scroll code comes from the low word of wParam, the
    // position from the high word, and the bar handle from lParam.
    void OnHScroll(UINT code, UINT pos, HWND bar) {
        scrollCodes.push_back(code);
        scrollPositions.push_back(pos);
        scrollBars.push_back(bar);
    }
    // The value written through `result` becomes the return value of SendMessage, which is checked
    // as 17.
    void OnClicked(NMHDR* header, LRESULT* result) {
        notifiedIds.push_back(header->idFrom);
        lastCode = header->code;
        *result = 17;
    }
    DECLARE_MESSAGE_MAP()
};

// ON_NOTIFY needs both the code and the id to match. ON_NOTIFY_RANGE accepts ids 20 to 22
// inclusive for NM_RCLICK.
BEGIN_MESSAGE_MAP(TypedWnd, CWnd)
ON_WM_HSCROLL(OnHScroll)
ON_NOTIFY(NM_CLICK, 7, OnClicked)
ON_NOTIFY_RANGE(NM_RCLICK, 20, 22, OnClicked)
END_MESSAGE_MAP()

TEST(MessageTable, HorizontalScrollAndNotificationsReachTypedHandlers) {
    TypedWnd w;
    ASSERT_TRUE(createTop(w));
    HWND bar =
        reinterpret_cast<HWND>(static_cast<UINT_PTR>(0x1234));  // not a window: no reflection
    w.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, 75), reinterpret_cast<LPARAM>(bar));
    // An lParam of 0 reaches the handler as a null bar.
    w.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    EXPECT_EQ(w.scrollCodes, (std::vector<UINT>{SB_THUMBTRACK, SB_ENDSCROLL}));
    EXPECT_EQ(w.scrollPositions, (std::vector<UINT>{75, 0}));
    EXPECT_EQ(w.scrollBars, (std::vector<HWND>{bar, nullptr}));

    struct Case {
        UINT code;
        UINT_PTR id;
        bool handled;
    } cases[] = {{NM_CLICK, 7, true},   {NM_CLICK, 8, false},  {NM_RCLICK, 7, false},
                 {NM_RCLICK, 20, true}, {NM_RCLICK, 22, true}, {NM_RCLICK, 23, false}};
    for (const Case& c : cases) {
        // Fills hwndFrom, idFrom and code in that order. The same id is also sent in wParam.
        NMHDR header{nullptr, c.id, c.code};
        const size_t before = w.notifiedIds.size();
        const LRESULT r = w.SendMessage(WM_NOTIFY, c.id, reinterpret_cast<LPARAM>(&header));
        // An unhandled case must leave the log unchanged. Its return value is not checked.
        EXPECT_EQ(w.notifiedIds.size(), before + (c.handled ? 1 : 0)) << c.code << " " << c.id;
        if (c.handled) {
            EXPECT_EQ(r, 17);
            EXPECT_EQ(w.lastCode, c.code);
        }
    }
    w.DestroyWindow();
}

TEST(MessageTable, DerivedTableComesFirstAndBaseStillServes) {
    DerivedWnd w;
    ASSERT_TRUE(createTop(w));
    EXPECT_EQ(w.SendMessage(kPrivate), 5);
    EXPECT_EQ(w.overridden, 1);
    EXPECT_EQ(w.privateCount, 0);
    EXPECT_EQ(w.SendMessage(g_registered, 3, 0), 6);
    w.DestroyWindow();
}

// An owner-drawn button created from code gets its draw request through the parent.
class DrawnButton : public CButton {
public:
    int drawCount = 0;
    UINT lastAction = 0;
    int subclassCount = 0;
    // Fills the item black and records which draw action was asked for.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++drawCount;
        lastAction = dis->itemAction;
        ::FillRect(dis->hDC, &dis->rcItem, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    }
    // Runs when the object attaches to its window and switches the button to owner-drawn, so
    // drawing requests come to DrawItem.
    void PreSubclassWindow() override {
        ++subclassCount;
        ModifyStyle(0, BS_OWNERDRAW);
    }
};

// Notes every WM_COMMAND it receives before its table handles it.
class CommandLogWnd : public TableWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> commands;
    // Logs each WM_COMMAND and then hands it on, so TableWnd's entries still handle it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        commands.emplace_back(wParam, lParam);
        return TableWnd::OnCommand(wParam, lParam);
    }
};

TEST(Reflection, OwnerDrawnButtonReceivesItsDrawRequest) {
    CommandLogWnd parent;
    ASSERT_TRUE(createTop(parent));
    parent.ShowWindow(SW_SHOW);
    DrawnButton button;
    RECT r{10, 10, 90, 40};
    // The button is created as a plain push button with id 0. The owner-drawn style must come from
    // PreSubclassWindow during Create.
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE | BS_PUSHBUTTON, r, &parent, 0));
    EXPECT_EQ(button.subclassCount, 1);
    EXPECT_TRUE(button.GetStyle() & BS_OWNERDRAW);
    // Invalidating and then updating forces a paint, so the parent gets WM_DRAWITEM and passes it
    // on to the button's DrawItem.
    button.Invalidate();
    button.UpdateWindow();
    pump();
    EXPECT_GE(button.drawCount, 1);
    // A click still reaches the parent as WM_COMMAND with the button's handle.
    int before = parent.commandCount;
    parent.commands.clear();
    // BM_CLICK makes the button send BN_CLICKED to its parent. That must arrive as exactly one
    // WM_COMMAND carrying id 0 and the button's handle.
    button.SendMessage(BM_CLICK);
    pump();
    ASSERT_EQ(parent.commands.size(), 1u) << "one click, one WM_COMMAND at the parent";
    EXPECT_EQ(parent.commands[0].first, MAKEWPARAM(0, BN_CLICKED));
    EXPECT_EQ(parent.commands[0].second, reinterpret_cast<LPARAM>(button.m_hWnd));
    EXPECT_EQ(parent.commandCount, before) << "id 0 is not command 42";
    parent.DestroyWindow();
}

class ReflectingEdit : public CEdit {
public:
    int changes = 0;
    int killFocus = 0;

protected:
    // These entries handle EN_CHANGE and EN_KILLFOCUS that the edit sends to its parent and that
    // come back to the edit.
    void OnChange() { ++changes; }
    void OnKill() { ++killFocus; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectingEdit, CEdit)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnKill)
END_MESSAGE_MAP()

class ReflectingList : public CListBox {
public:
    int doubleClicks = 0;
    int measured = 0;
    int drawn = 0;
    // A fixed owner-drawn list asks for its item height once during creation. The 19 returned here
    // becomes the height of every item.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        ++measured;
        mis->itemHeight = 19;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }

protected:
    void OnDblClk() { ++doubleClicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(ReflectingList, CListBox)
ON_CONTROL_REFLECT(LBN_DBLCLK, OnDblClk)
END_MESSAGE_MAP()

TEST(Reflection, EditAndListNotificationsReachTheControl) {
    TableWnd parent;
    ASSERT_TRUE(createTop(parent));
    parent.ShowWindow(SW_SHOW);
    ReflectingEdit edit;
    ASSERT_TRUE(
        edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{5, 5, 150, 30}, &parent, 0));
    ReflectingList list;
    ASSERT_TRUE(list.Create(WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                            RECT{5, 40, 150, 150}, &parent, 0));
    EXPECT_EQ(list.measured, 1) << "measure request during creation reaches the list (id 0)";
    EXPECT_EQ(list.GetItemHeight(0), 19);

    edit.SetWindowText(L"abc");
    // Setting the text sends exactly one EN_CHANGE.
    EXPECT_EQ(edit.changes, 1);
    edit.SetFocus();
    // Moving the focus from the edit to the list makes the edit send EN_KILLFOCUS once.
    list.SetFocus();
    EXPECT_EQ(edit.killFocus, 1);

    list.AddString(L"one");
    list.AddString(L"two");
    list.UpdateWindow();
    pump();
    EXPECT_GE(list.drawn, 1);
    // LBN_DBLCLK as the list sends it to its parent.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(0, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(list.m_hWnd));
    EXPECT_EQ(list.doubleClicks, 1);
    // LBS_HASSTRINGS keeps the strings, and they stay in the order they were added.
    EXPECT_EQ(list.GetText(1), L"two");
    parent.DestroyWindow();
}

TEST(Subclassing, ExistingWindowIsAttachedAndRestored) {
    TableWnd parent;
    ASSERT_TRUE(createTop(parent));
    // A plain BUTTON with id 7, created without the framework, so SubclassDlgItem can find it by
    // id.
    HWND raw = ::CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                 parent.m_hWnd, reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(raw, nullptr);
    WNDPROC original = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(raw, GWLP_WNDPROC));
    {
        DrawnButton b;
        // Subclassing looks up the child by id, swaps its window procedure, maps the handle to `b`
        // and calls PreSubclassWindow once.
        ASSERT_TRUE(b.SubclassDlgItem(7, &parent));
        EXPECT_EQ(b.subclassCount, 1);
        EXPECT_EQ(CWnd::FromHandle(raw), &b);
        EXPECT_NE(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(raw, GWLP_WNDPROC)), original);
        // UnsubclassWindow puts back the original procedure, and Detach clears the object's handle
        // before `b` goes out of scope.
        b.UnsubclassWindow();
        b.Detach();
    }
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(raw, GWLP_WNDPROC)), original);
    EXPECT_EQ(CWnd::FromHandle(raw), nullptr);
    parent.DestroyWindow();
}

// Owner-drawn menu items are measured and drawn by the menu object while the popup runs.
class DrawnMenu : public CMenu {
public:
    int measured = 0;
    int drawn = 0;
    // Each owner-drawn item asks for its size and is given 100 by 20.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        ++measured;
        mis->itemHeight = 20;
        mis->itemWidth = 100;
    }
    void DrawItem(LPDRAWITEMSTRUCT) override { ++drawn; }
};

TEST(Menus, OwnerDrawnItemsReachTheMenuObject) {
    TableWnd owner;
    ASSERT_TRUE(createTop(owner));
    owner.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(owner.m_hWnd);
    DrawnMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 101, nullptr));
    ASSERT_TRUE(menu.AppendMenu(MF_OWNERDRAW, 102, nullptr));
    // Close the popup once it has drawn: a timer posts Escape to the menu window.
    ::SetTimer(owner.m_hWnd, 1, 300, [](HWND h, UINT, UINT_PTR id, DWORD) {
        ::KillTimer(h, id);
        HWND menuWnd = ::FindWindowW(L"#32768", nullptr);
        if (menuWnd) ::PostMessageW(menuWnd, WM_KEYDOWN, VK_ESCAPE, 0);
        ::EndMenu();
    });
    // With TPM_RETURNCMD the chosen command is returned instead of being sent as WM_COMMAND. Here
    // nothing is chosen.
    menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, 50, 50, owner.m_hWnd);
    // Each of the two items is measured once.
    EXPECT_EQ(menu.measured, 2);
    EXPECT_GE(menu.drawn, 1);
    // The menu counts as tracked only during TrackPopupMenu, so none is tracked once it has
    // returned.
    EXPECT_EQ(CMenu::TrackedMenu(), nullptr);
    owner.DestroyWindow();
}

}  // namespace
