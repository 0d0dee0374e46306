// The basic page with the dialogs the program shows: the key-combination dialog, the macro
// selection dialog and the left-click warning open over the window the page sits in, and a
// second thread answers them as a person does (real clicks and keys with xdotool) while the
// dialog's own loop runs.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

#include "../controls/ControlsTestSupport.h"
#include "MessageRecorder.h"
#include "advanced/KeyHook.h"
#include "buttons/CButtonDlg.h"
#include "buttons/PlatformButtonPageDialogs.h"
#include "resource.h"
#include "settings/Defaults.h"
#include "settings/UsKeyboardLayout.h"

using namespace thrymax;

namespace {

std::wstring testText(unsigned id) { return L"T" + std::to_wstring(id); }

bool clickOn(HWND dialog, UINT id) {
    const POINT at = CentreOf(::GetDlgItem(dialog, static_cast<int>(id)));
    return XClick(at.x, at.y);
}

std::wstring itemText(HWND dialog, UINT id) {
    wchar_t text[64] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, static_cast<int>(id)), text, 64);
    return text;
}

bool clickRow(HWND list, int row) {
    RECT r{};
    ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::MapWindowPoints(list, nullptr, &at, 1);
    return XClick(at.x, at.y);
}

// What the person saw of the dialog before answering it.
struct Seen {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    bool ownerEnabled = true;
    HWND hookOwner = nullptr;
};

class BasicPageDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        context.skinsFolder = ExeFolder() + L"..\\bin\\skins\\";
        parent.Create(10, 200, 900, 400, RGB(0, 0, 0));
        block = std::make_unique<SettingsBlock>();
        fillDefaults(*block);
        page.setServices({block.get(), &library, testText, &layout, &dialogs});
        ASSERT_TRUE(page.CreatePage(&parent, context));
        page.MoveWindow(0, 0, 900, 400, TRUE);
        page.ShowWindow(SW_SHOW);
        page.refreshBasicPage();
        XFocus(parent.m_hWnd);
    }
    void TearDown() override {
        page.DestroyWindow();
        parent.DestroyWindow();
    }

    ButtonRecord& button(int i) { return block->profiles[block->currentProfile].buttons[i]; }

    // Runs function command `command` for `buttonIndex` on this thread while `person` answers
    // the dialog that holds control `dialogControl` from a second thread.
    Seen command(int buttonIndex, UINT command, UINT dialogControl,
                 const std::function<void(HWND)>& person) {
        Seen seen;
        const DWORD uiThread = ::GetCurrentThreadId();
        std::thread user([&] {
            if (!WaitFor([&] {
                    return (seen.dialog = FindThreadDialog(uiThread, dialogControl)) != nullptr;
                })) {
                ADD_FAILURE() << "no dialog with control " << dialogControl << " opened";
                return;
            }
            seen.owner = ::GetWindow(seen.dialog, GW_OWNER);
            seen.ownerEnabled = ::IsWindowEnabled(parent.m_hWnd) != 0;
            seen.hookOwner = KeyHookOwner();
            XFocus(seen.dialog);
            person(seen.dialog);
        });
        page.menuButton = buttonIndex;
        page.onFunctionCommand(command);
        user.join();
        return seen;
    }

    SkinContext context;
    MessageRecorder parent;
    std::unique_ptr<SettingsBlock> block;
    MacroLibrary library;
    UsKeyboardLayout layout;
    PlatformButtonPageDialogs dialogs;
    CButtonDlg page;
};

TEST_F(BasicPageDialogsTest, KeyCombinationCapturedWithTheShortcutDialog) {
    const Seen seen = command(4, 1017, IDC_SHORTCUT_OK, [](HWND dialog) {
        EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_CTRL));
        EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_CTRL + 2));  // Alt
        EXPECT_TRUE(XKeys("k"));
        EXPECT_TRUE(WaitFor([&] { return itemText(dialog, IDC_SHORTCUT_KEY) == L"K"; }));
        EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_OK));
    });
    EXPECT_EQ(seen.owner, parent.m_hWnd) << "owned by the window the page sits in";
    EXPECT_FALSE(seen.ownerEnabled) << "modal over it";
    EXPECT_EQ(seen.hookOwner, seen.dialog) << "the key hook serves the dialog";
    EXPECT_EQ(KeyHookOwner(), nullptr) << "and goes with it";
    EXPECT_TRUE(parent.IsWindowEnabled());
    EXPECT_EQ(button(4).functionCode, 5);
    EXPECT_EQ(button(4).keyCode, 0x0E);
    EXPECT_EQ(button(4).modifiers, 0x05);
    EXPECT_EQ(button(4).macroEventCount, 1);
    EXPECT_EQ(page.label(4).GetText(), L"Ctrl+Alt+K");

    // Reopened, the dialog shows the stored key; typed keys and Cancel change nothing.
    const ButtonRecord before = button(4);
    std::wstring shown;
    command(4, 1017, IDC_SHORTCUT_OK, [&](HWND dialog) {
        shown = itemText(dialog, IDC_SHORTCUT_KEY);
        EXPECT_TRUE(XKeys("F5"));
        EXPECT_TRUE(WaitFor([&] { return itemText(dialog, IDC_SHORTCUT_KEY) == L"F5"; }));
        EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_CANCEL));
    });
    EXPECT_EQ(Narrow(shown), "K");
    EXPECT_EQ(std::memcmp(&before, &button(4), sizeof before), 0);
    EXPECT_EQ(page.label(4).GetText(), L"Ctrl+Alt+K");
}

