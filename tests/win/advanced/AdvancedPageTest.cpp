// The advanced page under Wine: laid out from the generated skin, every handler on the active
// profile and the macro library of a session the test owns, the dialogs answered by
// the test. The page's controls are clicked and typed into with real input (xdotool); keys for a
// recording go to whatever window has the focus, as a person's do, and the keyboard hook takes
// them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../controls/ControlsTestSupport.h"
#include "MessageRecorder.h"
#include "advanced/CSensitivityDlg.h"
#include "skin/KeyHook.h"
#include "settings/Defaults.h"
#include "settings/MacroFileIo.h"
#include "settings/Session.h"
#include "skin/SkinMessages.h"
#include "TestPageHost.h"

using namespace thrymax;

namespace {

const int kPageX = 10, kPageY = 200;
// HID usages of the keys the tests type.
constexpr std::uint8_t kUsageA = 4, kUsageB = 5, kUsageC = 6, kUsageD = 7;

// Answers the page's dialogs as the test says and counts them.
class ScriptedDialogs : public TestPageHost {
public:
    bool confirmRestoreDefaults() override {
        ++restoreAsks;
        return restoreAnswer;
    }
    bool confirmDeleteMacro() override {
        ++deleteAsks;
        if (whileDeleteOpen) whileDeleteOpen();
        return deleteAnswer;
    }
    void warnNoMacro() override { ++noMacroWarnings; }
    bool chooseMacroFileToImport(std::wstring& path) override {
        path = importPath;
        return !path.empty();
    }
    bool chooseMacroFileToExport(std::wstring& path) override {
        path = exportPath;
        return !path.empty();
    }
    int restoreAsks = 0, deleteAsks = 0, noMacroWarnings = 0;
    bool restoreAnswer = true, deleteAnswer = true;
    std::function<void()> whileDeleteOpen;
    std::wstring importPath, exportPath;
};

// The page's owner: records any WM_APP message the page posts to it (it has no requests of its own:
// what the owner acts on reaches it as the session's notices).
class PageOwner : public MessageRecorder {
public:
    int count(UINT message) const {
        int n = 0;
        for (const Posted& p : posted) n += p.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_APP && message < 0xC000) {
            posted.push_back({message, wParam, lParam});
            return 0;
        }
        return MessageRecorder::WindowProc(message, wParam, lParam);
    }
};

