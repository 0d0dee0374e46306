// The macro editor: names, delete, repeat count, the event menu, pause edits and the event rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/UsKeyboardLayout.h"
#include "settings/MacroEditor.h"

namespace thrymax {
namespace {

// Usage 4 is the A key in the key-code table.
constexpr std::uint8_t kUsageA = 4;

// Events cycle through the usages of A to Z with zero delays; even-indexed events get action 1 and
// odd ones action 2, so three events are A(1), B(2), C(1).
MacroRecord macroWith(std::u16string_view name, int events) {
    MacroRecord macro{};
    macro.setName(name);
    macro.repeatCount = 1;
    macro.eventCount = events;
    for (int k = 0; k < events; ++k) {
        macro.events[k] = {static_cast<std::uint8_t>(kUsageA + k % 26),
                           static_cast<std::uint8_t>(k % 2 == 0 ? 1 : 2), 0};
    }
    return macro;
}

// An editor on a library of the named macros, with the first one current.
struct EditorFixture {
    // Holds the macros the editor works on; tests read and change it directly to check what the
    // editor stored.
    MacroLibrary library;
    UsKeyboardLayout us;
    // Members are built in declaration order, so library and us exist before the editor is given
    // references to them.
    MacroEditor editor{library, us};
    // Counts change-listener calls; the tests that expect 0 show that building the fixture adds
    // none.
    int changes = 0;

    // Macros are appended before fillMacroList so the list has rows, and the listener is set first
    // so it is in place for later edits.
    explicit EditorFixture(std::vector<std::u16string> names, int events = 3) {
        for (const auto& name : names) library.append(macroWith(name, events));
        editor.setChangeListener([this] { ++changes; });
        editor.fillMacroList();
    }

