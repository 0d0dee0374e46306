// The basic page with the dialogs the program shows: the key-combination dialog, the macro
// selection dialog and the left-click warning open over the window the page sits in, and a
// second thread answers them as a person does (real clicks and keys with xdotool) while the
// dialog's own loop runs.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../controls/ControlsTestSupport.h"
#include "MessageRecorder.h"
#include "skin/KeyHook.h"
#include "buttons/CButtonDlg.h"
#include "app/MainPageHost.h"
#include "skin/CMenuItemList.h"
#include "resource.h"
#include "settings/Defaults.h"
#include "settings/Session.h"
#include "settings/UsKeyboardLayout.h"
#include "SkinTestSupport.h"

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
        fillDefaults(*block);
        page.connect(session, dialogs);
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
    // The session the page edits; the test reads and sets its working copy directly, as the
    // monitor's reloads do.
    Session session;
    SettingsBlock* block = &session.uncheckedWorking();
    MacroLibrary& library = session.macroLibrary();
    UsKeyboardLayout layout;
    // The program's own host, owned by the window the page sits in.
    MainPageHost dialogs{&parent, context, layout, L"", testText};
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

// The dialog's four modifier toggles as the screen shows them, once two looks in a row agree.
std::vector<std::vector<COLORREF>> modifierLooks(HWND dialog) {
    std::vector<std::vector<COLORREF>> looks, before;
    for (int round = 0; round < 30; ++round) {
        looks.clear();
        for (int m = 0; m < 4; ++m) {
            RECT r{};
            ::GetWindowRect(::GetDlgItem(dialog, IDC_SHORTCUT_CTRL + m), &r);
            GdiBitmap shot = CaptureScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
            looks.push_back(PixelsOf(shot.get()));
        }
        if (looks == before) return looks;
        before = looks;
        ::Sleep(100);
    }
    ADD_FAILURE() << "the modifier toggles kept changing";
    return looks;
}

// Leaves the pointer on the key field, away from the toggles (no hover look on them).
void restOnKeyField(HWND dialog) {
    const POINT at = CentreOf(::GetDlgItem(dialog, IDC_SHORTCUT_KEY));
    Xdo("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
}

TEST_F(BasicPageDialogsTest, ShiftAndWinReachTheRecordAndAStoredCombinationReopensTicked) {
    enum { kCtrl = 1, kShift = 2, kAlt = 4, kWin = 8 };
    const struct {
        int button;
        int ticked;  // the toggles a person clicks, as modifier bits
        const char* key;
        std::uint8_t usage;
        const wchar_t* label;
    } cases[] = {
        {6, kShift, "k", 0x0E, L"Shift+K"},
        {7, kWin, "m", 0x10, L"Win+M"},
        {8, kShift | kWin, "z", 0x1D, L"Shift+Win+Z"},
        {9, kCtrl | kShift | kAlt | kWin, "k", 0x0E, L"Ctrl+Shift+Alt+Win+K"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.label));
        const std::wstring letter(c.label + std::wcslen(c.label) - 1);
        std::vector<std::vector<COLORREF>> unticked;
        command(c.button, 1017, IDC_SHORTCUT_OK, [&](HWND dialog) {
            restOnKeyField(dialog);
            unticked = modifierLooks(dialog);
            for (int m = 0; m < 4; ++m) {
                if (c.ticked & (1 << m)) {
                    EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_CTRL + m));
                }
            }
            EXPECT_TRUE(XKeys(c.key));
            EXPECT_TRUE(WaitFor([&] { return itemText(dialog, IDC_SHORTCUT_KEY) == letter; }));
            EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_OK));
        });
        EXPECT_EQ(button(c.button).functionCode, 5);
        EXPECT_EQ(button(c.button).modifiers, c.ticked);
        EXPECT_EQ(button(c.button).keyCode, c.usage);
        EXPECT_EQ(page.label(c.button).GetText(), c.label);

        // Reopened, the stored modifiers are ticked and the others not; OK keeps them.
        command(c.button, 1017, IDC_SHORTCUT_OK, [&](HWND dialog) {
            EXPECT_TRUE(WaitFor([&] { return itemText(dialog, IDC_SHORTCUT_KEY) == letter; }));
            restOnKeyField(dialog);
            const auto looks = modifierLooks(dialog);
            for (int m = 0; m < 4; ++m) {
                EXPECT_EQ(looks[m] != unticked[m], (c.ticked & (1 << m)) != 0)
                    << "modifier toggle " << m << " (Ctrl, Shift, Alt, Win) shown ticked";
            }
            EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_OK));
        });
        EXPECT_EQ(button(c.button).modifiers, c.ticked) << "OK on the reopened dialog keeps them";
        EXPECT_EQ(button(c.button).keyCode, c.usage);

        // A click on the highest stored modifier unticks it: it was ticked.
        const int highest = c.ticked & kWin ? kWin : kShift;
        command(c.button, 1017, IDC_SHORTCUT_OK, [&](HWND dialog) {
            EXPECT_TRUE(WaitFor([&] { return itemText(dialog, IDC_SHORTCUT_KEY) == letter; }));
            EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_CTRL + (highest == kWin ? 3 : 1)));
            EXPECT_TRUE(clickOn(dialog, IDC_SHORTCUT_OK));
        });
        EXPECT_EQ(button(c.button).modifiers, c.ticked & ~highest);
    }
}

// One entry of an open menu: its command and the text it shows.
struct MenuEntry {
    UINT id;
    std::wstring text;
};

