// Macro recording: key messages from the hook become events, with or without pauses, at the
// insertion point, up to 40 events.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "settings/UsKeyboardLayout.h"
#include "settings/Defaults.h"
#include "settings/ButtonFunctions.h"
#include "settings/MacroEditor.h"

namespace thrymax {
namespace {

constexpr std::int32_t kVkA = 0x41, kVkB = 0x42, kVkX = 0x58;
// These are the usages the US layout gives to the keys A, B and X.
constexpr std::uint8_t kUsageA = 4, kUsageB = 5, kUsageX = 27;

// Events cycle through usages 30 to 39 with action 1 and a common pause; for example, slot 2 has
// usage 32.
MacroRecord macroWith(std::u16string_view name, int events, std::uint16_t pause = 0) {
    MacroRecord macro{};
    macro.setName(name);
    macro.repeatCount = 1;
    macro.eventCount = events;
    for (int k = 0; k < events; ++k) {
        macro.events[k] = {static_cast<std::uint8_t>(30 + k % 10), 1, pause};
    }
    return macro;
}

struct Recording {
    MacroLibrary library;
    UsKeyboardLayout us;
    // Members are built in declaration order, so the library and layout exist before the editor
    // that takes them.
    MacroEditor editor{library, us};
    int changes = 0;