    // Rebuilds the rows and turns a row's item value back into a selection, as the list would;
    // at() throws for an index past the rows.
    std::optional<SelectedEventRow> row(int index) const {
        const auto rows = editor.eventRows();
        return SelectedEventRow::fromItemValue(
            rows.at(static_cast<std::size_t>(index)).itemValue());
    }
    std::vector<std::u16string> rowTexts() const {
        std::vector<std::u16string> texts;
        // Only the shown texts, for comparing whole row lists in one expectation.
        for (const MacroEventRow& r : editor.eventRows()) texts.push_back(r.text);
        return texts;
    }
};

TEST(MacroEditor, NewMacroNamesAreTrimmedAndUniqueWithoutRegardToCase) {
    const struct {
        const char16_t* typed;
        bool added;
        const char16_t* stored;
    } cases[] = {
        {u"Jump ", false, nullptr},  // equals "Jump" once trimmed
        {u"jump", false, nullptr},  {u"   ", false, nullptr}, {u"", false, nullptr},
        {u" Run ", true, u"Run"},   {u"Walk", true, u"Walk"},
    };
    for (const auto& c : cases) {
        // Narrows each UTF-16 unit to one char, which is enough for these ASCII names.
        SCOPED_TRACE(std::string(c.typed, c.typed + std::u16string_view(c.typed).size()));
        EditorFixture f({u"Jump", u"Crouch"});
        // Selecting row 1 first shows that a refused name leaves the selection there and an
        // accepted one moves it to new row 2.
        f.editor.selectMacroRow(1);
        EXPECT_EQ(f.editor.addNewMacro(c.typed), c.added);
        if (c.added) {
            EXPECT_EQ(f.library.count(), 3);
            EXPECT_EQ(f.editor.currentRow(), 2);
            EXPECT_EQ(f.editor.currentMacro(), f.library.macroAt(2));
            EXPECT_EQ(f.editor.currentMacro()->name(), c.stored);
            EXPECT_EQ(f.editor.shownRepeatCount(), 1) << "a new macro shows 1";
        } else {
            EXPECT_EQ(f.library.count(), 2);
            EXPECT_EQ(f.editor.currentRow(), 1);
            EXPECT_EQ(f.editor.currentMacro(), f.library.macroAt(1));
        }
    }
}

TEST(MacroEditor, RenameRefusesBlankAndExistingNames) {
    const struct {
        const char16_t* typed;
        bool renamed;
        const char16_t* stored;
    } cases[] = {
        {u"JUMP", false, u"Jump"},  // its own name in another letter case
        {u"  ", false, u"Jump"},
        {u"walk ", false, u"Jump"},
        {u" Leap ", true, u"Leap"},
        {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true, u"ABCDEFGHIJKLMNOPQRSTUVW"},
    };
    for (const auto& c : cases) {
        EditorFixture f({u"Jump", u"Walk"});
        // A fresh fixture per case, so a rename accepted in one case cannot clash with the names
        // of the next.
        EXPECT_EQ(f.editor.renameMacro(0, c.typed), c.renamed);
        EXPECT_EQ(f.library.macroAt(0)->name(), c.stored);
        EXPECT_EQ(f.library.macroAt(1)->name(), u"Walk");
        // An accepted rename ends with the refresh of the buttons carrying the old name.
        EXPECT_EQ(f.changes, c.renamed ? 1 : 0);
    }
    EditorFixture f({u"Jump"});
    // Row 1 is one past the only macro.
    EXPECT_FALSE(f.editor.renameMacro(1, u"Other")) << "a row without macro";
    EXPECT_FALSE(f.editor.renameMacro(-1, u"Other"));
}

TEST(MacroEditor, DeleteKeepsARowSelectedAndCurrent) {
    EditorFixture f({u"A", u"B", u"C"});
    f.editor.selectMacroRow(2);
    // prepareDelete returns a ticket that deleteMacro later acts on, or nullopt when the row has
    // no macro.
    auto ticket = f.editor.prepareDelete(2);
    ASSERT_TRUE(ticket);
    EXPECT_TRUE(f.editor.deleteMacro(*ticket));
    EXPECT_EQ(f.library.count(), 2);
    EXPECT_EQ(f.editor.currentRow(), 1) << "the new last macro";
    EXPECT_EQ(f.editor.currentMacro()->name(), u"B");
    EXPECT_EQ(f.changes, 1) << "buttons carrying the macro are refreshed";

    EXPECT_EQ(f.editor.prepareDelete(-1), std::nullopt) << "no selected row";
    // After the delete only rows 0 and 1 exist.
    EXPECT_EQ(f.editor.prepareDelete(2), std::nullopt);

    // Two deletes at row 0 empty the library; the editor then has no row, no macro and no events,
    // and shows a repeat count of 1.
    f.editor.deleteMacro(*f.editor.prepareDelete(0));
    f.editor.deleteMacro(*f.editor.prepareDelete(0));
    EXPECT_TRUE(f.library.empty());
    EXPECT_EQ(f.editor.currentRow(), -1);
    EXPECT_EQ(f.editor.currentMacro(), nullptr);
    EXPECT_EQ(f.editor.workEvents().count, 0);
    EXPECT_EQ(f.editor.shownRepeatCount(), 1);
}

TEST(MacroEditor, DeleteAfterARefillDuringTheConfirmationActsOnTheConfirmedMacro) {
    EditorFixture f({u"A", u"B", u"C"});
    f.editor.selectMacroRow(1);
    // The ticket is taken for macro B at row 1 before the list is refilled.
    const auto ticket = f.editor.prepareDelete(1);
    ASSERT_TRUE(ticket);
    // While the dialog is open the monitor reloads: the list is refilled, macro 0 is current.
    f.editor.fillMacroList();
    // After the refill macro 0 is current, yet the ticket still deletes B and not the current
    // macro.
    EXPECT_TRUE(f.editor.deleteMacro(*ticket));
    ASSERT_EQ(f.library.count(), 2);
    EXPECT_EQ(f.library.macroAt(0)->name(), u"A");
    EXPECT_EQ(f.library.macroAt(1)->name(), u"C");

    // The confirmed macro went away meanwhile: nothing is deleted and no success is claimed.
    const auto gone = f.editor.prepareDelete(1);
    f.library.remove(1);
    EXPECT_FALSE(f.editor.deleteMacro(*gone));
    EXPECT_EQ(f.library.count(), 1);
}

// Edits clamp into 1 to 255, empty text giving 1; shown is set only when the field's text must be
// replaced. " 7x" stores 7 with no correction shown.
TEST(MacroEditor, RepeatCountIsBroughtInto1To255) {
    const struct {
        const char16_t* text;
        int stored;
        std::optional<std::u16string> shown;
    } cases[] = {{u"0", 1, u"1"},
                 {u"999", 255, u"255"},
                 {u"", 1, u"1"},
                 {u"2", 2, std::nullopt},
                 {u"25", 25, std::nullopt},
                 {u" 7x", 7, std::nullopt},
                 {u"99999999999", 255, u"255"}};
    for (const auto& c : cases) {
        EditorFixture f({u"A"});
        const MacroEditor::NumberEdit edit = f.editor.repeatCountEdited(c.text);
        EXPECT_EQ(edit.value, c.stored);
        EXPECT_EQ(edit.shown, c.shown);
        EXPECT_EQ(f.library.macroAt(0)->repeatCount, c.stored);
        // Each edit stores at once and fires the listener exactly once.
        EXPECT_EQ(f.changes, 1);
    }
    MacroLibrary empty;
    // An editor built without a layout on an empty library; the edit still returns its clamped
    // value.
    MacroEditor editor(empty);
    EXPECT_EQ(editor.repeatCountEdited(u"5").value, 5) << "no macro: nothing stored, no crash";
}

TEST(MacroEditor, AStoredRepeatCountOutsideTheEditsRangeIsShownClampedAndKept) {
    const struct {
        std::int32_t stored;
        int shown;
    } cases[] = {{1000, 255}, {256, 255}, {255, 255}, {70000, 255}, {-3, 1}, {0, 1}, {12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EditorFixture f({u"A", u"B"});
        f.library.macroAt(1)->repeatCount = c.stored;
        f.editor.selectMacroRow(1);
        EXPECT_EQ(f.editor.shownRepeatCount(), c.shown);
        // Clamping happens for display only; the stored out-of-range value stays and no change is
        // fired.
        EXPECT_EQ(f.library.macroAt(1)->repeatCount, c.stored) << "showing writes nothing";
        EXPECT_EQ(f.changes, 0);
    }
}

TEST(MacroEditor, MouseInsertsRespectTheFortyEventLimit) {
    const struct {
        int events;
        int command;
        MacroEditor::CommandResult result;
        int countAfter;
    } cases[] = {
        {39, 1022, MacroEditor::CommandResult::Unchanged, 39},  // a click needs two places
        {39, 1020, MacroEditor::CommandResult::Changed, 40},    // a press needs one
        {40, 1021, MacroEditor::CommandResult::Unchanged, 40},
        {38, 1025, MacroEditor::CommandResult::Changed, 40},
        {0, 1034, MacroEditor::CommandResult::Changed, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events << " events, command " << c.command);
        EditorFixture f({u"A"}, c.events);
        EXPECT_EQ(f.editor.menuCommand(c.command, std::nullopt), c.result);
        EXPECT_EQ(f.editor.workEvents().count, c.countAfter);
        // The library copy changes together with the working events.
        EXPECT_EQ(f.library.macroAt(0)->eventCount, c.countAfter) << "stored at once";
    }
}

TEST(MacroEditor, ClickWithoutSelectionAppendsPressAndReleaseRows) {
    EditorFixture f({u"A"}, 1);
    EXPECT_EQ(f.editor.menuCommand(1022, std::nullopt), MacroEditor::CommandResult::Changed);
    const auto rows = f.editor.eventRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].text, u"Left Button Down");
    EXPECT_EQ(rows[2].text, u"Left Button Up");
    // The high 16 bits of an item value hold the event index plus one, the low bits the row's
    // icon.
    EXPECT_EQ(rows[1].itemValue(), (2u << 16) | kEventIconMouse);
    EXPECT_EQ(rows[2].itemValue(), (3u << 16) | kEventIconMouse);
    EXPECT_EQ(rows[0].itemValue(), (1u << 16) | kEventIconKeyPress);
    EXPECT_EQ(rows[0].text, u"A");

