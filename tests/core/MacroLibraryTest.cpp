// The macro library: positions, names, import naming and the copies held by macro buttons.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "settings/MacroLibrary.h"
#include "settings/Defaults.h"
#include "settings/Utf16Text.h"

namespace thrymax {
namespace {

// All kMacroMaxEvents slots are filled, not just eventCount, so copies can be compared across
// every event byte. For example, with firstUsage 4, slot 0 is {4, 1, 100} and slot 1 is {5, 2,
// 101}.
MacroRecord macroNamed(std::u16string_view name, std::int32_t repeat = 2, std::int32_t count = 3,
                       std::uint8_t firstUsage = 4) {
    MacroRecord record{};
    record.setName(name);
    record.repeatCount = repeat;
    record.eventCount = count;
    for (int k = 0; k < kMacroMaxEvents; ++k) {
        record.events[k] = {static_cast<std::uint8_t>(firstUsage + k % 20),
                            static_cast<std::uint8_t>(1 + k % 2),
                            static_cast<std::uint16_t>(100 + k)};
    }
    return record;
}

void assignMacro(ButtonRecord& button, std::u16string_view name) {
    button.functionCode = kFunctionMacro;
    // The name array is cleared first so the copied name ends in zeros; callers pass names shorter
    // than the array.
    std::memset(button.macroName, 0, sizeof button.macroName);
    for (std::size_t k = 0; k < name.size(); ++k) button.macroName[k] = name[k];
}

TEST(MacroLibrary, PositionsAppendAndRemove) {
    MacroLibrary library;
    EXPECT_EQ(library.macroAt(0), nullptr) << "empty library";
    MacroRecord& a = library.append(macroNamed(u"A"));
    library.append(macroNamed(u"B"));
    library.append(macroNamed(u"C"));
    EXPECT_EQ(library.count(), 3);
    EXPECT_EQ(library.macroAt(0), &a);
    // An index below 0 or at count gives nullptr, the same as an empty library.
    EXPECT_EQ(library.macroAt(-1), nullptr);
    EXPECT_EQ(library.macroAt(3), nullptr);
    EXPECT_EQ(library.indexOf(&a), 0);
    EXPECT_FALSE(library.remove(3));
    // Removing index 1 moves "C" down to index 1, while an out-of-range index is refused with
    // false.
    EXPECT_TRUE(library.remove(1));
    EXPECT_EQ(library.macroAt(1)->name(), u"C");
    EXPECT_EQ(library.macroAt(0), &a) << "records keep their address";
    library.clear();
    EXPECT_TRUE(library.empty());
}

// Stored names are trimmed of spaces and tabs before comparing, but the query is not trimmed, so "
// Jump" fails. The comparison ignores case beyond ASCII too, since É and é match.
TEST(MacroLibrary, NameExistsTrimsStoredNamesAndIgnoresCase) {
    MacroLibrary library;
    library.append(macroNamed(u"  Jump\t"));
    library.append(macroNamed(u"\u00C9t\u00E9"));
    const struct {
        const char16_t* name;
        bool exists;
    } cases[] = {
        {u"Jump", true},   {u"jump", true}, {u"JUMP", true},          {u" Jump", false},
        {u"Jump ", false}, {u"Jum", false}, {u"\u00E9T\u00C9", true}, {u"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(library.macroNameExists(c.name), c.exists) << toUtf8(c.name);
    }
    MacroLibrary blank;
    blank.append(macroNamed(u"   "));
    // A stored name made only of spaces trims to empty, so it matches the empty query; in the
    // first library the empty query finds nothing.
    EXPECT_TRUE(blank.macroNameExists(u""));
}

// A free name is returned as given. Otherwise the first free number from 1 upward is appended to
// the caller's spelling, with taken names checked without regard to case.
TEST(MacroLibrary, ImportNamesTakeTheFirstFreeNumber) {
    MacroLibrary library;
    library.append(macroNamed(u"Jump"));
    EXPECT_EQ(library.uniqueImportName(u"Run"), u"Run");
    const std::u16string first = library.uniqueImportName(u"Jump");
    EXPECT_EQ(first, u"Jump1");
    library.append(macroNamed(first));
    EXPECT_EQ(library.uniqueImportName(u"Jump"), u"Jump2");
    EXPECT_EQ(library.uniqueImportName(u"jump"), u"jump2") << "Jump1 exists in any case";

    MacroLibrary other;
    other.append(macroNamed(u"Jump"));
    EXPECT_EQ(other.uniqueImportName(u"jump"), u"jump1");
}

// Names hold at most 23 units. Adding "1" to the 23-unit name would make 24 units, so the base is
// cut to 22. Once 1 to 9 are taken, "10" needs two digits, so the base drops to 21 units, giving
// 21 + 2 = 23.
TEST(MacroLibrary, ImportNamesShortenTheBaseSoTheNumberFits) {
    const std::u16string name23 = u"ABCDEFGHIJKLMNOPQRSTUVW";
    const std::u16string name22 = u"ABCDEFGHIJKLMNOPQRSTUV";
    MacroLibrary library;
    library.append(macroNamed(name23));
    library.append(macroNamed(name22));
    EXPECT_EQ(library.uniqueImportName(name23), u"ABCDEFGHIJKLMNOPQRSTUV1");
    EXPECT_EQ(library.uniqueImportName(name22), u"ABCDEFGHIJKLMNOPQRSTUV1");
    for (int n = 1; n <= 9; ++n) {
        library.append(
            macroNamed(u"ABCDEFGHIJKLMNOPQRSTUV" + std::u16string(1, char16_t(u'0' + n))));
    }
    const std::u16string tenth = library.uniqueImportName(name23);
    EXPECT_EQ(tenth, u"ABCDEFGHIJKLMNOPQRSTU10");
    EXPECT_EQ(tenth.size(), 23u);
}

TEST(MacroLibrary, ImportNamesEndEvenWhenEveryShortCandidateIsTaken) {
    MacroLibrary library;
    library.append(macroNamed(u"X"));
    // With X and X1 through X120 all taken, the search must keep counting up to 121.
    for (int n = 1; n <= 120; ++n) library.append(macroNamed(u"X" + fromAscii(std::to_string(n))));
    EXPECT_EQ(library.uniqueImportName(u"x"), u"x121");
}

// Each test gets a fresh default settings block and an empty library.
class RefreshAssignments : public ::testing::Test {
protected:
    void SetUp() override {
        block = test::zeroBlock();
        fillDefaults(*block);
    }
    std::unique_ptr<SettingsBlock> block;
    MacroLibrary library;
};

TEST_F(RefreshAssignments, CopiesTheMacroIntoEveryButtonThatNamesIt) {
    library.append(macroNamed(u"Other"));
    library.append(macroNamed(u"Burst", 7, 5, 30));
    ButtonRecord& a = block->profiles[0].buttons[3];
    ButtonRecord& b = block->profiles[4].buttons[19];
    assignMacro(a, u"Burst");
    assignMacro(b, u"BURST");
    a.macroIndex = 9;
    a.macroPlayMode = 2;
    a.reserved226[0] = 0x42;

    // The refresh looks up each macro button's name without regard to case. It copies in the
    // library's spelling ("BURST" becomes "Burst"), the repeat count as macroParam and the event
    // count. It also copies 160 bytes of events, which is 40 slots of 4 bytes. It returns true
    // here because macro buttons were found.
    EXPECT_TRUE(refreshMacroAssignments(*block, library));

    const MacroRecord& macro = *library.macroAt(1);
    for (ButtonRecord* button : {&a, &b}) {
        EXPECT_EQ(button->functionCode, kFunctionMacro);
        EXPECT_EQ(std::u16string(button->macroName), u"Burst");
        EXPECT_EQ(button->macroParam, 7);
        EXPECT_EQ(button->macroEventCount, 5);
        EXPECT_EQ(std::memcmp(button->macroEvents, macro.events, 160), 0);
    }
    // Fields the refresh does not own keep their values: macroIndex, macroPlayMode and the
    // reserved bytes.
    EXPECT_EQ(a.macroIndex, 9);
    EXPECT_EQ(a.macroPlayMode, 2);
    EXPECT_EQ(a.reserved226[0], 0x42);
}

TEST_F(RefreshAssignments, ADeletedMacroFallsBackToTheDefaultCodeAndKeepsStaleFields) {
    library.append(macroNamed(u"Gone", 4, 6));
    ButtonRecord& button = block->profiles[2].buttons[5];
    assignMacro(button, u"Gone");
    ASSERT_TRUE(refreshMacroAssignments(*block, library));
    ButtonRecord before = button;
    library.remove(0);

    EXPECT_TRUE(refreshMacroAssignments(*block, library));
    // When the name is no longer in the library, only the function code changes, to 13 for this
    // slot; the old name and events stay in the button.
    EXPECT_EQ(button.functionCode, 13);
    before.functionCode = 13;
    EXPECT_EQ(std::memcmp(&button, &before, sizeof button), 0);

    // After the fallback no button has the macro function, so the refresh finds nothing to do and
    // returns false.
    EXPECT_FALSE(refreshMacroAssignments(*block, library)) << "no macro button is left";
}

// The first library match in order wins, and its stored name is copied untrimmed. Checking
// macroEvents[0] against 10 checks the first event's usage byte.
TEST_F(RefreshAssignments, TheFirstOfNamesDifferingInCaseOrBlanksWins) {
    library.append(macroNamed(u"  fire ", 1, 1, 10));
    library.append(macroNamed(u"Fire", 2, 2, 20));
    library.append(macroNamed(u"FIRE", 3, 3, 30));
    ButtonRecord& button = block->profiles[1].buttons[0];
    assignMacro(button, u"Fire");
    EXPECT_TRUE(refreshMacroAssignments(*block, library));
    EXPECT_EQ(std::u16string(button.macroName), u"  fire ");
    EXPECT_EQ(button.macroParam, 1);
    EXPECT_EQ(button.macroEventCount, 1);
    EXPECT_EQ(button.macroEvents[0], 10);
}

TEST_F(RefreshAssignments, ButtonsWithoutAMacroAreLeftAlone) {
    library.append(macroNamed(u"Jump"));
    ButtonRecord& named = block->profiles[0].buttons[6];
    assignMacro(named, u"Jump");
    named.functionCode = 6;  // a name, but not the macro function
    ButtonRecord& empty = block->profiles[0].buttons[7];
    empty.functionCode = kFunctionMacro;  // the macro function without a name
    auto before = test::zeroBlock();
    std::memcpy(before.get(), block.get(), sizeof *block);
    // A name without the macro function, and the macro function without a name, are both skipped.
    // The refresh returns false, and the whole block is byte-for-byte unchanged.
    EXPECT_FALSE(refreshMacroAssignments(*block, library));
    EXPECT_EQ(std::memcmp(before.get(), block.get(), sizeof *block), 0);
}

// The name array is filled with 24 units and no terminator, so the lookup must stop at the array's
// end. No macro matches, and the slot falls back to code 2.
TEST_F(RefreshAssignments, StaysInsideTheRecordsForUnsoundData) {
    MacroRecord wild = macroNamed(u"Wild", 1, 40);
    wild.eventCount = 70000;  // as appended without a check
    library.append(wild);
    ButtonRecord& button = block->profiles[3].buttons[1];
    std::memset(button.macroName, 0x57, sizeof button.macroName);  // no terminator
    button.functionCode = kFunctionMacro;
    EXPECT_TRUE(refreshMacroAssignments(*block, library));
    EXPECT_EQ(button.functionCode, 2) << "a 24-character name matches no macro";

    assignMacro(button, u"Wild");
    EXPECT_TRUE(refreshMacroAssignments(*block, library));
    // The out-of-range count of 70000 is clamped to 40 when it is copied into the button.
    EXPECT_EQ(button.macroEventCount, 40);
}

TEST(MacroRecord, SanitizeClampsTheCountAndTerminatesTheName) {
    MacroRecord record;
    std::memset(&record, 0x61, sizeof record);
    MacroRecord before = record;
    record.eventCount = 41;
    // sanitize returns true because it changed something: the count of 41 becomes 40, and the
    // name's last unit becomes its terminator. It returns false on a second call.
    EXPECT_TRUE(record.sanitize());
    EXPECT_EQ(record.eventCount, 40);
    EXPECT_EQ(record.name().size(), 23u);
    // The first 46 bytes, which are 23 units, are unchanged, so only unit 24 was overwritten.
    EXPECT_EQ(std::memcmp(&record.macroName, &before.macroName, 46), 0);
    EXPECT_EQ(record.repeatCount, before.repeatCount);
    EXPECT_EQ(std::memcmp(record.events, before.events, sizeof record.events), 0);
    EXPECT_FALSE(record.sanitize());
    record.eventCount = -1;
    // A negative count is treated as no events used.
    EXPECT_EQ(record.usedEventCount(), 0);
}

TEST(MacroRecord, SetNameClearsTheArrayAndKeeps23Characters) {
    MacroRecord record;
    std::memset(&record, 0x61, sizeof record);
    // The name is cut to 23 units, which leaves the last unit for the terminator.
    record.setName(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(record.name(), u"ABCDEFGHIJKLMNOPQRSTUVW");
    record.setName(u"ab");
    // Setting a shorter name zeroes every unit after it, so no old text remains.
    for (int k = 2; k < kMacroNameChars; ++k) EXPECT_EQ(record.macroName[k], u'\0');
}

}  // namespace
}  // namespace thrymax

TEST(Utf16Text, TheWideConverterKeepsEveryUnitAndComesBackUnchanged) {
    // Latin-1, a letter past it, a surrogate pair and a NUL inside: nothing is narrowed,
    // dropped or cut.
    const std::u16string stored(u"Ä\u0416\xD83D\xDE00x\0y", 7);
    const std::wstring wide = thrymax::toWide(stored);
    ASSERT_EQ(wide.size(), stored.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(static_cast<std::uint32_t>(wide[i]), static_cast<std::uint32_t>(stored[i])) << i;
    EXPECT_EQ(thrymax::fromWide(wide), stored);
}
