/*
 * Drives two owner-drawn CListBoxEx lists in one shared top-level host with real mouse and
 * keyboard input. It checks their in-place editor, hover, wheel, right click, painting and GDI
 * handle use. The host records each WM_LIST_* message the lists post, with the list's identifier
 * in lParam. Settle pumps until a marker posted after those messages has arrived, so the record is
 * complete. Each test starts from empty, non-editable lists and an empty record, and most edits
 * end by waiting until the list reports no open editor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../skin/SkinTestSupport.h"
#include "ControlsTestSupport.h"
#include "skin/CListBoxEx.h"
#include "resource.h"
#include "skin/SkinMessages.h"

namespace {

// Variable-height owner drawing with stored strings, and LBS_NOTIFY so the list reports clicks to
// its parent.
const DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_OWNERDRAWVARIABLE |
                         LBS_HASSTRINGS | LBS_NOTIFY;
const int kHostX = 300, kHostY = 260;
const RECT kListRect{10, 10, 210, 210};  // ten rows of 20 pixels
const RECT kOtherRect{230, 10, 430, 210};

// One recorded post; operator== lets EXPECT_EQ compare whole vectors of them.
struct ListMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const ListMessage& o) const {
        return message == o.message && wParam == o.wParam && lParam == o.lParam;
    }
};

// A top-level window holding two lists, recording what they post.
class ListHost : public CWnd {
public:
    bool Create() {
        if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, L"list host", WS_POPUP | WS_VISIBLE, kHostX,
                      kHostY, 440, 220, nullptr, nullptr))
            return false;
        if (!list.Create(kListStyle, kListRect, this, 4096) ||
            !other.Create(kListStyle, kOtherRect, this, 4097))
            return false;
        // These identifiers come back as lParam of every posted message, which is how the
        // expectations tell list (7) from other (8).
        list.SetIdentifier(7);
        other.SetIdentifier(8);
        for (CListBoxEx* l : {&list, &other}) {
            l->SetListColours(RGB(255, 255, 255), RGB(255, 0, 0));
            l->SetListTextColours(RGB(0, 0, 0), RGB(0, 0, 0));
        }
        return true;
    }
    CListBoxEx list, other;
    std::vector<ListMessage> posted;
    void Settle() {
        // Everything posted before this marker has arrived once the marker has.
        marker = false;
        // The marker goes through the same thread queue as the lists' posts, which are delivered
        // in the order they were posted.
        PostMessage(WM_APP + 9);
        PumpUntil([&] { return marker; });
    }
    bool marker = false;

protected:
    LRESULT OnAdded(WPARAM wParam, LPARAM lParam) { return record(WM_LIST_ADDED, wParam, lParam); }
    LRESULT OnRenamed(WPARAM wParam, LPARAM lParam) {
        return record(WM_LIST_RENAMED, wParam, lParam);
    }
    LRESULT OnRClick(WPARAM wParam, LPARAM lParam) {
        return record(WM_LIST_RCLICK, wParam, lParam);
    }
    LRESULT OnMarker(WPARAM, LPARAM) {
        marker = true;
        return 0;
    }
    LRESULT record(UINT message, WPARAM wParam, LPARAM lParam) {
        posted.push_back({message, wParam, lParam});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListHost, CWnd)
ON_MESSAGE(WM_LIST_ADDED, OnAdded)
ON_MESSAGE(WM_LIST_RENAMED, OnRenamed)
ON_MESSAGE(WM_LIST_RCLICK, OnRClick)
ON_MESSAGE(WM_APP + 9, OnMarker)
END_MESSAGE_MAP()

class ListBoxExTest : public ::testing::Test {
protected:
    // One host serves the whole suite; SetUp empties it between tests instead of recreating
    // windows.
    static void SetUpTestSuite() {
        s_host = new ListHost;
        ASSERT_TRUE(s_host->Create());
        XFocus(s_host->m_hWnd);
    }
    static void TearDownTestSuite() {
        s_host->DestroyWindow();
        delete s_host;
    }
    void SetUp() override {
        for (CListBoxEx* l : {&host.list, &host.other}) {
            l->ResetContent();
            l->SetEditable(0);
        }
        // Settle first, so posts caused by the reset or by the previous test arrive before the
        // record is cleared and cannot leak into this test's expectations.
        host.Settle();
        host.posted.clear();
        XFocus(host.m_hWnd);
    }
    // Every item gets the same data value; AddItem appends, so the names keep the order given.
    void fill(CListBoxEx& l, std::initializer_list<const wchar_t*> names, DWORD data = 0) {
        for (const wchar_t* n : names) l.AddItem(data, n);
    }
    static std::vector<std::string> texts(const CListBoxEx& l) {
        std::vector<std::string> t;
        for (int i = 0; i < l.GetCount(); ++i) t.push_back(Narrow(l.GetText(i)));
        return t;
    }
    // Screen point of a row's text in a list.
    static POINT rowPoint(const CListBoxEx& l, int row) {
        RECT r{};
        l.GetItemRect(row, &r);
        // The row's centre in client coordinates, turned into screen coordinates for the input
        // helpers.
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        l.ClientToScreen(&p);
        return p;
    }
    // Returns false if the editor is still open when PumpUntil gives up, so a key sequence that
    // fails to end the edit fails the assertion.
    bool typeAndWait(CListBoxEx& l, const std::string& keys) {
        XKeys(keys);
        return PumpUntil([&] { return l.EditWindow() == nullptr; });
    }
    static ListHost* s_host;
    ListHost& host = *s_host;
};

ListHost* ListBoxExTest::s_host = nullptr;

TEST_F(ListBoxExTest, NewItemIsKeptWithANameAndRemovedOnEscape) {
    fill(host.list, {L"Jump", L"Reload"});
    host.list.AddAndEditNew();
    ASSERT_NE(host.list.EditWindow(), nullptr);
    EXPECT_EQ(::GetFocus(), host.list.EditWindow());
    // Return commits the typed name, and the new row comes after the two existing ones, at index
    // 2.
    ASSERT_TRUE(typeAndWait(host.list, "C r o u c h Return"));
    host.Settle();
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"Jump", "Reload", "Crouch"}));
    EXPECT_EQ(host.list.GetCurSel(), 2);
    // The post carries the new row's index 2 as wParam and the list's identifier 7 as lParam.
    EXPECT_EQ(host.posted, (std::vector<ListMessage>{{WM_LIST_ADDED, 2, 7}}));

    host.posted.clear();
    host.list.AddAndEditNew();
    ASSERT_TRUE(typeAndWait(host.list, "D u c k Escape"));
    host.Settle();
    // The count stays 3: Escape removes the row that AddAndEditNew had added for the abandoned
    // name.
    EXPECT_EQ(host.list.GetCount(), 3);
    EXPECT_TRUE(host.posted.empty());

    // A name typed and then erased creates nothing either.
    host.list.AddAndEditNew();
    ASSERT_TRUE(typeAndWait(host.list, "Z BackSpace Return"));
    host.Settle();
    EXPECT_EQ(host.list.GetCount(), 3);
    EXPECT_TRUE(host.posted.empty());
}

TEST_F(ListBoxExTest, DoubleClickRenamesAndAnEmptyNameKeepsTheOldOne) {
    host.list.SetEditable(1);
    // Every row gets data 146, then row 1 gets extra bits above the low word, so the final check
    // can show that a rename leaves the item data alone.
    fill(host.list, {L"Jump", L"Reload", L"Crouch"}, 146);
    host.list.SetItemData(1, (0x55u << 16) | 146);
    POINT p = rowPoint(host.list, 1);
    // Button 1 with a count of 2 is a double click on row 1; it opens the editor because the list
    // was made editable above.
    ASSERT_TRUE(XClick(p.x, p.y, 1, 2));
    ASSERT_TRUE(PumpUntil([&] { return host.list.EditWindow() != nullptr; }));
    EXPECT_EQ(host.list.EditingIndex(), 1);
    ASSERT_TRUE(typeAndWait(host.list, "BackSpace Return"));
    host.Settle();
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"Jump", "Reload", "Crouch"}));
    // The emptied name leaves the text unchanged and posts nothing.
    EXPECT_TRUE(host.posted.empty());

    ASSERT_TRUE(XClick(p.x, p.y, 1, 2));
    ASSERT_TRUE(PumpUntil([&] { return host.list.EditWindow() != nullptr; }));
    ASSERT_TRUE(typeAndWait(host.list, "R u n Return"));
    host.Settle();
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"Jump", "Run", "Crouch"}));
    EXPECT_EQ(host.list.GetItemData(1), (0x55u << 16) | 146);  // the data stays with the item
    // A rename posts WM_LIST_RENAMED with the row index, not WM_LIST_ADDED.
    EXPECT_EQ(host.posted, (std::vector<ListMessage>{{WM_LIST_RENAMED, 1, 7}}));
}

TEST_F(ListBoxExTest, DoubleClickBelowTheLastItemEditsItAndOnAnEmptyListNothing) {
    host.list.SetEditable(1);
    POINT below{100, 130};  // row 6 of the list's client area
    host.list.ClientToScreen(&below);
    // On the empty list, a double click below the rows opens no editor and adds no row.
    ASSERT_TRUE(XClick(below.x, below.y, 1, 2));
    host.Settle();
    EXPECT_EQ(host.list.EditWindow(), nullptr);
    EXPECT_EQ(host.list.GetCount(), 0);

    fill(host.list, {L"Jump", L"Reload"});
    // Far enough from the first double click that the two are not taken for one.
    ASSERT_TRUE(XClick(below.x, below.y + 24, 1, 2));
    ASSERT_TRUE(PumpUntil([&] { return host.list.EditWindow() != nullptr; }));
    // With two rows, the same kind of double click below them edits the last row, index 1.
    EXPECT_EQ(host.list.EditingIndex(), 1);
    ASSERT_TRUE(typeAndWait(host.list, "Escape"));
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"Jump", "Reload"}));
}

TEST_F(ListBoxExTest, OneEditorPerListAndEachListKeepsItsOwn) {
    fill(host.list, {L"Jump"});
    fill(host.other, {L"Fire"});
    host.list.AddAndEditNew();
    HWND first = host.list.EditWindow();
    ASSERT_NE(first, nullptr);
    // No second editor in the same list while one is open.
    host.list.AddAndEditNew();
    // Neither a second AddAndEditNew nor a number edit of row 0 replaces the open editor; the
    // count of 2 shows the second AddAndEditNew added no row either.
    host.list.SetCurSel(0);
    host.list.EditSelectedNumber();
    EXPECT_EQ(host.list.EditWindow(), first);
    EXPECT_EQ(host.list.GetCount(), 2);
    // The other list opens its own; the first stays open and still belongs to its list.
    host.other.AddAndEditNew();
    HWND second = host.other.EditWindow();
    ASSERT_NE(second, nullptr);
    // Opening an editor in the other list does not close the first one.
    EXPECT_TRUE(::IsWindow(first));

    RECT r;
    ::GetWindowRect(first, &r);
    // A click into each editor gives it the focus, so the keys typed next reach the right one.
    ASSERT_TRUE(XClick(r.left + 20, (r.top + r.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == first; }));
    ASSERT_TRUE(typeAndWait(host.list, "A 1 Return"));
    ::GetWindowRect(second, &r);
    ASSERT_TRUE(XClick(r.left + 20, (r.top + r.bottom) / 2));
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == second; }));
    ASSERT_TRUE(typeAndWait(host.other, "B 1 Return"));
    host.Settle();
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"Jump", "A1"}));
    EXPECT_EQ(texts(host.other), (std::vector<std::string>{"Fire", "B1"}));
    // Both adds are at index 1 and are told apart only by the identifiers 7 and 8.
    EXPECT_EQ(host.posted,
              (std::vector<ListMessage>{{WM_LIST_ADDED, 1, 7}, {WM_LIST_ADDED, 1, 8}}));
}

TEST_F(ListBoxExTest, NumberEditorOfAListThatIsNotEditable) {
    fill(host.list, {L"10", L"20", L"30"}, 137);
    host.list.SetCurSel(1);
    // The number editor opens even though SetUp left the list non-editable.
    host.list.EditSelectedNumber();
    ASSERT_NE(host.list.EditWindow(), nullptr);
    RECT edit, row;
    ::GetWindowRect(host.list.EditWindow(), &edit);
    // The row rectangle is in client coordinates; it is moved to the screen so it can be
    // subtracted from the editor's window rectangle.
    host.list.GetItemRect(1, &row);
    POINT corner{row.left, row.top};
    host.list.ClientToScreen(&corner);
    EXPECT_EQ(edit.left - corner.x, 16 + 5);  // right of the icon
    // Escape removes the item: the editor works as for a new item.
    ASSERT_TRUE(typeAndWait(host.list, "Escape"));
    // Row 1, "20", is gone, leaving two rows.
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"10", "30"}));

    host.list.SetCurSel(1);
    host.list.EditSelectedNumber();
    // Letters do not go into the number.
    ASSERT_TRUE(typeAndWait(host.list, "x 4 5 Return"));
    host.Settle();
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"10", "45"}));
    // The commit keeps row 1's data 137 and is reported as an add, not a rename.
    EXPECT_EQ(host.list.GetItemData(1), 137u);
    EXPECT_EQ(host.posted, (std::vector<ListMessage>{{WM_LIST_ADDED, 1, 7}}));
}

TEST_F(ListBoxExTest, RefillingClosesTheEditorAndFocusBackCommits) {
    fill(host.list, {L"Jump"});
    host.list.AddAndEditNew();
    ASSERT_NE(host.list.EditWindow(), nullptr);
    // Emptying the list while editing closes the editor and resets its index to -1 without posting
    // anything, as the empty record after Settle shows.
    host.list.ResetContent();
    EXPECT_EQ(host.list.EditWindow(), nullptr);
    EXPECT_EQ(host.list.EditingIndex(), -1);
    fill(host.list, {L"Fire", L"Reload"});
    host.Settle();
    EXPECT_TRUE(host.posted.empty());

    // The focus going back to the list keeps the name, without moving the selection.
    host.list.SetCurSel(0);
    host.list.AddAndEditNew();
    XKeys("G o");
    // Waits until both characters are in the editor before taking the focus away, so the commit
    // sees "Go".
    ASSERT_TRUE(PumpUntil([&] {
        return host.list.EditWindow() && ::GetWindowTextLengthW(host.list.EditWindow()) == 2;
    }));
    ::SetFocus(host.list.m_hWnd);
    host.Settle();
    EXPECT_EQ(host.list.EditWindow(), nullptr);
    EXPECT_EQ(texts(host.list), (std::vector<std::string>{"Fire", "Reload", "Go"}));
    // The new row is appended at index 2 while the selection stays on row 0.
    EXPECT_EQ(host.list.GetCurSel(), 0);
    EXPECT_EQ(host.posted, (std::vector<ListMessage>{{WM_LIST_ADDED, 2, 7}}));
}

TEST_F(ListBoxExTest, HoverWheelAndRightClick) {
    // Thirty rows of 20 pixels overflow the ten visible rows, so the wheel has room to scroll.
    for (int i = 0; i < 30; ++i) host.list.AddItem(0, (L"Macro " + std::to_wstring(i)).c_str());
    POINT p = rowPoint(host.list, 2);
    // A move without any click is enough to set the hover index.
    ASSERT_TRUE(Xdo("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y)));
    EXPECT_TRUE(PumpUntil([&] { return host.list.HoverIndex() == 2; }));
    ASSERT_TRUE(XClick(p.x, p.y, 5));  // wheel down: one line
    EXPECT_TRUE(PumpUntil([&] { return host.list.GetTopIndex() == 1; }));
    ASSERT_TRUE(XClick(p.x, p.y, 4));  // wheel up
    EXPECT_TRUE(PumpUntil([&] { return host.list.GetTopIndex() == 0; }));
    // In X numbering, button 3 is the right button.
    ASSERT_TRUE(XClick(p.x, p.y, 3));
    host.Settle();
    // The right click posts wParam 0 and the list's identifier.
    EXPECT_EQ(host.posted, (std::vector<ListMessage>{{WM_LIST_RCLICK, 0, 7}}));

    host.list.ResetContent();
    fill(host.list, {L"Only"});
    POINT below = rowPoint(host.list, 0);
    below.y += 100;
    ASSERT_TRUE(Xdo("mousemove " + std::to_string(below.x) + " " + std::to_string(below.y)));
    // A point 100 pixels below the only row is over no item, so the hover index reads -1.
    EXPECT_TRUE(PumpUntil([&] { return host.list.HoverIndex() == -1; }));
}

TEST_F(ListBoxExTest, IconDrawnWithMagentaTransparentAndTextBesideIt) {
    // Row 0's data holds the IDB_LIST_UP resource id with extra high bits, row 1 holds 1 and row 2
    // holds 0.
    host.list.AddItem((0x7u << 16) | IDB_LIST_UP, L"Key down");
    host.list.AddItem(1, L"Reserved");
    host.list.AddItem(0, L"Plain");
    host.list.RedrawWindow();
    RECT row;
    host.list.GetItemRect(0, &row);
    POINT corner{row.left, row.top};
    host.list.ClientToScreen(&corner);
    // What is painted reaches the screen once the messages are pumped.
    GdiBitmap shot;
    PumpUntil(
        [&] {
            shot = CaptureScreen(corner.x, corner.y, 200, 60);
            // Both probes lie in row 0's icon box, and 44 - 40 + 2 is y 6. The capture is retaken
            // until either pixel is darker than white, or until PumpUntil gives up.
            return GetRValue(PixelOf(shot.get(), 7, 44 - 40 + 2)) < 0x80 ||
                   GetRValue(PixelOf(shot.get(), 7, 8)) < 0xF0;
        },
        3000);
    int magenta = 0, iconPixels = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = PixelOf(shot.get(), x, y);
            // Magenta is the icon's transparent colour, so none of it may reach the screen.
            magenta += c == RGB(255, 0, 255);
            // The icon's own pixels lie in its box at (5, 2), 11 x 14.
            if (y < 20 && x >= 5 && x < 16 && y >= 2 && y < 16 && c != RGB(255, 255, 255))
                ++iconPixels;
        }
    }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(iconPixels, 10);
    // Text starts 21 pixels from the item's left edge in rows with data, 5 in a row without.
    auto firstDark = [&](int rowTop) {
        // Scans columns left to right and returns the first with a dark pixel in rows 2 to 17
        // below rowTop, or -1 if there is none. In row 0, columns before 16 are skipped so the
        // icon is not taken for text.
        for (int x = 0; x < 200; ++x)
            for (int y = rowTop + 2; y < rowTop + 18; ++y)
                if (GetRValue(PixelOf(shot.get(), x, y)) < 0x80 && (rowTop != 0 || x >= 16))
                    return x;
        return -1;
    };
    // (the type's own side bearing puts the first ink a few pixels into the layout box)
    EXPECT_GE(firstDark(40), 5);
    EXPECT_LE(firstDark(40), 9);
    // Rows 0 and 1 both have data, so their text starts 16 pixels further right than row 2's,
    // which has none.
    EXPECT_EQ(firstDark(0) - firstDark(40), 16);
    EXPECT_EQ(firstDark(20) - firstDark(40), 16);
}

TEST_F(ListBoxExTest, NoGdiObjectLeakedOverTwoHundredRepaints) {
    // The assertion treats a non-positive count as unreadable.
    const int probe = GdiObjectCount();
    ASSERT_GT(probe, 0) << "the GDI handle table could not be read";
    // The count follows objects made and freed.
    {
        HBRUSH b[10];
        for (HBRUSH& x : b) x = ::CreateSolidBrush(RGB(1, 2, 3));
        // Ten live brushes must raise the count by exactly ten, which shows the counter is exact
        // enough for the leak check.
        EXPECT_EQ(GdiObjectCount(), probe + 10);
        for (HBRUSH x : b) ::DeleteObject(x);
    }
    EXPECT_EQ(GdiObjectCount(), probe);

    // Odd rows get IDB_LIST_UP and even rows IDB_LIST_CLOCK, so both icons are drawn.
    for (int i = 0; i < 40; ++i)
        host.list.AddItem(i % 2 ? IDB_LIST_UP : IDB_LIST_CLOCK,
                          (L"Event " + std::to_wstring(i)).c_str());
    host.list.SetCurSel(3);
    host.list.RedrawWindow();  // the first repaint loads the icons once
    // The baseline is taken after the icons are loaded, so only leaks from painting can change it.
    const int before = GdiObjectCount();
    for (int i = 0; i < 200; ++i) {
        host.list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        // At i = 0, 50, 100 and 150 the colours are set again, four times in all, and the count
        // must still match, so anything SetListColours replaces is counted too.
        if (i % 50 == 0) host.list.SetListColours(RGB(255, 255, 255), RGB(255, 0, 0));
    }
    EXPECT_EQ(GdiObjectCount(), before);
}

}  // namespace