// Counts the slider and spin reports that reach one window while messages are pumped.
class ReportCounter {
public:
    explicit ReportCounter(HWND target) {
        s_target = target;
        reset();
        m_hook = ::SetWindowsHookExW(WH_GETMESSAGE, &ReportCounter::Hook, nullptr,
                                     ::GetCurrentThreadId());
    }
    ~ReportCounter() { ::UnhookWindowsHookEx(m_hook); }
    static void reset() { s_sliders = s_spins = 0; }
    static int sliders() { return s_sliders; }
    static int spins() { return s_spins; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        if (code == HC_ACTION && wParam == PM_REMOVE && msg->hwnd == s_target) {
            if (msg->message == WM_SLIDER_POS) ++s_sliders;
            if (msg->message == WM_SPIN_VALUE) ++s_spins;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK m_hook;
    static HWND s_target;
    static int s_sliders, s_spins;
};
HWND ReportCounter::s_target = nullptr;
int ReportCounter::s_sliders = 0;
int ReportCounter::s_spins = 0;

// A macro of `count` key events: press and release of A, B, C ... in turn.
MacroRecord makeMacro(const char16_t* name, int count, int repeat = 1) {
    MacroRecord m{};
    m.setName(name);
    m.repeatCount = repeat;
    m.eventCount = count;
    for (int i = 0; i < count; ++i) {
        m.events[i] = {
            static_cast<std::uint8_t>(kUsageA + (i / 2) % 20),
            static_cast<std::uint8_t>(i % 2 == 0 ? kMacroActionPress : kMacroActionRelease), 0};
    }
    return m;
}

bool sameRecord(const MacroRecord& a, const MacroRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class AdvancedPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_context.skinsFolder = ExeFolder() + L"..\\bin\\skins\\";
        s_parent = new PageOwner;
        s_parent->Create(kPageX, kPageY, 900, 400, RGB(0, 0, 0));
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    void SetUp() override {
        session = std::make_unique<Session>();
        block = &session->uncheckedWorking();
        fillDefaults(*block);
        library = &session->macroLibrary();
        session->listen([this](SessionNotice n) { notices.push_back(n); });
        s_parent->Reset();
    }
    // The page on the block and library as the test has set them up.
    void openPage() {
        page = std::make_unique<CSensitivityDlg>();
        page->connect(*session, dialogs);
        ASSERT_TRUE(page->CreatePage(s_parent, s_context));
        page->MoveWindow(0, 0, 900, 400, TRUE);
        page->ShowWindow(SW_SHOW);
        settle();
        s_parent->Reset();
        notices.clear();
    }
    void TearDown() override {
        if (page) {
            page->finishForClose();
            page->DestroyWindow();
            page.reset();
        }
        PumpUntil([] { return false; }, 30);
        EXPECT_EQ(KeyHookOwner(), nullptr) << "a recording left the keyboard hook installed";
    }

    // Lets posted reports and repaints run out.
    static void settle() {
        PumpUntil([] { return false; }, 150);
    }
    ProfileRecord& active() { return block->profiles[block->currentProfile]; }
    MacroEditor& editor() { return *page->editor(); }
    static POINT middleOf(HWND control) { return CentreOf(control); }
    // A real click at a screen point; the pointer stays there. A second click at the same place
    // waits out the double-click time first, as a person's separate clicks do.
    void clickAt(POINT p, int button = 1) {
        if (std::abs(p.x - m_lastClick.x) < 4 && std::abs(p.y - m_lastClick.y) < 4) {
            const DWORD since = ::GetTickCount() - m_lastClickTime;
            const DWORD wait = ::GetDoubleClickTime() + 100;
            if (since < wait) PumpUntil([] { return false; }, static_cast<int>(wait - since));
        }
        XFocus(s_parent->m_hWnd);
        XClick(p.x, p.y, button);
        m_lastClick = p;
        m_lastClickTime = ::GetTickCount();
        settle();
    }
    void clickOn(HWND control) { clickAt(middleOf(control)); }
    // A real click on row `row` of a list of the page.
    void clickRow(CListBoxEx& list, int row, int button = 1) {
        RECT r{};
        ASSERT_NE(list.GetItemRect(row, &r), LB_ERR);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ::ClientToScreen(list.m_hWnd, &p);
        clickAt(p, button);
    }
    std::vector<std::wstring> rows(CListBoxEx& list) {
        std::vector<std::wstring> out;
        for (int i = 0; i < list.GetCount(); ++i) out.push_back(list.GetText(i));
        return out;
    }
    std::vector<DWORD> rowValues(CListBoxEx& list) {
        std::vector<DWORD> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(static_cast<DWORD>(list.GetItemData(i)));
        return out;
    }
    // Types keys into whatever has the keyboard (the page's window holds the X focus).
    void typeKeys(const std::string& keys) {
        XFocus(s_parent->m_hWnd);
        XKeys(keys);
        settle();
    }
    // Runs xdotool while this thread goes on handling its messages, as the program's loop does
    // while a person types: the hook's key messages are handled as they come.
    void typeWhilePumping(const std::string& arguments) {
        XFocus(s_parent->m_hWnd);
        std::atomic<bool> done{false};
        std::thread typist([&] {
            Xdo(arguments);
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 20000);
        typist.join();
        settle();
    }
    // Selects an event row with a real click and runs a command of the event menu.
    void menuOnRow(int row, int command) {
        if (row >= 0) clickRow(page->eventList(), row);
        page->eventMenuCommand(command);
        settle();
    }

    static PageOwner* s_parent;
    static SkinContext s_context;
    // The session the page edits and what it told its listeners; the test sets its working copy
    // and library up directly.
    std::unique_ptr<Session> session;
    SettingsBlock* block = nullptr;
    MacroLibrary* library = nullptr;
    std::vector<SessionNotice> notices;
    int heard(SessionNotice notice) const {
        return static_cast<int>(std::count(notices.begin(), notices.end(), notice));
    }
    ScriptedDialogs dialogs;
    std::unique_ptr<CSensitivityDlg> page;
    POINT m_lastClick{-100, -100};
    DWORD m_lastClickTime = 0;
};

PageOwner* AdvancedPageTest::s_parent = nullptr;
SkinContext AdvancedPageTest::s_context;

// ---------------------------------------------------------------------------------------------
// Pointer settings

TEST_F(AdvancedPageTest, EveryControlIsLaidOutFromTheSkinAndShowsTheProfile) {
    active().pointerSpeedLevel = 7;
    active().wheelLines = 4;
    active().doubleClickLevel = 9;
    active().enhancePrecision = 1;
    openPage();
    const HWND controls[] = {
        page->slider(0).m_hWnd,      page->slider(1).m_hWnd,    page->slider(2).m_hWnd,
        page->spin(0).m_hWnd,        page->spin(1).m_hWnd,      page->spin(2).m_hWnd,
        page->macroList().m_hWnd,    page->eventList().m_hWnd,  page->repeatEdit().m_hWnd,
        page->recordButton().m_hWnd, page->stopButton().m_hWnd, page->newButton().m_hWnd};
    for (HWND control : controls) EXPECT_TRUE(::IsWindowVisible(control));
    EXPECT_EQ(page->slider(0).GetValue(), 7);
    EXPECT_EQ(page->slider(1).GetValue(), 4);
    EXPECT_EQ(page->slider(2).GetValue(), 9);
    EXPECT_EQ(page->spin(0).ValueText(), L"7");
    EXPECT_EQ(page->spin(2).ValueText(), L"9");
    EXPECT_EQ(page->precisionToggle().GetChecked(), 1);
    EXPECT_EQ(::GetDlgCtrlID(page->macroList().m_hWnd), CSensitivityDlg::kMacroListId);
    EXPECT_EQ(::GetDlgCtrlID(page->eventList().m_hWnd), CSensitivityDlg::kEventListId);
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"1");
}

TEST_F(AdvancedPageTest, SliderAndSpinFollowEachOtherAndTheRoundTripEndsAfterOneStep) {
    active().pointerSpeedLevel = 3;
    openPage();
    ReportCounter counter(page->m_hWnd);
    // A click at the track's right end moves the pointer speed to 11.
    RECT track;
    ::GetWindowRect(page->slider(0).m_hWnd, &track);
    XFocus(s_parent->m_hWnd);
    XClick(track.right - 2, (track.top + track.bottom) / 2);
    ASSERT_TRUE(PumpUntil([&] { return active().pointerSpeedLevel == 11; }));
    settle();
    EXPECT_EQ(page->spin(0).ValueText(), L"11");
    // One report from the slider, one from the spin that was told; nothing bounces back.
    EXPECT_EQ(counter.sliders(), 1);
    EXPECT_EQ(counter.spins(), 1);

    // The spin's down button: the value, then the slider, silently.
    counter.reset();
    clickOn(page->spin(0).DownButton().m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return active().pointerSpeedLevel == 10; }));
    settle();
    EXPECT_EQ(page->slider(0).GetValue(), 10);
    EXPECT_EQ(counter.sliders(), 0);
    EXPECT_EQ(counter.spins(), 1);
}

