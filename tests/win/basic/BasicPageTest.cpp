// The basic page under Wine: laid out from the generated skin, every handler on the active
// profile of a session the test owns, the dialogs answered by the test. Clicks on the page's own
// controls go through real mouse input; menus are closed with Escape from a timer, as a person
// would close them.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "MessageRecorder.h"
#include "buttons/CButtonDlg.h"
#include "settings/Defaults.h"
#include "settings/Session.h"
#include "settings/UsKeyboardLayout.h"
#include "TestPageHost.h"
#include "skin/SkinMessages.h"

using namespace thrymax;

namespace {

const int kPageX = 10, kPageY = 200;

// Answers the page's dialogs as the test says and counts them.
class ScriptedDialogs : public TestPageHost {
public:
    void warnLeftClick() override { ++warnings; }
    // Counts the ask and keeps the preset it was opened with, then runs the hook, where a test
    // changes the block as a reload would while the dialog is open. With no answer set it returns
    // false, as Cancel does; otherwise it writes the answer back through the reference.
    bool askKeyCombination(ShortcutPreset& keys) override {
        ++shortcutAsks;
        shortcutPresetSeen = keys;
        if (whileShortcutOpen) whileShortcutOpen();
        if (!shortcutAnswer) return false;
        keys = *shortcutAnswer;
        return true;
    }
    // Keeps the preset and the carried name so tests can check what the page opened the dialog
    // with. An answer below -1 is Cancel. -1 is passed through as a position that names no macro,
    // and the page then gives the button its default function. The play mode is always 2.
    bool askMacro(const MacroLibrary&, const MacroChoicePreset& preset,
                  const std::u16string& carried, int& playMode, int& index) override {
        ++macroAsks;
        macroPresetSeen = preset;
        macroNameSeen = carried;
        if (whileMacroOpen) whileMacroOpen();
        if (macroAnswer < -1) return false;
        playMode = 2;
        index = macroAnswer;
        return true;
    }
    // Zero stands for Cancel, so a test sets a non-zero colour to have it accepted.
    bool pickColour(COLORREF& colour) override {
        ++colourAsks;
        if (!colourAnswer) return false;
        colour = colourAnswer;
        return true;
    }
    // Counters start at zero for each test because SetUp builds a fresh fixture, dialogs included.
    int warnings = 0, shortcutAsks = 0, macroAsks = 0, colourAsks = 0;
    std::optional<ShortcutPreset> shortcutAnswer;
    ShortcutPreset shortcutPresetSeen;
    std::function<void()> whileShortcutOpen;
    int macroAnswer = -2;  // below -1: Cancel
    MacroChoicePreset macroPresetSeen;
    std::u16string macroNameSeen;
    std::function<void()> whileMacroOpen;
    COLORREF colourAnswer = 0;
};

// Presses Escape a moment after a menu has opened (the page's menus run their own loop).
class MenuCloser {
public:
    // A thread timer with no window fires every 120 ms. The menu's own modal loop dispatches it,
    // which lets the callback close a menu that would otherwise block the test. The flag is static
    // because a TIMERPROC gets no object pointer, so only one closer should live at a time.
    MenuCloser() {
        s_sawMenu = false;
        m_timer = ::SetTimer(nullptr, 0, 120, &MenuCloser::Tick);
    }
    // Killing the timer at scope end stops stray Escape presses from reaching later steps or
    // tests.
    ~MenuCloser() { ::KillTimer(nullptr, m_timer); }
    static bool sawMenu() { return s_sawMenu; }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        // "#32768" is the standard popup-menu window class. With no menu open, the tick sends
        // nothing, so the page itself never receives the Escape.
        if (!::FindWindowW(L"#32768", nullptr)) return;
        s_sawMenu = true;
        INPUT keys[2]{};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_ESCAPE;
        // A key-down and key-up pair, sent together so the menu sees a complete press.
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, keys, sizeof(INPUT));
    }
    UINT_PTR m_timer;
    static bool s_sawMenu;
};
bool MenuCloser::s_sawMenu = false;