    // Before a selected event: a side-button press lands in front of it.
    EXPECT_EQ(f.editor.menuCommand(1029, f.row(1)), MacroEditor::CommandResult::Changed);
    EXPECT_EQ(f.editor.workEvents().events[1].usage, kMouseSideButton1);
    EXPECT_EQ(f.editor.workEvents().events[2].usage, kMouseLeftButton);
}

TEST(MacroEditor, InsertDelayOnlyBetweenTwoEventsAndOnlyOnce) {
    EditorFixture f({u"A"}, 3);
    using R = MacroEditor::CommandResult;
    // A pause is stored as the delay of the event before the selected row, so row 0 and no
    // selection have none to change.
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandInsertPause, f.row(0)), R::Unchanged);
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandInsertPause, std::nullopt), R::Unchanged);
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandInsertPause, f.row(1)), R::Changed);
    // The 1 ms pause shows as a row of its own under A while living in A's delayMs.
    EXPECT_EQ(f.rowTexts(), (std::vector<std::u16string>{u"A", u"1 ms", u"B", u"C"}));
    EXPECT_EQ(f.library.macroAt(0)->events[0].delayMs, 1);
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandInsertPause, f.row(2)), R::Unchanged)
        << "the event before already has a pause";
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandInsertPause, f.row(1)), R::Unchanged)
        << "a pause row";
}