TEST_F(AdvancedPageTest, OutOfRangeStoredValuesAreShownClampedAndNeverWrittenBack) {
    active().doubleClickLevel = -1;
    active().wheelLines = 100;
    openPage();
    settle();
    EXPECT_EQ(active().doubleClickLevel, -1);
    EXPECT_EQ(active().wheelLines, 100);
    EXPECT_EQ(page->slider(2).GetValue(), 0);  // not the maximum: -1 is no large unsigned value
    EXPECT_EQ(page->slider(1).GetValue(), 11);
    EXPECT_EQ(page->spin(2).ValueText(), L"0");
    EXPECT_EQ(page->spin(1).ValueText(), L"11");
}

TEST_F(AdvancedPageTest, TogglesWriteTheirFieldsAndOneScreenDisablesOnlyTheWheelSlider) {
    active().sensitivityX = 10;
    active().sensitivityY = 14;
    openPage();
    clickOn(page->precisionToggle().m_hWnd);
    EXPECT_EQ(active().enhancePrecision, 1);
    EXPECT_EQ(active().accelValue, 8);
    clickOn(page->precisionToggle().m_hWnd);
    EXPECT_EQ(active().enhancePrecision, 0);
    EXPECT_EQ(active().accelValue, 0);

    clickOn(page->byPageToggle().m_hWnd);
    EXPECT_EQ(active().wheelByPage, 1);
    EXPECT_FALSE(page->slider(1).IsWindowEnabled());
    EXPECT_TRUE(page->spin(1).IsWindowEnabled());
    const int lines = active().wheelLines;
    clickOn(page->spin(1).UpButton().m_hWnd);
    EXPECT_TRUE(PumpUntil([&] { return active().wheelLines == lines + 1; }));

    clickOn(page->linkToggle().m_hWnd);
    EXPECT_EQ(active().sensitivityLinked, 1);
    EXPECT_EQ(active().sensitivityY, 10);
    // Another profile: every pointer control follows it, the link toggle stays as clicked.
    block->currentProfile = 2;
    block->profiles[2].wheelByPage = 0;
    block->profiles[2].pointerSpeedLevel = 2;
    page->refreshAdvancedPage();
    settle();
    EXPECT_TRUE(page->slider(1).IsWindowEnabled());
    EXPECT_EQ(page->slider(0).GetValue(), 2);
    EXPECT_EQ(page->linkToggle().GetChecked(), 1);
    EXPECT_EQ(block->profiles[2].pointerSpeedLevel, 2);
}

TEST_F(AdvancedPageTest, RestoreAllDefaultsAsksThenSetsEveryFlagAndAsksTheOwnerToApply) {
    library->append(makeMacro(u"Jump", 4));
    block->currentProfile = 3;
    block->profiles[3].pointerSpeedLevel = 2;
    block->profiles[1].buttons[4].functionCode = 16;
    openPage();

    dialogs.restoreAnswer = false;
    clickOn(page->restoreButton().m_hWnd);
    EXPECT_EQ(dialogs.restoreAsks, 1);
    EXPECT_EQ(block->currentProfile, 3);
    EXPECT_EQ(block->allChanged, 0);
    EXPECT_EQ(heard(SessionNotice::DefaultsRestored), 0);

    dialogs.restoreAnswer = true;
    clickOn(page->restoreButton().m_hWnd);
    EXPECT_EQ(dialogs.restoreAsks, 2);
    SettingsBlock defaults{};
    fillDefaults(defaults);
    EXPECT_EQ(block->currentProfile, 0);
    EXPECT_EQ(std::memcmp(block->profiles, defaults.profiles, sizeof defaults.profiles), 0);
    EXPECT_EQ(block->allChanged, 1);
    for (int p = 0; p < kProfileCount; ++p) {
        EXPECT_EQ(block->perfChanged[p], 1);
        EXPECT_EQ(block->selectorChanged[p], 1);
        EXPECT_EQ(block->lightChanged[p], 1);
        for (int b = 0; b < kButtonsPerProfile; ++b) EXPECT_EQ(block->buttonChanged[p][b], 1);
    }
    EXPECT_EQ(heard(SessionNotice::DefaultsRestored), 1);
    EXPECT_EQ(library->count(), 1);
}

// ---------------------------------------------------------------------------------------------
// The macro list

TEST_F(AdvancedPageTest, MacroListShowsTheLibraryAndARowClickShowsThatMacrosEvents) {
    library->append(makeMacro(u"Jump", 2, 3));
    MacroRecord run = makeMacro(u"Run", 2);
    run.events[0].delayMs = 250;
    run.events[2] = {240, kMacroActionPress, 0};
    run.eventCount = 3;
    library->append(run);
    openPage();
    EXPECT_EQ(rows(page->macroList()), (std::vector<std::wstring>{L"Jump", L"Run"}));
    EXPECT_EQ(page->macroList().GetCurSel(), LB_ERR);  // none selected, the first is current
    EXPECT_EQ(editor().currentMacro(), library->macroAt(0));
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"3");

    clickRow(page->macroList(), 1);
    EXPECT_EQ(editor().currentMacro(), library->macroAt(1));
    EXPECT_EQ(rows(page->eventList()),
              (std::vector<std::wstring>{L"A", L"250 ms", L"A", L"Left Button Down"}));
    EXPECT_EQ(rowValues(page->eventList()),
              (std::vector<DWORD>{(1u << 16) | 138, (1u << 16) | 135, (2u << 16) | 137,
                                  (3u << 16) | 146}));
    // Shown as 1, and the macro now holds the 1 it shows.
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"1");
    EXPECT_TRUE(PumpUntil([&] { return library->macroAt(1)->repeatCount == 1; }));
}