    explicit Recording(std::vector<MacroRecord> macros) {
        for (const auto& m : macros) library.append(m);
        editor.setChangeListener([this] { ++changes; });
        // The list is filled after the macros are appended, so the editor starts with the first
        // macro selected.
        editor.fillMacroList();
    }
    // Press and release of a key, `holdMs` apart, starting at `tick`.
    void type(std::int32_t vk, std::uint32_t tick, std::uint32_t holdMs) {
        editor.hookKey(vk, false, tick);
        editor.hookKey(vk, true, tick + holdMs);
    }
    const MacroEvent& stored(int macro, int event) const {
        // This reads the library's copy, which changes only when the editor stores a recording,
        // not the working events.
        return library.macroAt(macro)->events[event];
    }
};

void expectEvent(const MacroEvent& event, std::uint8_t usage, std::uint8_t action,
                 std::uint16_t delay) {
    EXPECT_EQ(event.usage, usage);
    EXPECT_EQ(event.action, action);
    EXPECT_EQ(event.delayMs, delay);
}

// With delays recorded, each event's delay is the gap to the next message: 1100 − 1000 = 100, then
// 1300 − 1100 = 200, then 1350 − 1300 = 50. The last event has nothing after it, so its delay is
// 0. With delays off, all delays are 0.
TEST(MacroRecording, TwoKeysWithAndWithoutDelays) {
    const struct {
        bool delays;
        std::uint16_t pauses[4];
    } cases[] = {{false, {0, 0, 0, 0}}, {true, {100, 200, 50, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delays);
        Recording r({macroWith(u"Old", 3, 7)});
        r.editor.setRecordDelays(c.delays);
        ASSERT_EQ(r.editor.recordButton(), MacroEditor::CommandResult::StartRecording);
        EXPECT_EQ(r.editor.workEvents().count, 0) << "the Record button starts from nothing";
        r.type(kVkA, 1000, 100);
        r.type(kVkB, 1300, 50);
        EXPECT_EQ(r.library.macroAt(0)->eventCount, 3) << "stored only when recording stops";
        r.editor.stopRecording();
        EXPECT_FALSE(r.editor.recording());
        ASSERT_EQ(r.library.macroAt(0)->eventCount, 4);
        expectEvent(r.stored(0, 0), kUsageA, kMacroActionPress, c.pauses[0]);
        expectEvent(r.stored(0, 1), kUsageA, kMacroActionRelease, c.pauses[1]);
        expectEvent(r.stored(0, 2), kUsageB, kMacroActionPress, c.pauses[2]);
        expectEvent(r.stored(0, 3), kUsageB, kMacroActionRelease, c.pauses[3]);
        EXPECT_EQ(r.stored(0, 4).usage, 0) << "the cleared events stay clear";
        // A single notification is sent, when the recording is stored.
        EXPECT_EQ(r.changes, 1);
    }
}

TEST(MacroRecording, AHeldKeyRecordsOnePressAndOneRelease) {
    Recording r({macroWith(u"M", 0)});
    r.editor.setRecordDelays(true);
    r.editor.recordButton();
    r.editor.hookKey(kVkA, false, 5000);
    // Repeated presses of a held key, every 33 ms, are not recorded. The one press gets the full
    // hold as its delay: 7000 − 5000 = 2000.
    for (std::uint32_t t = 5500; t < 7000; t += 33) r.editor.hookKey(kVkA, false, t);
    r.editor.hookKey(kVkA, true, 7000);
    r.editor.stopRecording();
    ASSERT_EQ(r.library.macroAt(0)->eventCount, 2);
    expectEvent(r.stored(0, 0), kUsageA, kMacroActionPress, 2000);
    expectEvent(r.stored(0, 1), kUsageA, kMacroActionRelease, 0);
}

TEST(MacroRecording, RecordAfterTheSecondOfFiveInsertsInOrder) {
    Recording r({macroWith(u"M", 5)});
    r.editor.setRecordDelays(true);
    const auto second = SelectedEventRow::fromItemValue(r.editor.eventRows()[1].itemValue());
    ASSERT_EQ(r.editor.menuCommand(kMacroCommandRecordAfter, second),
              MacroEditor::CommandResult::StartRecording);
    r.type(kVkA, 100, 40);
    r.type(kVkX, 200, 30);
    r.editor.stopRecording();
    // The four new events go after the second event, so 5 + 4 = 9. The release of A gets 200 − 140
    // = 60, the gap to the press of X.
    ASSERT_EQ(r.library.macroAt(0)->eventCount, 9);
    expectEvent(r.stored(0, 0), 30, 1, 0);
    expectEvent(r.stored(0, 1), 31, 1, 0);  // no pause from the first recorded key
    expectEvent(r.stored(0, 2), kUsageA, kMacroActionPress, 40);
    expectEvent(r.stored(0, 3), kUsageA, kMacroActionRelease, 60);
    expectEvent(r.stored(0, 4), kUsageX, kMacroActionPress, 30);
    expectEvent(r.stored(0, 5), kUsageX, kMacroActionRelease, 0);
    expectEvent(r.stored(0, 6), 32, 1, 0);  // the third earlier event follows
    expectEvent(r.stored(0, 8), 34, 1, 0);
}

TEST(MacroRecording, RecordBeforeAnEventKeepsTheEarlierPauses) {
    Recording r({macroWith(u"M", 3, 9)});
    // Row 4 of the event list stands for the third event, so rows and events are not numbered
    // alike.
    const auto third = SelectedEventRow::fromItemValue(r.editor.eventRows()[4].itemValue());
    ASSERT_EQ(third->eventNumber, 3);
    r.editor.menuCommand(kMacroCommandRecordBefore, third);
    r.type(kVkB, 0, 10);
    r.editor.stopRecording();
    ASSERT_EQ(r.library.macroAt(0)->eventCount, 5);
    // No setRecordDelays call is made, so the new events get 0, while the existing events keep
    // their pause of 9 on both sides of the insertion.
    expectEvent(r.stored(0, 1), 31, 1, 9);
    expectEvent(r.stored(0, 2), kUsageB, kMacroActionPress, 0);
    expectEvent(r.stored(0, 3), kUsageB, kMacroActionRelease, 0);
    expectEvent(r.stored(0, 4), 32, 1, 9);
}

// The macro has 37 events, the A press and release add two more, and the press of B is the 40th.
// hookKey returns true when that event ends the recording.
TEST(MacroRecording, TheFortiethEventStopsAndReachesEveryButtonCarryingTheMacro) {
    Recording r({macroWith(u"Other", 2), macroWith(u"Jump", 37)});
    SettingsBlock block{};
    fillDefaults(block);
    for (int p : {0, 3}) {
        ButtonRecord& button = block.profiles[p].buttons[7];
        assignMacro(button, *r.library.macroAt(1));
    }
    // The change listener refreshes the settings block, so storing the recording also updates both
    // buttons that carry "Jump".
    r.editor.setChangeListener([&] { refreshMacroAssignments(block, r.library); });
    r.editor.selectMacroRow(1);
    r.editor.menuCommand(kMacroCommandRecordAfter, std::nullopt);
    r.type(kVkA, 0, 10);
    EXPECT_TRUE(r.editor.recording());
    EXPECT_TRUE(r.editor.hookKey(kVkB, false, 30)) << "the 40th event stops the recording";
    EXPECT_FALSE(r.editor.recording());
    EXPECT_FALSE(r.editor.hookKey(kVkB, true, 40)) << "a key still queued is not recorded";
    EXPECT_EQ(r.editor.workEvents().count, 40);
    EXPECT_EQ(r.library.macroAt(1)->eventCount, 40);
    for (int p : {0, 3}) {
        const ButtonRecord& button = block.profiles[p].buttons[7];
        EXPECT_EQ(button.macroEventCount, 40);
        EXPECT_EQ(std::memcmp(button.macroEvents, r.library.macroAt(1)->events, 160), 0);
    }
    EXPECT_EQ(r.library.macroAt(0)->eventCount, 2);
}

TEST(MacroRecording, AFullMacroRecordsNothingAndStops) {
    Recording r({macroWith(u"M", 40)});
    r.editor.menuCommand(kMacroCommandRecordAfter, std::nullopt);
    // A macro that already holds 40 events stops at the first key. Nothing is added, and slot 39
    // keeps its usage of 39.
    EXPECT_TRUE(r.editor.hookKey(kVkA, false, 0));
    EXPECT_EQ(r.library.macroAt(0)->eventCount, 40);
    EXPECT_EQ(r.stored(0, 39).usage, 30 + 39 % 10);
}

TEST(MacroRecording, ANewRecordingKeepsAFirstKeyThatRepeatsThePreviousLastOne) {
    Recording r({macroWith(u"M", 0)});
    r.editor.recordButton();
    r.type(kVkA, 0, 10);
    r.editor.stopRecording();
    r.editor.recordButton();
    // The first message of the new recording matches the last one stored earlier. It is still
    // recorded, so the editor does not filter duplicates across recordings.
    r.editor.hookKey(kVkA, true, 100);  // the same message that ended the last recording
    r.editor.hookKey(kVkB, false, 110);
    r.editor.stopRecording();
    ASSERT_EQ(r.library.macroAt(0)->eventCount, 2);
    expectEvent(r.stored(0, 0), kUsageA, kMacroActionRelease, 0);
}

TEST(MacroRecording, ARefreshDuringRecordingLeavesTheOtherMacrosAlone) {
    Recording r({macroWith(u"First", 4), macroWith(u"Second", 1)});
    const MacroRecord firstBefore = *r.library.macroAt(0);
    r.editor.selectMacroRow(1);
    r.editor.recordButton();
    r.editor.hookKey(kVkA, false, 0);
    // A profile switch, a reload, Restore defaults or Import refill the page meanwhile.
    r.library.append(macroWith(u"Imported", 2));
    r.editor.fillMacroList();
    // After the list is refilled, the editor still points at the macro being recorded, at the same
    // row, with its working events.
    EXPECT_EQ(r.editor.currentMacro(), r.library.macroAt(1));
    EXPECT_EQ(r.editor.currentRow(), 1);
    EXPECT_EQ(r.editor.workEvents().count, 1);
    r.editor.selectMacroRow(0);  // the list is disabled; a stray selection changes nothing
    r.editor.hookKey(kVkA, true, 10);
    r.editor.stopRecording();
    // Only the macro being recorded is written; "First" is unchanged, and the imported macro
    // remains, giving a count of 3.
    EXPECT_EQ(std::memcmp(r.library.macroAt(0), &firstBefore, sizeof firstBefore), 0);
    ASSERT_EQ(r.library.macroAt(1)->eventCount, 2);
    expectEvent(r.stored(1, 1), kUsageA, kMacroActionRelease, 0);
    EXPECT_EQ(r.library.count(), 3);
}

TEST(MacroRecording, ClosingWhileRecordingStoresTheRecording) {
    Recording r({macroWith(u"M", 0)});
    r.editor.recordButton();
    r.type(kVkX, 0, 10);
    r.editor.finishForClose();
    EXPECT_FALSE(r.editor.recording());
    EXPECT_EQ(r.library.macroAt(0)->eventCount, 2);
    // With no recording running, closing stores nothing, so no second notification is sent.
    r.editor.finishForClose();
    EXPECT_EQ(r.changes, 1) << "nothing more to store";
}

TEST(MacroRecording, PausesAcrossATickWrapAndBeyond65535) {
    const struct {
        std::uint32_t first, second;
        std::uint16_t pause;
    } cases[] = {{0xFFFFFF00u, 0x100u, 512}, {0, 70000, 65535}, {10, 10, 0}};
    for (const auto& c : cases) {
        Recording r({macroWith(u"M", 0)});
        r.editor.setRecordDelays(true);
        r.editor.recordButton();
        r.editor.hookKey(kVkA, false, c.first);
        r.editor.hookKey(kVkA, true, c.second);
        r.editor.stopRecording();
        EXPECT_EQ(r.stored(0, 0).delayMs, c.pause) << c.first << " to " << c.second;
    }
}

TEST(MacroRecording, KeysWithoutAUsageAreRecordedAsUsageZero) {
    Recording r({macroWith(u"M", 0)});
    r.editor.recordButton();
    // A key with no usage is still recorded, as usage 0, and its event row shows empty text.
    r.editor.hookKey(0xE8, false, 0);  // no row in the key table
    r.editor.stopRecording();
    ASSERT_EQ(r.library.macroAt(0)->eventCount, 1);
    EXPECT_EQ(r.stored(0, 0).usage, 0);
    EXPECT_EQ(r.editor.eventRows()[0].text, u"");
}

}  // namespace
}  // namespace thrymax
