/*
 * Tests CBmpEdit inside a modal dialog that a timer script drives. EditHost holds the field, a
 * plain edit and a default OK button. Every 40 ms OnTimer runs the current Step. The step returns
 * false to be retried on the next tick and true to advance. The dialog ends with IDCANCEL once the
 * script is done or one step has waited ten seconds, so each test checks `next` afterwards.
 * Counters record the field's registered and WM_EDIT_DONE messages, its edit notifications, and OK
 * and Cancel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../skin/SkinTestSupport.h"
#include "ControlsTestSupport.h"
#include "framework/CDialog.h"
#include "framework/DialogTemplate.h"
#include "skin/SkinMessages.h"
#include "skin/CBmpEdit.h"
#include "resource.h"

namespace {

const UINT kFieldId = 4010;
const UINT kOtherId = 4011;
// Posted after a program-side change. Once it arrives, messages posted before it have been
// dispatched.
const UINT kMarker = WM_APP + 7;
// The field is 30 pixels high. The centring test compares the blank rows above and below the text.
const RECT kFieldRect{20, 20, 220, 50};  // 30 pixels high for a 16-pixel font
const RECT kOtherRect{20, 70, 220, 94};

// A dialog holding a bitmap edit, a plain edit and a default OK button, run modally as the
// tool's dialogs are. A timer plays the user's part, one step at a time.
class EditHost : public CDialog {
public:
    using Step = std::function<bool()>;
    // The dialog is built from this in-memory template rather than a resource.
    EditHost()
        : m_template(WS_POPUP | WS_VISIBLE | DS_SETFONT, WS_EX_TOOLWINDOW, 180, 90, L"edit host") {
        m_memoryTemplate = m_template.get();
    }
    std::vector<Step> script;
    size_t next = 0;
    CBmpEdit field;
    CEdit other;
    // These counters are reset by script steps before the actions they measure.
    int changes = 0;        // registered "BitmapEdit_KillFocus"
    int editDone = 0;       // WM_EDIT_DONE
    int notifications = 0;  // EN_CHANGE or EN_KILLFOCUS that reached the dialog
    int okCount = 0, cancelCount = 0;
    bool marker = false;

    // Creates the controls and starts timer 1, which drives the script. Returning TRUE leaves the
    // initial focus to the dialog manager.
    BOOL OnInitDialog() override {
        ::SetWindowPos(m_hWnd, nullptr, 400, 300, 260, 130, SWP_NOZORDER);
        field.Create(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, kFieldRect, this, kFieldId);
        // With this filter, the first test expects "12a3" to become "123", "12A" to stay and a
        // pasted "-7" to become "7".
        field.SetNumericFilter(1);
        field.ApplyFont();
        other.Create(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, kOtherRect, this,
                     kOtherId);
        ::CreateWindowExW(0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 150, 100,
                          60, 22, m_hWnd, reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
        ::SetTimer(m_hWnd, 1, 40, nullptr);
        return TRUE;
    }
    // Both only count and never close the dialog, so an Enter or Escape that reached the dialog
    // would show up here.
    void OnOK() override { ++okCount; }
    void OnCancel() override { ++cancelCount; }
    std::wstring Text() const { return field.GetWindowText(); }

protected:
    LRESULT OnTimer(WPARAM, LPARAM) {
        // A step that pumps messages must not run the next step inside itself.
        if (inStep) return 0;
        struct Guard {
            bool& flag;
            explicit Guard(bool& f) : flag(f) { flag = true; }
            ~Guard() { flag = false; }
        } guard(inStep);
        // The timeout is measured per step: stepStart resets whenever a step succeeds. Unsigned
        // subtraction keeps the difference right across a tick-count wrap.
        if (!stepStart) stepStart = ::GetTickCount();
        if (next < script.size() && ::GetTickCount() - stepStart < kStepTimeoutMs) {
            if (script[next]()) {
                ++next;
                stepStart = ::GetTickCount();
            }
        } else {
            ::KillTimer(m_hWnd, 1);
            // Reached both when the script is finished and on timeout. Only `next` tells the two
            // apart.
            EndDialog(IDCANCEL);
        }
        return 0;
    }
    LRESULT OnChanged(WPARAM, LPARAM) {
        ++changes;
        return 0;
    }
    LRESULT OnEditDone(WPARAM, LPARAM) {
        ++editDone;
        return 0;
    }
    // Reached only when the field lets its notifications through to the dialog.
    void OnFieldNotification() { ++notifications; }
    LRESULT OnMarker(WPARAM, LPARAM) {
        marker = true;
        return 0;
    }
    // A step that waits longer than this ends the dialog; the test then fails on `next`.
    static constexpr DWORD kStepTimeoutMs = 10000;
    DWORD stepStart = 0;
    bool inStep = false;
    DialogTemplate m_template;
    DECLARE_MESSAGE_MAP()
};

// The registered kill-focus message feeds `changes`. EN_CHANGE and EN_KILLFOCUS from the field
// feed `notifications`, which the first test expects to stay 0.
BEGIN_MESSAGE_MAP(EditHost, CDialog)
ON_MESSAGE(WM_TIMER, OnTimer)
ON_REGISTERED_MESSAGE(WM_BITMAPEDIT_KILLFOCUS, OnChanged)
ON_MESSAGE(WM_EDIT_DONE, OnEditDone)
ON_MESSAGE(kMarker, OnMarker)
ON_CONTROL(EN_CHANGE, kFieldId, OnFieldNotification)
ON_CONTROL(EN_KILLFOCUS, kFieldId, OnFieldNotification)
END_MESSAGE_MAP()

POINT screenCentre(HWND wnd) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    // Worked example: a window at (400, 300)-(660, 430) gives the centre (530, 365).
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool clickOn(HWND wnd) {
    const POINT p = screenCentre(wnd);
    return XClick(p.x, p.y);
}

bool setClipboard(const wchar_t* text) {
    if (!::OpenClipboard(nullptr)) return false;
    ::EmptyClipboard();
    // The size includes the terminator: "-7" needs (2 + 1) * 2 = 6 bytes.
    const size_t bytes = (lstrlenW(text) + 1) * sizeof(wchar_t);
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(::GlobalLock(mem), text, bytes);
    ::GlobalUnlock(mem);
    // After a successful SetClipboardData the system owns `mem`, so it is not freed here.
    const bool ok = ::SetClipboardData(CF_UNICODETEXT, mem) != nullptr;
    ::CloseClipboard();
    return ok;
}

TEST(BmpEditTest, TypedTextFilterKeysAndNotifications) {
    // Both messages are registered. A value of 0 would mean registration failed.
    ASSERT_NE(WM_BITMAPEDIT_CHANGE, 0u);
    ASSERT_NE(WM_BITMAPEDIT_KILLFOCUS, 0u);
    EXPECT_NE(WM_BITMAPEDIT_CHANGE, WM_BITMAPEDIT_KILLFOCUS);

    EditHost host;
    std::wstring afterLower, afterUpper, afterPaste, afterEnterEscape;
    int changesForTyping = -1, changesForProgram = -1, editDoneOnLeave = -1;
    int okAfterEnter = -1, cancelAfterEscape = -1;
    bool focusedOnClick = false;
    host.script = {[&] {
                       // The first ticks can come before the dialog is shown, so the step waits
                       // for visibility.
                       if (!::IsWindowVisible(host.m_hWnd)) return false;
                       XFocus(host.m_hWnd);
                       return clickOn(host.field.m_hWnd);
                   },
                   [&] {
                       focusedOnClick = ::GetFocus() == host.field.m_hWnd;
                       host.changes = 0;
                       return XKeys("1 2 a 3");
                   },
                   [&] {
                       // The step repeats on each tick until the typed keys have been processed
                       // and the text reads "123".
                       if (host.Text() != L"123") return false;  // "12a" became "12"
                       afterLower = host.Text();
                       changesForTyping = host.changes;
                       host.field.SetWindowText(L"");
                       return XKeys("1 2 A");
                   },
                   [&] {
                       if (host.Text().size() < 3) return false;
                       afterUpper = host.Text();
                       host.field.SetWindowText(L"");
                       setClipboard(L"-7");
                       return XKeys("ctrl+v");
                   },
                   [&] {
                       if (host.Text().empty()) return false;
                       afterPaste = host.Text();
                       // Enter and Escape go in between digits. The next step expects only "56"
                       // appended and no OK or Cancel.
                       return XKeys("Return 5 Escape 6");
                   },
                   [&] {
                       if (host.Text() != afterPaste + L"56") return false;
                       afterEnterEscape = host.Text();
                       okAfterEnter = host.okCount;
                       cancelAfterEscape = host.cancelCount;
                       host.editDone = 0;
                       // Clicking the plain edit moves the focus away from the field. The next
                       // step waits for that and for two WM_EDIT_DONE messages.
                       return clickOn(host.other.m_hWnd);
                   },
                   [&] {
                       if (::GetFocus() != host.other.m_hWnd || host.editDone < 2) return false;
                       editDoneOnLeave = host.editDone;
                       host.changes = 0;
                       host.marker = false;
                       host.field.SetWindowText(L"99");
                       // The marker step then reads how many change messages the program's
                       // SetWindowText produced.
                       host.PostMessage(kMarker);
                       return true;
                   },
                   [&] {
                       if (!host.marker) return false;
                       changesForProgram = host.changes;
                       return true;
                   }};
    // DoModal returns only when OnTimer ends the dialog.
    host.DoModal();
    ASSERT_EQ(host.next, host.script.size());

    EXPECT_TRUE(focusedOnClick);
    EXPECT_EQ(Narrow(afterLower), Narrow(L"123"));
    EXPECT_EQ(Narrow(afterUpper), Narrow(L"12A"));
    EXPECT_EQ(Narrow(afterPaste), Narrow(L"7"));
    // Enter and Escape neither reached the field nor ended the dialog.
    EXPECT_EQ(Narrow(afterEnterEscape), Narrow(L"756"));
    EXPECT_EQ(okAfterEnter, 0);
    EXPECT_EQ(cancelAfterEscape, 0);
    // One change message per typed key, the filtered letter's two changes included; one for a
    // text set by the program; two focus-loss messages when the focus leaves.
    EXPECT_EQ(changesForTyping, 5);
    EXPECT_EQ(changesForProgram, 1);
    EXPECT_EQ(editDoneOnLeave, 2);
    EXPECT_EQ(host.notifications, 0);
}

TEST(BmpEditTest, ColoursAndVerticallyCentredText) {
    EditHost host;
    GdiBitmap shot;
    int width = 0, height = 0;
    host.script = {[&] {
        if (!::IsWindowVisible(host.m_hWnd)) return false;
        // Black text on an E6 grey background. The capture is repeated for up to three seconds
        // until a pixel near the top-right corner shows the background.
        host.field.SetColours(RGB(0, 0, 0), RGB(0xE6, 0xE6, 0xE6));
        host.field.SetWindowText(L"8888");
        host.field.RedrawWindow(nullptr, nullptr,
                                RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
        RECT r;
        ::GetWindowRect(host.field.m_hWnd, &r);
        width = r.right - r.left;
        height = r.bottom - r.top;
        // What is painted reaches the screen once the messages are pumped.
        return PumpUntil(
            [&] {
                shot = CaptureScreen(r.left, r.top, width, height);
                return PixelOf(shot.get(), width - 3, 2) == RGB(0xE6, 0xE6, 0xE6);
            },
            3000);
    }};
    host.DoModal();
    ASSERT_TRUE(shot);
    EXPECT_EQ(PixelOf(shot.get(), width - 3, 2), RGB(0xE6, 0xE6, 0xE6));
    // The rows holding dark text pixels sit in the middle of the field.
    int first = -1, last = -1, leftmost = width;
    // Any pixel with red below 0x60 counts as text. The scan records the first and last text rows
    // and the leftmost text column.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (GetRValue(PixelOf(shot.get(), x, y)) < 0x60) {
                if (first < 0) first = y;
                last = y;
                if (x < leftmost) leftmost = x;
            }
        }
    }
    ASSERT_GE(first, 0) << "no text drawn";
    const int above = first, below = height - 1 - last;
    // For example, text rows 8 to 21 in the 30-pixel field leave 8 rows above and 30 - 1 - 21 = 8
    // below. That difference of 0 passes.
    EXPECT_LE(std::abs(above - below), 3) << "above " << above << " below " << below;
    // The text must start at least three pixels in from the field's left edge.
    EXPECT_GE(leftmost, 3);
}

}  // namespace