TEST_F(AdvancedPageTest, NewMacroIsNamedInPlaceAndEmptyOrTakenNamesAreRefused) {
    library->append(makeMacro(u"Jump", 2, 5));
    openPage();
    struct Case {
        const char* typed;  // xdotool key names
        bool added;
    } cases[] = {{"J u m p space", false}, {"space space", false}, {"R u n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const int before = library->count();
        clickOn(page->newButton().m_hWnd);
        ASSERT_TRUE(PumpUntil([&] { return page->macroList().EditWindow() != nullptr; }));
        typeKeys(std::string(c.typed) + " Return");
        ASSERT_TRUE(PumpUntil([&] { return page->macroList().EditWindow() == nullptr; }));
        settle();
        EXPECT_EQ(library->count(), before + (c.added ? 1 : 0));
        EXPECT_EQ(page->macroList().GetCount(), library->count());
    }
    const MacroRecord* added = library->macroAt(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(std::u16string(added->name()), u"Run");
    EXPECT_EQ(editor().currentMacro(), added);
    EXPECT_EQ(page->macroList().GetCurSel(), 1);
    EXPECT_EQ(page->eventList().GetCount(), 0);
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"1");
    EXPECT_TRUE(PumpUntil([&] { return added->repeatCount == 1; }));
}

TEST_F(AdvancedPageTest, RenameRefusesOtherCaseAndBlankNamesAndSavesAnAcceptedOne) {
    library->append(makeMacro(u"Jump", 2));
    library->append(makeMacro(u"Walk", 2));
    // A button carrying the macro by its old name.
    ButtonRecord& carrier = block->profiles[3].buttons[4];
    carrier.functionCode = 16;
    std::memcpy(carrier.macroName, u"Walk", 10);
    openPage();
    struct Case {
        const char* typed;
        const char16_t* nameAfter;
        int writes;
    } cases[] = {{"J U M P", u"Walk", 0}, {"space space", u"Walk", 0}, {"R u n", u"Run", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const POINT p = [&] {
            RECT r{};
            page->macroList().GetItemRect(1, &r);
            POINT q{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ::ClientToScreen(page->macroList().m_hWnd, &q);
            return q;
        }();
        XClick(p.x, p.y, 1, 2);
        ASSERT_TRUE(PumpUntil([&] { return page->macroList().EditWindow() != nullptr; }));
        typeKeys(std::string(c.typed) + " Return");
        ASSERT_TRUE(PumpUntil([&] { return page->macroList().EditWindow() == nullptr; }));
        settle();
        EXPECT_EQ(std::u16string(library->macroAt(1)->name()), c.nameAfter);
        // An accepted name is written at once: whoever keeps the library's file hears of it.
        EXPECT_EQ(heard(SessionNotice::MacroRenamed), c.writes);
        EXPECT_EQ(page->macroList().GetText(1),
                  std::wstring(c.nameAfter,
                               c.nameAfter + std::char_traits<char16_t>::length(c.nameAfter)));
        EXPECT_EQ(editor().currentMacro(), library->macroAt(1));
        // The rename itself refreshes the buttons and tells the session's listeners to show their
        // labels again: the carrier falls back to its default function at once, not at some
        // later edit.
        const bool renamed = c.writes != 0;
        EXPECT_EQ(carrier.functionCode == 16, !renamed);
        EXPECT_EQ(heard(SessionNotice::MacrosChanged), renamed ? 1 : 0);
    }
    EXPECT_EQ(std::u16string(library->macroAt(0)->name()), u"Jump");
}

TEST_F(AdvancedPageTest, DeleteActsOnTheMacroConfirmedEvenWhenTheListIsRefilledMeanwhile) {
    for (const char16_t* name : {u"One", u"Two", u"Three"}) library->append(makeMacro(name, 2));
    openPage();
    // Delete the last of three: the new last is selected and current.
    clickRow(page->macroList(), 2);
    clickOn(page->deleteButton().m_hWnd);
    EXPECT_EQ(dialogs.deleteAsks, 1);
    ASSERT_EQ(library->count(), 2);
    EXPECT_EQ(rows(page->macroList()), (std::vector<std::wstring>{L"One", L"Two"}));
    EXPECT_EQ(page->macroList().GetCurSel(), 1);
    EXPECT_EQ(editor().currentMacro(), library->macroAt(1));
    EXPECT_GE(heard(SessionNotice::MacrosChanged), 1);

    // Cancel deletes nothing.
    dialogs.deleteAnswer = false;
    clickOn(page->deleteButton().m_hWnd);
    EXPECT_EQ(library->count(), 2);

    // A reload while the question is open clears the selection: "One" still goes, not row -1.
    clickRow(page->macroList(), 0);
    dialogs.deleteAnswer = true;
    dialogs.whileDeleteOpen = [&] { page->refreshAdvancedPage(); };
    clickOn(page->deleteButton().m_hWnd);
    ASSERT_EQ(library->count(), 1);
    EXPECT_EQ(std::u16string(library->macroAt(0)->name()), u"Two");

    // The only macro: the editor is left empty.
    dialogs.whileDeleteOpen = nullptr;
    clickRow(page->macroList(), 0);
    clickOn(page->deleteButton().m_hWnd);
    EXPECT_EQ(library->count(), 0);
    EXPECT_EQ(page->macroList().GetCount(), 0);
    EXPECT_EQ(page->eventList().GetCount(), 0);
    EXPECT_EQ(editor().currentMacro(), nullptr);
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"1");
    // Nothing selected: Delete asks nothing.
    clickOn(page->deleteButton().m_hWnd);
    EXPECT_EQ(dialogs.deleteAsks, 4);
}

TEST_F(AdvancedPageTest, TypedRepeatCountsAreBroughtIntoRangeAndReachTheButtonsCarryingTheMacro) {
    library->append(makeMacro(u"Jump", 2, 4));
    library->append(makeMacro(u"Run", 2, 6));
    ButtonRecord& carrier = block->profiles[2].buttons[5];
    carrier.functionCode = 16;
    std::memcpy(carrier.macroName, u"Jump", 10);
    // A button naming a macro that is gone keeps it until a macro really changes.
    ButtonRecord& stale = block->profiles[1].buttons[7];
    stale.functionCode = 16;
    std::memcpy(stale.macroName, u"Gone", 10);
    openPage();
    clickRow(page->macroList(), 1);
    clickRow(page->macroList(), 0);
    EXPECT_EQ(stale.functionCode, 16) << "showing a macro's own repeat count changed the buttons";
    EXPECT_EQ(heard(SessionNotice::MacrosChanged), 0);
    struct Case {
        const char* typed;
        int stored;
        const wchar_t* shown;
    } cases[] = {
        {"9 9 9", 255, L"255"}, {"0", 1, L"1"}, {"BackSpace", 1, L"1"}, {"2 5", 25, L"25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        clickOn(page->repeatEdit().m_hWnd);
        typeKeys(std::string("End shift+Home ") + c.typed);
        EXPECT_TRUE(PumpUntil([&] { return library->macroAt(0)->repeatCount == c.stored; }));
        EXPECT_TRUE(PumpUntil([&] { return page->repeatEdit().GetWindowText() == c.shown; }))
            << Narrow(page->repeatEdit().GetWindowText());
        EXPECT_EQ(carrier.macroParam, c.stored);
    }
    EXPECT_NE(stale.functionCode, 16);
}

TEST_F(AdvancedPageTest, AStoredRepeatCountAbove255IsShownAs255AndKeptUntilTheUserTypesOne) {
    // Counts as a macro file or "macro.data" may hold them; the edit takes three characters.
    library->append(makeMacro(u"Jump", 2, 1000));
    library->append(makeMacro(u"Run", 2, 256));
    ButtonRecord& carrier = block->profiles[0].buttons[5];
    carrier.functionCode = 16;
    std::memcpy(carrier.macroName, u"Jump", 10);
    carrier.macroParam = 1000;
    openPage();
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"255");
    clickRow(page->macroList(), 1);
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"255");
    clickRow(page->macroList(), 0);
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"255");
    // Into the edit and out again without typing: still nothing written.
    clickOn(page->repeatEdit().m_hWnd);
    clickOn(page->eventList().m_hWnd);
    settle();
    EXPECT_EQ(library->macroAt(0)->repeatCount, 1000);
    EXPECT_EQ(library->macroAt(1)->repeatCount, 256);
    EXPECT_EQ(carrier.macroParam, 1000);
    EXPECT_EQ(heard(SessionNotice::MacrosChanged), 0);

    // The user's own count is stored and reaches the button.
    clickOn(page->repeatEdit().m_hWnd);
    typeKeys("End shift+Home 4 2");
    EXPECT_TRUE(PumpUntil([&] { return library->macroAt(0)->repeatCount == 42; }));
    EXPECT_EQ(page->repeatEdit().GetWindowText(), L"42");
    EXPECT_EQ(carrier.macroParam, 42);
    EXPECT_EQ(library->macroAt(1)->repeatCount, 256);
}