TEST(MacroEditor, PauseEditsAreBroughtInto1To65535) {
    const struct {
        const char16_t* typed;
        int stored;
        std::optional<std::u16string> shown;
    } cases[] = {{u"70000", 65535, u"65535 ms"},
                 {u"0", 1, u"1 ms"},
                 {u"250", 250, std::nullopt},
                 {u"x", 1, u"1 ms"},
                 {u"65535", 65535, std::nullopt}};
    for (const auto& c : cases) {
        EditorFixture f({u"A"}, 3);
        // Puts a 1 ms pause on event 0, shown at row 1, which the edit then targets.
        f.editor.menuCommand(kMacroCommandInsertPause, f.row(1));
        ASSERT_EQ(f.editor.menuCommand(kMacroCommandEditPause, f.row(1)),
                  MacroEditor::CommandResult::EditPause);
        const auto edit = f.editor.pauseEdited(c.typed);
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->value, c.stored);
        EXPECT_EQ(edit->shown, c.shown);
        EXPECT_EQ(f.library.macroAt(0)->events[0].delayMs, c.stored);
        // pauseEdited consumes the edit target, so a second call writes nothing and returns
        // nullopt.
        EXPECT_EQ(f.editor.pauseEdited(u"5"), std::nullopt) << "the edit target is used once";
    }
    EditorFixture f({u"A"}, 3);
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandEditPause, f.row(0)),
              MacroEditor::CommandResult::Unchanged)
        << "an event row is no pause";
}

TEST(MacroEditor, AnOpenPauseEditNeverWritesIntoAnotherMacro) {
    EditorFixture f({u"A", u"B"}, 3);
    f.editor.menuCommand(kMacroCommandInsertPause, f.row(1));
    ASSERT_EQ(f.editor.menuCommand(kMacroCommandEditPause, f.row(1)),
              MacroEditor::CommandResult::EditPause);
    // Switching to macro B closes the open pause edit, so the typed value is dropped and B's event
    // 0 keeps delay 0.
    f.editor.selectMacroRow(1);
    EXPECT_FALSE(f.editor.pauseEditOpen());
    EXPECT_EQ(f.editor.pauseEdited(u"500"), std::nullopt);
    EXPECT_EQ(f.library.macroAt(1)->events[0].delayMs, 0);
    EXPECT_EQ(f.library.macroAt(0)->events[0].delayMs, 1);
}

TEST(MacroEditor, DeleteRowsRemoveEventsWithTheirPausesOrOnlyThePause) {
    EditorFixture f({u"A"}, 3);
    f.editor.menuCommand(kMacroCommandInsertPause, f.row(1));  // pause after A
    // Rows: A, 1 ms, B, C. Deleting the pause row keeps A.
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandDelete, f.row(1)),
              MacroEditor::CommandResult::Changed);
    EXPECT_EQ(f.rowTexts(), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    f.editor.menuCommand(kMacroCommandInsertPause, f.row(1));
    // Deleting event row A removes the pause under it too.
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandDelete, f.row(0)),
              MacroEditor::CommandResult::Changed);
    EXPECT_EQ(f.rowTexts(), (std::vector<std::u16string>{u"B", u"C"}));
    EXPECT_EQ(f.library.macroAt(0)->eventCount, 2);
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandDelete, std::nullopt),
              MacroEditor::CommandResult::Unchanged);
    // A row of a list not yet rebuilt that names an event beyond the count changes nothing.
    EXPECT_EQ(f.editor.menuCommand(kMacroCommandDelete, SelectedEventRow::fromItemValue(
                                                            (9u << 16) | kEventIconKeyPress)),
              MacroEditor::CommandResult::Unchanged);
}

TEST(MacroEditor, WithoutAMacroEveryCommandAsksForOne) {
    EditorFixture f({});
    // With an empty library each of these commands, and the record button, asks for a macro first
    // and starts nothing.
    for (int command : {1001, 1002, 1003, 1004, 1005, 1020, 1034}) {
        EXPECT_EQ(f.editor.menuCommand(command, std::nullopt), MacroEditor::CommandResult::NoMacro);
    }
    EXPECT_EQ(f.editor.recordButton(), MacroEditor::CommandResult::NoMacro);
    EXPECT_FALSE(f.editor.recording());
}

TEST(MacroEditor, TheCaretKeepsTheFocusRowAndTwoMoreInView) {
    const struct {
        int events;
        int focusEvent;
        int caret;
    } cases[] = {{0, -1, -1}, {3, 2, 2},  {10, 9, 9}, {10, 3, 3},
                 {10, 4, 6},  {10, 6, 8}, {10, 7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events << " events, focus " << c.focusEvent);
        EditorFixture f({u"A"}, c.events);
        // A delete of the event after the focus event leaves the focus there.
        if (c.focusEvent != c.events - 1) {
            f.editor.menuCommand(kMacroCommandInsertPause, f.row(c.focusEvent + 1));
            f.editor.menuCommand(kMacroCommandDelete, f.row(c.focusEvent + 1));  // the pause row
        }
        EXPECT_EQ(f.editor.caretRow(), c.caret);
    }
}

}  // namespace
}  // namespace thrymax