// The visible popup menu of the thread, or nullptr.
HWND OpenMenuOf(DWORD thread) {
    struct Search {
        DWORD thread;
        HWND found;
    } search{thread, nullptr};
    ::EnumWindows(
        [](HWND wnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            wchar_t name[16] = L"";
            ::GetClassNameW(wnd, name, 16);
            if (::GetWindowThreadProcessId(wnd, nullptr) == s->thread && ::IsWindowVisible(wnd) &&
                std::wstring(name) == L"#32768") {
                s->found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

TEST_F(BasicPageDialogsTest, EachLightMenuEntryStoresWhatItsTextSaysAndTheLabelsFollow) {
    ProfileRecord& active = block->profiles[block->currentProfile];
    // What each entry's text stands for: the field it writes and the value.
    struct Meaning {
        std::int32_t ProfileRecord::*field;
        int value;
    };
    std::map<std::wstring, Meaning> meanings = {
        {L"T168", {&ProfileRecord::lightEffect, 5}}, {L"T169", {&ProfileRecord::lightEffect, 0}},
        {L"T170", {&ProfileRecord::lightEffect, 1}}, {L"T171", {&ProfileRecord::lightEffect, 2}},
        {L"T1090", {&ProfileRecord::lightRate, 4}},  {L"T1091", {&ProfileRecord::lightRate, 2}},
        {L"T1092", {&ProfileRecord::lightRate, 1}},
    };
    for (int colour = 0; colour <= 10; ++colour)
        meanings[L"T" + std::to_wstring(1079 + colour)] = {&ProfileRecord::lightColorIndex, colour};

    // Clicks the button as a person does, reads the menu that opens, chooses the entry at
    // `position` with the arrow keys and Enter, and waits until the menu has gone.
    const DWORD uiThread = ::GetCurrentThreadId();
    auto choose = [&](CBitmapBtn& button, int position) {
        std::vector<MenuEntry> entries;
        std::atomic<bool> done{false};
        std::thread user([&] {
            ::Sleep(250);  // a person's next click comes after the page's re-open guard
            const POINT at = CentreOf(button.m_hWnd);
            EXPECT_TRUE(XClick(at.x, at.y));
            HWND menu = nullptr;
            if (!WaitFor([&] { return (menu = OpenMenuOf(uiThread)) != nullptr; })) {
                ADD_FAILURE() << "no menu opened";
                done = true;
                return;
            }
            const HMENU items = reinterpret_cast<HMENU>(::SendMessageW(menu, MN_GETHMENU, 0, 0));
            for (int i = 0; i < ::GetMenuItemCount(items); ++i) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_ID | MIIM_DATA;
                ::GetMenuItemInfoW(items, static_cast<UINT>(i), TRUE, &info);
                const auto* node = reinterpret_cast<const CMenuItemList::Node*>(info.dwItemData);
                entries.push_back(
                    {info.wID,
                     node ? std::wstring(node->text.begin(), node->text.end()) : std::wstring()});
            }
            std::string keys;
            for (int i = 0; i <= position; ++i) keys += "Down ";
            EXPECT_TRUE(XKeys(keys + "Return"));
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load() && !OpenMenuOf(uiThread); }, 15000));
        user.join();
        PumpUntil([] { return false; }, 100);  // the command and the label refresh that follow
        return entries;
    };
    // Chooses every entry of a menu in turn; each must store what its text says.
    auto everyEntry = [&](CBitmapBtn& button, const std::vector<UINT>& ids, const wchar_t* what) {
        for (int position = 0; position < static_cast<int>(ids.size()); ++position) {
            SCOPED_TRACE(Narrow(what) + " entry " + std::to_string(position));
            const ProfileRecord before = active;
            const std::vector<MenuEntry> entries = choose(button, position);
            ASSERT_EQ(entries.size(), ids.size());
            EXPECT_EQ(entries[position].id, ids[position]);
            const std::wstring text = entries[position].text;
            ASSERT_EQ(meanings.count(text), 1u) << "an entry shows " << Narrow(text);
            const Meaning meaning = meanings[text];
            EXPECT_EQ(active.*meaning.field, meaning.value) << Narrow(text);
            ProfileRecord expected = before;
            expected.*meaning.field = meaning.value;
            EXPECT_EQ(std::memcmp(&expected, &active, sizeof expected), 0)
                << "only that field changed";
            EXPECT_EQ(button.GetText(), text) << "the label says what was chosen";
        }
    };

    everyEntry(page.lightEffectButton(), {3001, 3002, 3003, 3004}, L"light effect");
    EXPECT_EQ(active.lightEffect, 2);
    EXPECT_EQ(page.lightOptionButton().GetText(),
              L"T" + std::to_wstring(active.lightRate == 1   ? 1092
                                     : active.lightRate == 2 ? 1091
                                                             : 1090));
    // A moving effect offers three speeds.
    everyEntry(page.lightOptionButton(), {4001, 4002, 4003}, L"speed");
    // Static light (the second effect entry) offers eleven colours, and the option label follows
    // the effect at once.
    choose(page.lightEffectButton(), 1);
    ASSERT_EQ(active.lightEffect, 0);
    EXPECT_EQ(page.lightOptionButton().GetText(),
              L"T" + std::to_wstring(1079 + active.lightColorIndex));
    std::vector<UINT> colours;
    for (UINT id = 4001; id <= 4011; ++id) colours.push_back(id);
    everyEntry(page.lightOptionButton(), colours, L"colour");
    // Lights off: the option label shows the first colour's text.
    choose(page.lightEffectButton(), 0);
    EXPECT_EQ(active.lightEffect, 5);
    EXPECT_EQ(page.lightOptionButton().GetText(), L"T1079");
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