// ---------------------------------------------------------------------------------------------
// The event list and its menu

// Plays the user's part while a menu runs its own loop: once the menu shows, it notes the menu's
// width and picks the sixth entry with the keys.
struct Picker {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND menu = ::FindWindowW(L"#32768", nullptr);
        if (!menu || !::IsWindowVisible(menu) || s_done) return;
        s_done = true;
        RECT r;
        ::GetWindowRect(menu, &r);
        s_width = r.right - r.left;
        XKeys("Down Down Down Down Down Down Return");
    }
    static bool s_done;
    static int s_width;
};
bool Picker::s_done = false;
int Picker::s_width = 0;

TEST_F(AdvancedPageTest, EventMenuInsertsMouseEventsAndPausesAndDeletesRows) {
    library->append(makeMacro(u"Jump", 2));
    openPage();
    // A left click with no row selected: a press and a release row, both with the mouse icon.
    page->eventMenuCommand(1022);
    settle();
    ASSERT_EQ(library->macroAt(0)->eventCount, 4);
    EXPECT_EQ(rows(page->eventList()),
              (std::vector<std::wstring>{L"A", L"A", L"Left Button Down", L"Left Button Up"}));
    EXPECT_EQ(page->eventList().GetItemData(3) & 0xFFFF, 146u);

    // Insert delay: on the first row nothing, on the second a 1 ms pause, twice only once.
    menuOnRow(0, 1003);
    EXPECT_EQ(page->eventList().GetCount(), 4);
    menuOnRow(1, 1003);
    EXPECT_EQ(rows(page->eventList())[1], L"1 ms");
    menuOnRow(2, 1003);
    EXPECT_EQ(page->eventList().GetCount(), 5);
    EXPECT_EQ(library->macroAt(0)->events[0].delayMs, 1);

    // A right-button press before the third event (row 3 now).
    menuOnRow(3, 1023);
    EXPECT_EQ(library->macroAt(0)->events[2].usage, 241);
    EXPECT_EQ(library->macroAt(0)->eventCount, 5);

    // Deleting the pause row keeps the event; deleting an event row takes its pause with it.
    menuOnRow(1, 1005);
    EXPECT_EQ(library->macroAt(0)->events[0].delayMs, 0);
    EXPECT_EQ(library->macroAt(0)->eventCount, 5);
    menuOnRow(4, 1003);  // a pause after the left-button press
    EXPECT_EQ(library->macroAt(0)->events[3].delayMs, 1);
    menuOnRow(3, 1005);
    EXPECT_EQ(library->macroAt(0)->eventCount, 4);
    EXPECT_EQ(rows(page->eventList()),
              (std::vector<std::wstring>{L"A", L"A", L"Right Button Down", L"Left Button Up"}));
}

TEST_F(AdvancedPageTest, MouseInsertsStopAtFortyEvents) {
    library->append(makeMacro(u"Full", 39));
    openPage();
    page->eventMenuCommand(1025);  // a right click needs two places: nothing
    settle();
    EXPECT_EQ(library->macroAt(0)->eventCount, 39);
    page->eventMenuCommand(1026);  // a wheel-button press fits
    settle();
    EXPECT_EQ(library->macroAt(0)->eventCount, 40);
    EXPECT_EQ(library->macroAt(0)->events[39].usage, 242);
    page->eventMenuCommand(1033);  // full: nothing
    settle();
    EXPECT_EQ(library->macroAt(0)->eventCount, 40);
    EXPECT_EQ(page->eventList().GetCount(), 40);
}

