#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../skin/SkinTestSupport.h"
#include "ControlsTestSupport.h"
#include "skin/KeyHook.h"
#include "framework/CEdit.h"

namespace {

// A window that records the key events the hook posts to it.
class KeyTarget : public CWnd {
public:
    bool Create(int x, int y) {
        return CreateEx(WS_EX_TOOLWINDOW, nullptr, L"key target", WS_POPUP | WS_VISIBLE, x, y, 120,
                        40, nullptr, nullptr);
    }
    std::vector<std::pair<WPARAM, LPARAM>> keys;

protected:
    LRESULT OnHookKey(WPARAM wParam, LPARAM lParam) {
        keys.emplace_back(wParam, lParam);
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(KeyTarget, CWnd)
ON_MESSAGE(WM_HOOK_KEY, OnHookKey)
END_MESSAGE_MAP()

// Another application's window, as far as the keyboard is concerned: a window with an edit field.
class TypingWindow : public CWnd {
public:
    bool Create() {
        if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, L"typing", WS_POPUP | WS_VISIBLE, 500, 500, 220,
                      60, nullptr, nullptr))
            return false;
        return edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 210, 40}, this, 5);
    }
    // Gives the field the keyboard, as a click into it does.
    bool FocusField() {
        RECT r;
        ::GetWindowRect(edit.m_hWnd, &r);
        XFocus(m_hWnd);
        // Each click lands elsewhere in the field, so two in a row are not a double click.
        static int shift = 0;
        shift = (shift + 1) % 4;
        XClick(r.left + 20 + shift * 40, (r.top + r.bottom) / 2);
        return PumpUntil([&] { return ::GetFocus() == edit.m_hWnd; });
    }
    CEdit edit;
};

class KeyHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(typing.Create());
        ASSERT_TRUE(typing.FocusField());
    }
    void TearDown() override {
        RemoveKeyHook(KeyHookOwner());
        typing.DestroyWindow();
    }
    TypingWindow typing;
};

TEST_F(KeyHookTest, CatchesPressesAndReleasesAndRefusesASecondOwner) {
    KeyTarget first, second;
    ASSERT_TRUE(first.Create(40, 600));
    ASSERT_TRUE(second.Create(200, 600));
    // New windows take the activation: give the keyboard back to the field.
    ASSERT_TRUE(typing.FocusField());
    ASSERT_TRUE(InstallKeyHook(first.m_hWnd));
    EXPECT_TRUE(InstallKeyHook(first.m_hWnd));    // the owner again: still installed
    EXPECT_FALSE(InstallKeyHook(second.m_hWnd));  // another owner: refused
    EXPECT_EQ(KeyHookOwner(), first.m_hWnd);
    // Removal by a window that does not own the hook leaves it in place.
    EXPECT_EQ(RemoveKeyHook(second.m_hWnd), 1);
    EXPECT_EQ(KeyHookOwner(), first.m_hWnd);

    ASSERT_TRUE(Xdo("key --delay 40 a keydown shift keyup shift"));
    ASSERT_TRUE(PumpUntil([&] { return first.keys.size() >= 4; }));
    const std::vector<std::pair<WPARAM, LPARAM>> expected = {
        {'A', 0}, {'A', 0x80}, {VK_LSHIFT, 0}, {VK_LSHIFT, 0x80}};
    EXPECT_EQ(first.keys, expected);
    EXPECT_TRUE(second.keys.empty());
    // No key reached the field that has the focus.
    EXPECT_EQ(Narrow(typing.edit.GetWindowText()), "");

    // After removal the keyboard reaches the field again.
    EXPECT_EQ(RemoveKeyHook(first.m_hWnd), 1);
    EXPECT_EQ(KeyHookOwner(), nullptr);
    ASSERT_TRUE(XKeys("x"));
    EXPECT_TRUE(PumpUntil([&] { return typing.edit.GetWindowText() == L"x"; }));
    EXPECT_EQ(first.keys.size(), 4u);
    // Now the second window may take it.
    EXPECT_TRUE(InstallKeyHook(second.m_hWnd));
    EXPECT_EQ(RemoveKeyHook(second.m_hWnd), 1);
    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(KeyHookTest, AHookWhoseOwnerIsGoneGivesTheKeyboardBack) {
    KeyTarget owner;
    ASSERT_TRUE(owner.Create(40, 600));
    ASSERT_TRUE(typing.FocusField());
    ASSERT_TRUE(InstallKeyHook(owner.m_hWnd));
    owner.DestroyWindow();
    // The first key finds the owner gone: the hook removes itself and passes the key on.
    ASSERT_TRUE(XKeys("y z"));
    EXPECT_TRUE(PumpUntil([&] { return typing.edit.GetWindowText() == L"yz"; }));
    EXPECT_EQ(KeyHookOwner(), nullptr);
    // A new owner can install it again.
    KeyTarget next;
    ASSERT_TRUE(next.Create(40, 650));
    EXPECT_TRUE(InstallKeyHook(next.m_hWnd));
    EXPECT_EQ(RemoveKeyHook(next.m_hWnd), 1);
    next.DestroyWindow();
}

}  // namespace