class BasicPageTest : public ::testing::Test {
protected:
    // One parent window serves the whole suite, placed at kPageX, kPageY on screen. The hover test
    // relies on this when it aims at the page's background by screen coordinates.
    static void SetUpTestSuite() {
        // The skins the build generated, beside the program.
        s_context.skinsFolder = ExeFolder() + L"..\\bin\\skins\\";
        s_parent = new MessageRecorder;
        s_parent->Create(kPageX, kPageY, 900, 400, RGB(0, 0, 0));
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    // Every test starts from the defaults in the working block. The dialogs must be connected
    // before CreatePage, since handlers may use them as soon as the page exists. Pump(60) lets
    // layout and first paints run before the test looks at controls.
    void SetUp() override {
        fillDefaults(*block);
        page = std::make_unique<CButtonDlg>();
        page->connect(session, dialogs);
        ASSERT_TRUE(page->CreatePage(s_parent, s_context));
        page->MoveWindow(0, 0, 900, 400, TRUE);
        page->ShowWindow(SW_SHOW);
        page->refreshBasicPage();
        Pump(60);
    }
    // Pumping after destruction lets the destroy messages finish before the next test creates a
    // page under the same parent.
    void TearDown() override {
        page->DestroyWindow();
        page.reset();
        Pump(20);
    }

    // Indexes with no range check. Tests that set currentProfile to 5, 7 or 9, which they treat as
    // no active profile, put it back before calling this.
    ProfileRecord& active() { return block->profiles[block->currentProfile]; }
    ButtonRecord& button(int i) { return active().buttons[i]; }
    // Screen point at the middle of a control of the page.
    static POINT middleOf(HWND control) {
        RECT r;
        ::GetWindowRect(control, &r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    static void clickOn(HWND control) {
        const POINT p = middleOf(control);
        MouseMoveTo(p.x, p.y);
        MouseLeftDown();
        MouseLeftUp();
    }
    // Sets the button as the label's menu would, then runs the command handler directly, so no
    // popup menu opens.
    void choose(int buttonIndex, UINT command) {
        page->menuButton = buttonIndex;
        page->onFunctionCommand(command);
    }
    // The button sends its click (what a released mouse press on it sends).
    // The notification a button sends its parent when clicked: its identifier and its handle.
    void sendClick(HWND control) {
        // SendMessage runs the handler before returning, so results can be checked at once. No
        // mouse is involved, so no hover happens.
        page->SendMessage(WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(control), BN_CLICKED),
                          reinterpret_cast<LPARAM>(control));
    }

    static MessageRecorder* s_parent;
    static SkinContext s_context;
    // The session the page edits; the test reads and sets its working copy directly, as the
    // monitor's reloads do.
    Session session;
    // Bound after session, which is declared before it. Writing through this pointer changes the
    // data the page reads, as a reload does. page is declared last, so it is destroyed before the
    // dialogs and session it was connected to.
    SettingsBlock* block = &session.uncheckedWorking();
    MacroLibrary& library = session.macroLibrary();
    ScriptedDialogs dialogs;
    std::unique_ptr<CButtonDlg> page;
};

MessageRecorder* BasicPageTest::s_parent = nullptr;
SkinContext BasicPageTest::s_context;

// Label item values 200+i and stage identifiers 500+s are the values the hover and stage messages
// carry in later tests. With the defaults, only the first five stages are visible, stage 1 is
// current and selector 2 is checked.
TEST_F(BasicPageTest, LaysOutEveryControlFromTheSkinAndShowsTheProfile) {
    for (int i = 0; i < CButtonDlg::kLabelCount; ++i) {
        ASSERT_NE(page->label(i).m_hWnd, nullptr) << i;
        EXPECT_EQ(page->label(i).m_itemValue, 200 + i);
        EXPECT_FALSE(page->highlight(i).IsWindowVisible());
        EXPECT_NE(page->highlightPicture(i).GetPicture(), nullptr) << "highlight picture " << i;
    }
    EXPECT_NE(page->mousePicture(), nullptr) << "mouse.jpg decodes";
    EXPECT_EQ(page->label(0).GetText(), L"T1003");
    EXPECT_EQ(page->label(3).GetText(), L"T1006");
    EXPECT_EQ(page->label(7).GetText(), L"T1019");
    EXPECT_EQ(page->resetButton().GetText(), L"T158");
    EXPECT_EQ(page->lightEffectButton().GetText(), L"T171") << "effect 2";
    EXPECT_EQ(page->lightOptionButton().GetText(), L"T1091") << "rate 2";
    EXPECT_EQ(page->selector(2).GetChecked(), 1);
    EXPECT_EQ(page->selector(0).GetChecked(), 0);
    for (int s = 0; s < CButtonDlg::kStageCount; ++s) {
        EXPECT_EQ(page->stage(s).GetDlgCtrlID(), 500 + s);
        EXPECT_EQ(page->stage(s).value(), active().dpiValues[s]);
        EXPECT_EQ(page->stageColour(s).GetColour(), active().dpiColors[s]);
        EXPECT_EQ(page->stage(s).IsWindowVisible() != 0, s < 5) << s;
    }
    EXPECT_EQ(page->stage(1).current(), 1);
    EXPECT_EQ(page->stageColour(1).GetChecked(), 1);
    EXPECT_EQ(page->stage(0).caption(), L"T160");
    EXPECT_EQ(page->stage(6).caption(), L"T165");
}

// Code 1 is the left click. The page refuses to take it from its only holder, and warns whether
// the new function is a plain command (1004) or needs a dialog (1017).
TEST_F(BasicPageTest, LeftClickRuleInBothOrders) {
    for (int i = 1; i < kButtonsPerProfile; ++i) ASSERT_NE(button(i).functionCode, 1);
    choose(0, 1004);
    EXPECT_EQ(dialogs.warnings, 1);
    EXPECT_EQ(button(0).functionCode, 1) << "the only left click stays";
    choose(0, 1017);
    EXPECT_EQ(dialogs.warnings, 2);
    EXPECT_EQ(dialogs.shortcutAsks, 0) << "refused before any dialog opens";
    // Once button 3 also clicks left, button 0 may leave code 1: 1004 gives it code 2 with no new
    // warning.
    choose(3, 1003);
    choose(0, 1004);
    EXPECT_EQ(dialogs.warnings, 2);
    EXPECT_EQ(button(0).functionCode, 2);
    EXPECT_EQ(button(3).functionCode, 1);
    EXPECT_EQ(page->label(0).GetText(), L"T1004");
    EXPECT_EQ(page->label(3).GetText(), L"T1003");
}

TEST_F(BasicPageTest, KeyCombinationIsKeptWhenTheButtonLeavesCode5) {
    // The set flags are the first and third. The stored modifiers below are 0x01 | 0x04 = 0x05,
    // and both flags read back as ctrl and alt.
    dialogs.shortcutAnswer = ShortcutPreset{0x0E, true, false, true, false};  // Ctrl+Alt+K
    choose(3, 1017);
    EXPECT_EQ(button(3).functionCode, 5);
    EXPECT_EQ(button(3).modifiers, 0x05);
    EXPECT_EQ(button(3).keyCode, 0x0E);
    EXPECT_EQ(button(3).macroEventCount, 1);
    EXPECT_EQ(page->label(3).GetText(), L"Ctrl+Alt+K");
    // Reopened on code 5, the dialog starts with the stored combination.
    dialogs.shortcutAnswer.reset();
    choose(3, 1017);
    EXPECT_EQ(dialogs.shortcutPresetSeen.keyCode, 0x0E);
    EXPECT_TRUE(dialogs.shortcutPresetSeen.ctrl && dialogs.shortcutPresetSeen.alt);
    EXPECT_EQ(button(3).functionCode, 5) << "Cancel changes nothing";

    // Eight bytes are three char16_t plus the terminator. The switch to code 7 below must clear
    // this name and the event count, yet keep the key and modifiers.
    std::memcpy(button(3).macroName, u"Old", 8);
    choose(3, 1006);
    EXPECT_EQ(button(3).functionCode, 7);
    EXPECT_EQ(button(3).modifiers, 0x05);
    EXPECT_EQ(button(3).keyCode, 0x0E);
    EXPECT_EQ(button(3).macroEventCount, 0);
    EXPECT_EQ(button(3).macroName[0], 0);
    // A button on another code starts the dialog empty.
    choose(4, 1017);
    EXPECT_EQ(dialogs.shortcutPresetSeen.keyCode, 0);
    EXPECT_FALSE(dialogs.shortcutPresetSeen.ctrl);
}

TEST_F(BasicPageTest, AReloadWhileTheShortcutDialogIsOpenIsCheckedAgain) {
    choose(3, 1003);  // buttons 0 and 3 click left
    dialogs.shortcutAnswer = ShortcutPreset{0x0E, true, false, false, false};
    // The monitor's reload replaces the block while the dialog is open: button 3 is now the
    // only left click of the profile.
    dialogs.whileShortcutOpen = [&] { button(0).functionCode = 2; };
    choose(3, 1017);
    EXPECT_EQ(dialogs.warnings, 1);
    EXPECT_EQ(button(3).functionCode, 1);
    // The same while the profile disappears from under the dialog: nothing happens.
    dialogs.whileShortcutOpen = [&] { block->currentProfile = 9; };
    choose(3, 1017);
    block->currentProfile = 0;
    EXPECT_EQ(button(3).functionCode, 1);
}

TEST_F(BasicPageTest, AReloadWhileTheMacroDialogIsOpenIsCheckedAgain) {
    MacroRecord macro{};
    macro.setName(u"Burst");
    macro.eventCount = 2;
    library.append(macro);
    choose(3, 1003);
    dialogs.macroAnswer = 0;
    // As in the shortcut case, the left-click check is repeated after askMacro returns, so the
    // accepted macro is refused.
    dialogs.whileMacroOpen = [&] { button(0).functionCode = 2; };
    choose(3, 1018);
    EXPECT_EQ(dialogs.warnings, 1);
    EXPECT_EQ(button(3).functionCode, 1) << "the only left click stays";
    EXPECT_EQ(button(3).macroName[0], 0);
    // With the second left click back, the record (as the reload left it) takes the macro.
    button(0).functionCode = 1;
    // Twelve bytes are "Stale" plus the terminator. The macro's name must replace what the reload
    // left, as the label shows.
    dialogs.whileMacroOpen = [&] { std::memcpy(button(3).macroName, u"Stale", 12); };
    choose(3, 1018);
    EXPECT_EQ(dialogs.warnings, 1);
    EXPECT_EQ(button(3).functionCode, 16);
    EXPECT_EQ(page->label(3).GetText(), L"Burst");
    // Counting asks shows the dialog did open for button 7 even though, with profile 5 gone,
    // nothing was written; button 7 keeps its default code 6.
    const int asked = dialogs.macroAsks;
    dialogs.whileMacroOpen = [&] { block->currentProfile = 5; };
    choose(7, 1018);
    block->currentProfile = 0;
    EXPECT_EQ(dialogs.macroAsks, asked + 1);
    EXPECT_EQ(button(7).functionCode, 6) << "no profile after the dialog: nothing written";
}

TEST_F(BasicPageTest, MacroChoiceCopiesTheMacroWithTheClampedEventCount) {
    MacroRecord macro{};
    macro.setName(u"Twenty-three characters");
    macro.repeatCount = 3;
    // The page clamps the count to 40 when copying, and copies the repeat count into macroParam.
    macro.eventCount = 45;  // more than a record holds
    library.append(macro);
    dialogs.macroAnswer = 0;
    choose(5, 1018);
    // A button not yet on code 16 opens the dialog at index -1 with no carried name. The second
    // opening, on code 16, starts at the macro's row 0 and carries its name.
    EXPECT_EQ(dialogs.macroPresetSeen.libraryIndex, -1) << "not yet a macro button";
    EXPECT_EQ(dialogs.macroNameSeen, u"");
    EXPECT_EQ(button(5).functionCode, 16);
    EXPECT_EQ(button(5).macroEventCount, 40);
    EXPECT_EQ(button(5).macroParam, 3);
    EXPECT_EQ(button(5).macroPlayMode, 2);
    EXPECT_EQ(page->label(5).GetText(), L"Twenty-three characters");
    // A position that names no macro gives the button its default function.
    dialogs.macroAnswer = -1;
    choose(5, 1018);
    EXPECT_EQ(dialogs.macroPresetSeen.libraryIndex, 0);
    EXPECT_EQ(dialogs.macroNameSeen, u"Twenty-three characters") << "the row opened on";
    EXPECT_EQ(button(5).functionCode, 13);
    EXPECT_EQ(button(5).macroName[0], 0);
}

TEST_F(BasicPageTest, LabelsOfCodesWithoutAMenuEntry) {
    // Codes outside the menus still map to labels; some map to an empty text. Button 8 is reset to
    // code 4 each round to show that refreshing every label leaves its text right.
    const struct {
        int code;
        const wchar_t* label;
    } cases[] = {{22, L"T1016"}, {45, L""}, {60, L""}, {17, L"T1057"}, {44, L"T1049"}, {0, L""}};
    for (const auto& c : cases) {
        button(7).functionCode = static_cast<std::uint8_t>(c.code);
        button(8).functionCode = 4;
        page->refreshButtonLabels();
        EXPECT_EQ(page->label(7).GetText(), c.label) << c.code;
        EXPECT_EQ(page->label(8).GetText(), L"T1012");
    }
}

// Effect 0 with colour index 10 shows one pair of texts. Command 3001 switches to effect 5, which
// also changes the option button's text.
TEST_F(BasicPageTest, LightEffectAndOptionLabels) {
    active().lightEffect = 0;
    active().lightColorIndex = 10;
    page->refreshBasicPage();
    EXPECT_EQ(page->lightEffectButton().GetText(), L"T169");
    EXPECT_EQ(page->lightOptionButton().GetText(), L"T1089");
    page->onLightEffectCommand(3001);
    EXPECT_EQ(active().lightEffect, 5);
    EXPECT_EQ(page->lightEffectButton().GetText(), L"T168");
    EXPECT_EQ(page->lightOptionButton().GetText(), L"T1079");
    {
        MenuCloser closer;
        // The label refresh after 3001 set the re-open guard, so the click must come later than
        // the guard for the missing menu to mean something.
        Pump(250);  // past the re-open guard the label refresh set
        sendClick(page->lightOptionButton().m_hWnd);
        Pump(300);
        EXPECT_FALSE(MenuCloser::sawMenu()) << "effect 5 has no option menu";
    }
    // Under effect 3004, option command 4003 stores rate 1, and 4007 shows the text "0".
    page->onLightEffectCommand(3004);
    page->onLightOptionCommand(4003);
    EXPECT_EQ(active().lightRate, 1);
    EXPECT_EQ(page->lightOptionButton().GetText(), L"T1092");
    page->onLightOptionCommand(4007);
    EXPECT_EQ(page->lightOptionButton().GetText(), L"0");
    // Index 200 names no text, so the label is emptied rather than left with the old text.
    active().lightColorIndex = 200;
    active().lightEffect = 0;
    page->refreshLightOptionLabel();
    EXPECT_EQ(page->lightOptionButton().GetText(), L"") << "an index that names no text";
}

TEST_F(BasicPageTest, StageNotificationsStoreAndMark) {
    const struct {
        WPARAM word;
        LPARAM id;
    } notes[] = {{(2 << 16) | 9, 502},
                 {(1 << 16) | 257, 503},
                 {(2 << 16) | 40, 508},
                 {(7 << 16) | 1, 501},
                 {(3 << 16) | 0, 504}};
    // Posted, not sent, so the notes are handled in order during Pump, as a slider's notifications
    // would be.
    for (const auto& n : notes) page->PostMessage(WM_DPI_STAGE, n.word, n.id);
    Pump(40);
    EXPECT_EQ(active().dpiValues[2], 9);
    EXPECT_EQ(active().dpiEnabled[3], 1) << "the low byte only";
    EXPECT_EQ(active().currentDpiStage, 4);
    EXPECT_EQ(page->stage(4).current(), 1);
    EXPECT_EQ(page->stage(1).current(), 0);
    EXPECT_EQ(page->stageColour(4).GetChecked(), 1);

    // Rows 6 and 7 are never marked or unmarked by a stage, theirs or another: each keeps the
    // mark it has, whichever stage is shown.
    const struct {
        int row6, row7;  // the marks set on rows 6 and 7 before the stage is shown
        int stage;
    } shows[] = {{1, 0, 2}, {0, 1, 6}, {1, 0, 7}, {0, 1, 0}, {1, 1, 5}, {0, 0, 6}};
    // For each shown stage, rows 0 to 5 mark only that stage, and all eight colour buttons follow
    // it. Showing 6 or 7 therefore unmarks every row from 0 to 5.
    for (const auto& c : shows) {
        SCOPED_TRACE(c.stage);
        page->stage(6).setCurrent(c.row6);
        page->stage(7).setCurrent(c.row7);
        page->showDpiStage(c.stage);
        for (int s = 0; s < 6; ++s) EXPECT_EQ(page->stage(s).current(), s == c.stage ? 1 : 0) << s;
        EXPECT_EQ(page->stage(6).current(), c.row6);
        EXPECT_EQ(page->stage(7).current(), c.row7);
        for (int s = 0; s < 8; ++s)
            EXPECT_EQ(page->stageColour(s).GetChecked(), s == c.stage ? 1 : 0) << s;
    }
}

TEST_F(BasicPageTest, DraggingAStageSliderStoresTheValueInTheActiveProfile) {
    // Profile 2 is made active so the check on profile 0 shows the drag did not write to whichever
    // profile is first.
    block->currentProfile = 2;
    page->refreshBasicPage();
    const int before = active().dpiValues[0];
    RECT thumb;
    ::GetWindowRect(page->stage(0).slider().Thumb().m_hWnd, &thumb);
    const POINT start{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    MouseMoveTo(start.x, start.y);
    MouseLeftDown();
    // A 40-pixel drag to the right must raise the value. The exact amount depends on the slider's
    // scale, so only the direction and the agreement with the control are checked.
    MouseMoveTo(start.x + 40, start.y);
    MouseLeftUp();
    Pump(40);
    EXPECT_GT(active().dpiValues[0], before);
    EXPECT_EQ(active().dpiValues[0], page->stage(0).value());
    EXPECT_EQ(block->profiles[0].dpiValues[0], 8) << "other profiles keep theirs";
}

TEST_F(BasicPageTest, SelectorResetAndColourButtonsEditTheActiveProfile) {
    block->currentProfile = 1;
    page->refreshBasicPage();
    // Real mouse input on profile 1: the selection goes to the active profile only, and profile 0
    // keeps its default of 2.
    clickOn(page->selector(0).m_hWnd);
    EXPECT_EQ(active().selectorIndex, 0);
    EXPECT_EQ(page->selector(0).GetChecked(), 1);
    EXPECT_EQ(page->selector(2).GetChecked(), 0);
    EXPECT_EQ(block->profiles[0].selectorIndex, 2);

    dialogs.colourAnswer = RGB(1, 2, 3);
    clickOn(page->stageColour(3).m_hWnd);
    EXPECT_EQ(active().dpiColors[3], RGB(1, 2, 3));
    EXPECT_EQ(page->stageColour(3).GetColour(), RGB(1, 2, 3));
    dialogs.colourAnswer = 0;  // Cancel
    // The light colour button asks the same dialog. Cancel leaves the default light colour as it
    // was.
    clickOn(page->lightColourButton().m_hWnd);
    EXPECT_EQ(dialogs.colourAsks, 2);
    EXPECT_EQ(active().lightColor, 0x0000FFu);

    button(4).functionCode = 30;
    block->profiles[0].buttons[4].functionCode = 30;
    // Reset restores the active profile's buttons to their defaults, so button 4 returns to code 8
    // while profile 0 keeps code 30.
    clickOn(page->resetButton().m_hWnd);
    EXPECT_EQ(button(4).functionCode, 8);
    EXPECT_EQ(block->profiles[0].buttons[4].functionCode, 30) << "only the active profile";
    EXPECT_EQ(page->label(4).GetText(), L"T1007");
}

TEST_F(BasicPageTest, HoveringALabelShowsItsHighlight) {
    // Starting on the background makes the next move an entry onto the label, which is what starts
    // the hover.
    MouseMoveTo(kPageX + 490, kPageY + 300);  // the page's background
    MouseMoveTo(middleOf(page->label(3).m_hWnd).x, middleOf(page->label(3).m_hWnd).y);
    Pump(40);
    EXPECT_TRUE(page->highlight(3).IsWindowVisible());
    EXPECT_NE(page->highlight(3).GetPicture(), nullptr) << "decoded when first shown";
    // Moving straight from label 3 to label 10 must hide the first highlight and show the second,
    // with no background in between.
    MouseMoveTo(middleOf(page->label(10).m_hWnd).x, middleOf(page->label(10).m_hWnd).y);
    Pump(40);
    EXPECT_FALSE(page->highlight(3).IsWindowVisible());
    EXPECT_TRUE(page->highlight(10).IsWindowVisible());
}

TEST_F(BasicPageTest, AMenuClosedByAClickDoesNotReopenAtOnce) {
    {
        MenuCloser closer;
        // The real click opens label 2's menu, and the closer dismisses it. Closing it arms a
        // guard against an immediate re-open.
        clickOn(page->label(2).m_hWnd);
        EXPECT_TRUE(MenuCloser::sawMenu());
    }
    EXPECT_EQ(page->menuButton, 2);
    // Sent within 200 ms of the close, the click is ignored, so menuButton stays 2. After 250 ms,
    // the same click opens label 5's menu.
    sendClick(page->label(5).m_hWnd);  // within 200 ms of the close
    EXPECT_EQ(page->menuButton, 2);
    Pump(250);
    {
        MenuCloser closer;
        sendClick(page->label(5).m_hWnd);
    }
    EXPECT_EQ(page->menuButton, 5);
}

TEST_F(BasicPageTest, RepeatedRefreshesHoversAndMenusLeakNoGdiObject) {
    // Each round switches through profiles 0 to 4, hovers on and off labels 200 to 204, forces a
    // synchronous repaint and opens one menu past its guard. This exercises every path that
    // creates GDI objects.
    auto round = [&] {
        for (int k = 0; k < 5; ++k) {
            block->currentProfile = k;
            page->refreshBasicPage();
            page->PostMessage(WM_SKIN_HOVER, 1, 200 + k);
            page->PostMessage(WM_SKIN_HOVER, 0, 200 + k);
            page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            Pump(10);
        }
        MenuCloser closer;
        Pump(210);
        sendClick(page->label(1).m_hWnd);
    };
    // First uses create fonts, tooltips and caches once (three objects in the second round).
    round();
    round();
    // Counted after two warm-up rounds, so one-time creations are excluded. The floor of 50 shows
    // the probe is counting this process's bitmaps at all.
    const int before = CountGdiObjects();
    ASSERT_GT(before, 50) << "the probe sees the page's bitmaps";
    for (int i = 0; i < 4; ++i) round();
    EXPECT_EQ(CountGdiObjects(), before);
}

TEST_F(BasicPageTest, AProfileSwitchShowsTheNewProfilePaintedWhenItReturns) {
    SettingsBlock& b = *block;
    for (int i = 0; i < kButtonsPerProfile; ++i) b.profiles[3].buttons[i].functionCode = 12;
    b.profiles[3].dpiValues[2] = 77;
    b.profiles[3].dpiColors[4] = RGB(1, 2, 3);
    b.profiles[3].selectorIndex = 0;
    b.profiles[3].currentDpiStage = 4;
    b.profiles[3].lightEffect = 0;
    b.profiles[3].lightColorIndex = 3;
    // Lets the paints left from SetUp finish, so any region still invalid after the switch comes
    // from refreshBasicPage.
    Pump(20);
    b.currentProfile = 3;
    page->refreshBasicPage();
    std::vector<HWND> changed = {page->lightEffectButton().m_hWnd, page->lightOptionButton().m_hWnd,
                                 page->selector(0).m_hWnd, page->stageColour(4).m_hWnd,
                                 page->stage(4).m_hWnd};
    for (int i = 0; i < CButtonDlg::kLabelCount; ++i) {
        EXPECT_EQ(page->label(i).GetText(), L"T1011") << i;
        changed.push_back(page->label(i).m_hWnd);
    }
    EXPECT_EQ(page->stage(2).value(), 77);
    EXPECT_EQ(page->stageColour(4).GetColour(), RGB(1, 2, 3));
    EXPECT_EQ(page->selector(0).GetChecked(), 1);
    EXPECT_EQ(page->stage(4).current(), 1);
    EXPECT_EQ(page->lightOptionButton().GetText(), L"T1082");
    // Nothing is left to paint later: the user sees the new profile as soon as the switch ends.
    for (HWND control : changed) {
        // A false GetUpdateRect means no invalid region is pending, so the refresh painted the
        // control before returning.
        EXPECT_FALSE(::GetUpdateRect(control, nullptr, FALSE)) << control;
    }
    EXPECT_FALSE(::GetUpdateRect(page->stage(2).valueLabel().m_hWnd, nullptr, FALSE));
}

TEST_F(BasicPageTest, ABlockWithoutAnActiveProfileSurvivesEveryAction) {
    // Profile 7 does not exist. Every handler below must then do nothing rather than touch a
    // record or open a dialog. Profile 0's colour index is set out of range for the check at the
    // end.
    block->currentProfile = 7;
    block->profiles[0].lightColorIndex = 200;
    page->refreshBasicPage();
    // Button indexes run from -1 to 21. For example, id 1000 gives 1000 % 23 = 11, so button 10.
    // This reaches indexes outside the button range as well as command ids outside the menus.
    for (UINT id = 1000; id <= 2000; id += 7) choose(static_cast<int>(id % 23) - 1, id);
    for (UINT id = 3001; id <= 3010; ++id) page->onLightEffectCommand(id);
    for (UINT id = 4001; id <= 4020; ++id) page->onLightOptionCommand(id);
    // Identifiers 499 to 508 reach past both ends of the stage range, 500 upward.
    for (LPARAM id = 499; id <= 508; ++id) page->PostMessage(WM_DPI_STAGE, (3 << 16) | 1, id);
    for (LPARAM item = 0; item < 300; item += 13) page->PostMessage(WM_SKIN_HOVER, 1, item);
    Pump(40);
    std::vector<HWND> controls = {page->resetButton().m_hWnd, page->lightEffectButton().m_hWnd,
                                  page->lightOptionButton().m_hWnd,
                                  page->lightColourButton().m_hWnd};
    for (int i = 0; i < 20; ++i) controls.push_back(page->label(i).m_hWnd);
    for (int j = 0; j < 4; ++j) controls.push_back(page->selector(j).m_hWnd);
    for (int s = 0; s < 5; ++s) controls.push_back(page->stageColour(s).m_hWnd);
    // Sent clicks on the plain buttons, the labels, the selectors and the colour buttons. None of
    // them may ask for a colour or warn without a profile.
    for (HWND control : controls) sendClick(control);
    // The menu buttons, each past the re-open guard (every label takes the same path).
    for (HWND control : {page->label(0).m_hWnd, page->label(19).m_hWnd,
                         page->lightEffectButton().m_hWnd, page->lightOptionButton().m_hWnd}) {
        // A new closer for each menu click. The 210 ms pump gets past the guard the previous close
        // armed.
        MenuCloser closer;
        Pump(210);
        sendClick(control);
    }
    EXPECT_EQ(dialogs.colourAsks, 0);
    EXPECT_EQ(dialogs.warnings, 0);

    // The same block with its profile back: the stored colour index names no text.
    block->currentProfile = 0;
    block->profiles[0].lightEffect = 0;
    page->refreshBasicPage();
    EXPECT_EQ(page->lightOptionButton().GetText(), L"");
    EXPECT_TRUE(::IsWindow(page->m_hWnd));
}

}  // namespace