TEST_F(AdvancedPageTest, TypedPausesAreBroughtIntoRange) {
    MacroRecord m = makeMacro(u"Jump", 4);
    m.events[1].delayMs = 30;
    library->append(m);
    openPage();
    struct Case {
        const char* typed;
        int stored;
        const wchar_t* shown;
    } cases[] = {{"7 0 0 0 0", 65535, L"65535 ms"}, {"0", 1, L"1 ms"}, {"4 2", 42, L"42"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        menuOnRow(2, 1004);  // row 2 is the pause after the second event
        ASSERT_TRUE(PumpUntil([&] { return page->eventList().EditWindow() != nullptr; }));
        typeKeys(std::string(c.typed) + " Return");
        ASSERT_TRUE(PumpUntil([&] { return page->eventList().EditWindow() == nullptr; }));
        settle();
        EXPECT_EQ(library->macroAt(0)->events[1].delayMs, c.stored);
        EXPECT_EQ(page->eventList().GetText(2), c.shown);
        page->refreshAdvancedPage();  // the rows as stored
        settle();
    }
    // Escape removes the row from view only.
    menuOnRow(2, 1004);
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().EditWindow() != nullptr; }));
    typeKeys("9 Escape");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().EditWindow() == nullptr; }));
    EXPECT_EQ(page->eventList().GetCount(), 4);
    EXPECT_EQ(library->macroAt(0)->events[1].delayMs, 42);
}

TEST_F(AdvancedPageTest, APauseEditLeftOpenWritesNothingIntoAnotherMacro) {
    MacroRecord first = makeMacro(u"One", 4);
    first.events[1].delayMs = 30;
    library->append(first);
    library->append(makeMacro(u"Two", 4));
    openPage();
    menuOnRow(2, 1004);
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().EditWindow() != nullptr; }));
    // The user picks the other macro while the pause edit is open, then the edit ends.
    const MacroRecord before = *library->macroAt(1);
    clickRow(page->macroList(), 1);
    ::PostMessageW(page->m_hWnd, WM_LIST_ADDED, 1, CSensitivityDlg::kEventListId);
    settle();
    EXPECT_TRUE(sameRecord(*library->macroAt(1), before));
    EXPECT_EQ(library->macroAt(0)->events[1].delayMs, 30);
}

TEST_F(AdvancedPageTest, TheMenuOpensAtTheCursorOnTheEventListAndItsChoiceReachesThePage) {
    library->append(makeMacro(u"Jump", 4));
    openPage();
    clickRow(page->eventList(), 3);
    // While the menu runs its own loop, a timer picks "delete the selected row" with the keys.
    Picker::s_done = false;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 150, &Picker::Tick);
    clickRow(page->eventList(), 3, 3);
    const bool deleted = PumpUntil([&] { return library->macroAt(0)->eventCount == 3; }, 8000);
    ::KillTimer(nullptr, timer);
    EXPECT_TRUE(Picker::s_done) << "no menu opened";
    EXPECT_TRUE(deleted);
    EXPECT_GE(Picker::s_width, 220);
    EXPECT_EQ(page->eventList().GetCount(), 3);
}

TEST_F(AdvancedPageTest, WithoutAMacroTheMenuAndRecordOnlyWarn) {
    openPage();
    page->eventMenuCommand(1022);
    clickOn(page->recordButton().m_hWnd);
    clickOn(page->exportButton().m_hWnd);
    EXPECT_EQ(dialogs.noMacroWarnings, 3);
    EXPECT_EQ(KeyHookOwner(), nullptr);
    EXPECT_EQ(page->recordButton().GetChecked(), 0);
}

// ---------------------------------------------------------------------------------------------
// Recording

TEST_F(AdvancedPageTest, RecordingTwoKeysWithoutDelaysGivesFourEventsAndNoPauses) {
    MacroRecord m = makeMacro(u"Jump", 6);
    library->append(m);
    openPage();
    clickOn(page->recordButton().m_hWnd);
    ASSERT_EQ(KeyHookOwner(), page->m_hWnd);
    EXPECT_EQ(page->recordButton().GetChecked(), 1);
    EXPECT_EQ(page->eventList().GetCount(), 0);  // the macro's events are replaced
    EXPECT_FALSE(page->newButton().IsWindowEnabled());
    EXPECT_FALSE(page->deleteButton().IsWindowEnabled());
    EXPECT_FALSE(page->macroList().IsWindowEnabled());
    EXPECT_FALSE(page->spareButton().IsWindowEnabled());
    typeKeys("a b");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().GetCount() == 4; }));
    // Recorded events reach the macro only when the recording stops.
    EXPECT_EQ(library->macroAt(0)->eventCount, 6);
    clickOn(page->stopButton().m_hWnd);
    EXPECT_EQ(KeyHookOwner(), nullptr);
    EXPECT_EQ(page->recordButton().GetChecked(), 0);
    EXPECT_TRUE(page->newButton().IsWindowEnabled());
    EXPECT_TRUE(page->macroList().IsWindowEnabled());
    const MacroRecord& r = *library->macroAt(0);
    ASSERT_EQ(r.eventCount, 4);
    const MacroEvent expected[] = {{kUsageA, kMacroActionPress, 0},
                                   {kUsageA, kMacroActionRelease, 0},
                                   {kUsageB, kMacroActionPress, 0},
                                   {kUsageB, kMacroActionRelease, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r.events[i].usage, expected[i].usage) << i;
        EXPECT_EQ(r.events[i].action, expected[i].action) << i;
        EXPECT_EQ(r.events[i].delayMs, 0) << i;
    }
    EXPECT_EQ(rows(page->eventList()), (std::vector<std::wstring>{L"A", L"A", L"B", L"B"}));
    EXPECT_EQ(rowValues(page->eventList())[1] & 0xFFFF, 137u);

    // A recording stopped while B is held ends with B's press; the next one starts with B's
    // press again, and that first key is kept.
    clickOn(page->recordButton().m_hWnd);
    XFocus(s_parent->m_hWnd);
    Xdo("keydown b");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().GetCount() == 1; }));
    clickOn(page->stopButton().m_hWnd);
    Xdo("keyup b");
    settle();
    clickOn(page->recordButton().m_hWnd);
    typeKeys("b");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().GetCount() == 2; }));
    clickOn(page->stopButton().m_hWnd);
    EXPECT_EQ(library->macroAt(0)->eventCount, 2);
    EXPECT_EQ(library->macroAt(0)->events[0].usage, kUsageB);
    EXPECT_EQ(library->macroAt(0)->events[0].action, kMacroActionPress);
}