TEST_F(BasicPageDialogsTest, MacroAndPlayModeChosenInTheSelectionDialog) {
    for (int m = 0; m < 3; ++m) {
        MacroRecord macro{};
        macro.setName(m == 0 ? u"Alpha" : m == 1 ? u"Bravo" : u"Charlie");
        macro.repeatCount = 2 + m;
        macro.eventCount = 3 + m;
        for (int e = 0; e < 40; ++e) {
            macro.events[e].usage = static_cast<std::uint8_t>(4 + e + m);
            macro.events[e].action = static_cast<std::uint8_t>(1 + e % 2);
            macro.events[e].delayMs = static_cast<std::uint16_t>(10 * e + m);
        }
        library.append(macro);
    }
    const Seen seen = command(5, 1018, IDC_SELECT_MACRO_OK, [](HWND dialog) {
        const HWND list = ::GetDlgItem(dialog, IDC_SELECT_MACRO_LIST);
        EXPECT_EQ(::SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR) << "no macro yet";
        EXPECT_TRUE(clickRow(list, 1));
        EXPECT_TRUE(clickOn(dialog, IDC_SELECT_MACRO_MODE_0 + 2));
        EXPECT_TRUE(clickOn(dialog, IDC_SELECT_MACRO_OK));
    });
    EXPECT_EQ(seen.owner, parent.m_hWnd);
    EXPECT_FALSE(seen.ownerEnabled);
    const MacroRecord& bravo = *library.macroAt(1);
    EXPECT_EQ(button(5).functionCode, 16);
    EXPECT_EQ(button(5).macroIndex, 1);
    EXPECT_EQ(button(5).macroPlayMode, 2);
    EXPECT_EQ(button(5).macroParam, 3);
    EXPECT_EQ(button(5).macroEventCount, 4);
    EXPECT_EQ(std::memcmp(button(5).macroEvents, bravo.events, sizeof bravo.events), 0);
    EXPECT_EQ(page.label(5).GetText(), L"Bravo");

    // After an earlier macro is deleted, the dialog opens on the button's macro by its name.
    library.remove(0);
    int selected = -2;
    command(5, 1018, IDC_SELECT_MACRO_OK, [&](HWND dialog) {
        selected = static_cast<int>(
            ::SendDlgItemMessageW(dialog, IDC_SELECT_MACRO_LIST, LB_GETCURSEL, 0, 0));
        EXPECT_TRUE(clickOn(dialog, IDC_SELECT_MACRO_OK));
    });
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(button(5).functionCode, 16);
    EXPECT_EQ(button(5).macroIndex, 0);
    EXPECT_EQ(page.label(5).GetText(), L"Bravo");
}

TEST_F(BasicPageDialogsTest, TheLeftClickWarningComesInsteadOfTheShortcutDialog) {
    const ButtonRecord before = button(0);
    bool shortcutSeen = false;
    const DWORD uiThread = ::GetCurrentThreadId();
    const Seen seen = command(0, 1017, IDC_WARN_OK, [&](HWND dialog) {
        shortcutSeen = FindThreadDialog(uiThread, IDC_SHORTCUT_OK) != nullptr;
        EXPECT_TRUE(clickOn(dialog, IDC_WARN_OK));
    });
    EXPECT_FALSE(shortcutSeen);
    EXPECT_EQ(seen.owner, parent.m_hWnd);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(std::memcmp(&before, &button(0), sizeof before), 0) << "nothing changed";
    EXPECT_EQ(page.label(0).GetText(), L"T1003");
    EXPECT_TRUE(parent.IsWindowEnabled());
}

}  // namespace