TEST_F(AdvancedPageTest, RecordingWithDelaysPutsThePausesOnTheEarlierEvents) {
    library->append(makeMacro(u"Jump", 2));
    openPage();
    clickOn(page->recordDelaysToggle().m_hWnd);
    ASSERT_EQ(page->recordDelaysToggle().GetChecked(), 1);
    clickOn(page->recordButton().m_hWnd);
    typeWhilePumping("keydown a sleep 0.2 keyup a sleep 0.2 keydown b sleep 0.2 keyup b");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().GetCount() >= 7; }));
    clickOn(page->stopButton().m_hWnd);
    const MacroRecord& r = *library->macroAt(0);
    ASSERT_EQ(r.eventCount, 4);
    EXPECT_EQ(r.events[3].delayMs, 0);
    // xdotool waited 200 ms between the key messages.
    for (int i = 0; i < 3; ++i) EXPECT_GE(r.events[i].delayMs, 100) << i;
}

TEST_F(AdvancedPageTest, RecordAfterTheSecondOfFiveEventsInsertsInOrder) {
    MacroRecord m{};
    m.setName(u"Five");
    m.repeatCount = 1;
    m.eventCount = 5;
    for (int i = 0; i < 5; ++i) m.events[i] = {kUsageD, kMacroActionPress, 0};
    m.events[2].usage = kUsageC;
    library->append(m);
    openPage();
    clickOn(page->recordDelaysToggle().m_hWnd);
    menuOnRow(1, 1002);
    ASSERT_EQ(KeyHookOwner(), page->m_hWnd);
    EXPECT_EQ(page->recordButton().GetChecked(), 0);  // the menu's recording does not press Record
    typeWhilePumping("keydown a sleep 0.15 keyup a sleep 0.15 keydown b sleep 0.15 keyup b");
    ASSERT_TRUE(PumpUntil([&] { return editor().workEvents().count == 9; }));
    clickOn(page->stopButton().m_hWnd);
    const MacroRecord& r = *library->macroAt(0);
    ASSERT_EQ(r.eventCount, 9);
    const std::uint8_t usages[] = {kUsageD, kUsageD, kUsageA, kUsageA, kUsageB,
                                   kUsageB, kUsageC, kUsageD, kUsageD};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r.events[i].usage, usages[i]) << i;
    EXPECT_EQ(r.events[1].delayMs, 0);  // no pause from the first recorded key
    for (int i = 2; i < 5; ++i) EXPECT_GE(r.events[i].delayMs, 75) << i;
    EXPECT_EQ(r.events[5].delayMs, 0);
}

TEST_F(AdvancedPageTest, TheFortiethEventStopsTheRecordingAndReachesEveryButtonCarryingTheMacro) {
    library->append(makeMacro(u"Other", 2));
    library->append(makeMacro(u"Jump", 2));
    for (int profile : {0, 3}) {
        ButtonRecord& b = block->profiles[profile].buttons[6];
        b.functionCode = 16;
        std::memcpy(b.macroName, u"jump", 10);
    }
    openPage();
    clickRow(page->macroList(), 1);
    clickOn(page->recordButton().m_hWnd);
    s_parent->Reset();
    // Twenty keys, pressed and released: forty events.
    typeKeys("a b c d e f g h i j k l m n o p q r s t");
    ASSERT_TRUE(PumpUntil([&] { return KeyHookOwner() == nullptr; }, 8000));
    settle();
    EXPECT_EQ(page->recordButton().GetChecked(), 0);
    EXPECT_TRUE(page->macroList().IsWindowEnabled());
    const MacroRecord& r = *library->macroAt(1);
    ASSERT_EQ(r.eventCount, 40);
    EXPECT_EQ(r.events[39].usage, kUsageA + 19);
    for (int profile : {0, 3}) {
        const ButtonRecord& b = block->profiles[profile].buttons[6];
        EXPECT_EQ(b.macroEventCount, 40);
        EXPECT_EQ(std::memcmp(b.macroEvents, r.events, sizeof r.events), 0);
    }
    EXPECT_GE(heard(SessionNotice::MacrosChanged), 1);
    EXPECT_EQ(page->eventList().GetCount(), 40);
    // The last event is in view.
    RECT last{}, list{};
    page->eventList().GetItemRect(39, &last);
    page->eventList().GetClientRect(&list);
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, list.bottom);
}

TEST_F(AdvancedPageTest, AProfileSwitchOrImportDuringRecordingLeavesTheOtherMacrosAlone) {
    library->append(makeMacro(u"First", 6));
    library->append(makeMacro(u"Second", 2));
    MacroRecord imported = makeMacro(u"Second", 8);
    const std::wstring importFile = TestFolder() + L"during-recording.macro";
    ASSERT_TRUE(writeMacroFile(std::u16string(importFile.begin(), importFile.end()), imported));
    openPage();
    const MacroRecord first = *library->macroAt(0);
    clickRow(page->macroList(), 1);
    clickOn(page->recordButton().m_hWnd);
    typeKeys("a");
    // The monitor reports a profile switch, and a macro file is imported.
    block->currentProfile = 1;
    page->refreshAdvancedPage();
    dialogs.importPath = importFile;
    clickOn(page->importButton().m_hWnd);
    typeKeys("b");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().GetCount() == 4; }));
    clickOn(page->stopButton().m_hWnd);
    EXPECT_TRUE(sameRecord(*library->macroAt(0), first));
    EXPECT_EQ(library->macroAt(1)->eventCount, 4);
    ASSERT_EQ(library->count(), 3);
    EXPECT_EQ(std::u16string(library->macroAt(2)->name()), u"Second1");
    EXPECT_EQ(library->macroAt(2)->eventCount, 8);
}

TEST_F(AdvancedPageTest, ClosingWhileRecordingStoresTheRecording) {
    library->append(makeMacro(u"Jump", 6));
    openPage();
    clickOn(page->recordButton().m_hWnd);
    typeKeys("c");
    ASSERT_TRUE(PumpUntil([&] { return page->eventList().GetCount() == 2; }));
    page->finishForClose();
    EXPECT_EQ(KeyHookOwner(), nullptr);
    EXPECT_EQ(library->macroAt(0)->eventCount, 2);
    EXPECT_EQ(library->macroAt(0)->events[0].usage, kUsageC);
}

// ---------------------------------------------------------------------------------------------
// Import and export

TEST_F(AdvancedPageTest, ExportThenImportGivesANumberedCopyAndAFailedExportKeepsTheOldFile) {
    library->append(makeMacro(u"Jump", 6, 7));
    openPage();
    const std::wstring file = TestFolder() + L"jump.macro";
    ::DeleteFileW(file.c_str());
    ::DeleteFileW((file + L".new").c_str());
    dialogs.exportPath = file;
    clickOn(page->exportButton().m_hWnd);
    dialogs.importPath = file;
    for (const char16_t* expected : {u"Jump1", u"Jump2"}) {
        clickOn(page->importButton().m_hWnd);
        const MacroRecord* last = library->macroAt(library->count() - 1);
        EXPECT_EQ(std::u16string(last->name()), expected);
        EXPECT_EQ(last->eventCount, 6);
        EXPECT_EQ(last->repeatCount, 7);
        EXPECT_EQ(editor().currentMacro(), last);
        EXPECT_EQ(page->macroList().GetCurSel(), library->count() - 1);
        EXPECT_EQ(page->macroList().GetText(library->count() - 1),
                  std::wstring(expected, expected + 5));
    }

    // The file is held open by another program, so it cannot be replaced: it stays whole, and
    // the export leaves no file of its own beside it.
    HANDLE lock = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    clickRow(page->macroList(), 0);
    page->editor()->currentMacro()->eventCount = 1;
    clickOn(page->exportButton().m_hWnd);
    ::CloseHandle(lock);
    MacroRecord read{};
    ASSERT_TRUE(readMacroFile(std::u16string(file.begin(), file.end()), read));
    EXPECT_EQ(read.eventCount, 6);
    std::vector<std::wstring> beside;
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((file + L"*").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        beside.push_back(found.cFileName);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    EXPECT_EQ(beside, std::vector<std::wstring>{L"jump.macro"});

    // A file named as the tool once named its own is someone else's: an export leaves it alone
    // and still replaces the chosen file.
    const std::wstring theirs = file + L".new";
    const char text[] = "[Notes]\r\nkey=theirs\r\n";
    HANDLE other = ::CreateFileW(theirs.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(other, text, sizeof text - 1, &written, nullptr);
    ::CloseHandle(other);
    clickOn(page->exportButton().m_hWnd);
    ASSERT_TRUE(readMacroFile(std::u16string(file.begin(), file.end()), read));
    EXPECT_EQ(read.eventCount, 1);
    WIN32_FILE_ATTRIBUTE_DATA kept{};
    ASSERT_TRUE(::GetFileAttributesExW(theirs.c_str(), GetFileExInfoStandard, &kept));
    EXPECT_EQ(kept.nFileSizeLow, sizeof text - 1);
    ::DeleteFileW(theirs.c_str());
}

// ---------------------------------------------------------------------------------------------
// Handles

// Closes every menu that opens with Escape, as a person who changes their mind does.
struct MenuCloser {
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        const HWND menu = ::FindWindowW(L"#32768", nullptr);
        if (!menu || !::IsWindowVisible(menu)) return;
        ++s_closed;
        ::EndMenu();
    }
    static int s_closed;
};
int MenuCloser::s_closed = 0;

TEST_F(AdvancedPageTest, RepeatedListRebuildsAndMenusLeaveNoGdiObjectsBehind) {
    library->append(makeMacro(u"Jump", 30));
    library->append(makeMacro(u"Run", 12));
    openPage();
    clickRow(page->macroList(), 1);
    clickRow(page->macroList(), 0);
    clickRow(page->eventList(), 2);
    // One round of each first: what is made once and kept (icons, the menu's fonts) is counted
    // before.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 60, &MenuCloser::Tick);
    page->SendMessage(WM_LIST_RCLICK, 0, CSensitivityDlg::kEventListId);
    const int before = GdiObjectCount();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 30; ++i) {
        page->macroList().SetCurSel(i % 2);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(CSensitivityDlg::kMacroListId, LBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(page->macroList().m_hWnd));
        page->eventList().UpdateWindow();
    }
    MenuCloser::s_closed = 0;
    for (int i = 0; i < 10; ++i)
        page->SendMessage(WM_LIST_RCLICK, 0, CSensitivityDlg::kEventListId);
    ::KillTimer(nullptr, timer);
    settle();
    EXPECT_EQ(MenuCloser::s_closed, 10);
    EXPECT_LE(GdiObjectCount(), before + 2) << "before " << before;
}

}  // namespace
