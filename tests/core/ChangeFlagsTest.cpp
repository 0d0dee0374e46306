// Change flags: which byte of a profile raises which flag.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "settings/ChangeFlags.h"
#include "settings/Defaults.h"

namespace thrymax {
namespace {

using test::bytesOf;

// Each case flips one bit of one byte in a profile record, runs computeChangeFlags between a
// default snapshot and the working copy, and checks that exactly one flag group rises for that
// profile: performance, selector, light or one button's. Every other flag must read zero. Bytes
// under Flag::none belong to no group. The offsets follow the record layout, with buttons from
// 1752 onward at 748 bytes each. Further tests show that block fields outside the profiles raise
// nothing, that allChanged and the snapshot are left alone, and what markAllChanged sets.
enum class Flag { none, perf, selector, light, button };

// field only labels failure messages; offset is what the test changes; button is read only when
// expected is Flag::button.
struct FlagCase {
    const char* field;
    std::size_t offset;  // byte of the profile record that changes
    Flag expected;
    int button;  // for Flag::button
};

// Cases sit at the edges of each group. Perf covers 1524 to 1535, 1540 to 1611, 1616 to 1652 and
// 1656; the selector covers 1660 to 1663; light covers 1664 to 1747. Bytes 1536, 1612 to 1615,
// 1653 to 1655 and 1748 raise nothing. A button byte belongs to button (offset - 1752) / 748, so
// 1752 + 7 * 748 + 3 is button 7.
const FlagCase kCases[] = {
    {"name", 0, Flag::none, 0},
    {"name last char", 498, Flag::none, 0},
    {"extraText", 500, Flag::none, 0},
    {"doubleClickLevel", 1500, Flag::none, 0},
    {"wheelLines", 1504, Flag::none, 0},
    {"wheelByPage", 1508, Flag::none, 0},
    {"pointerSpeedLevel", 1512, Flag::none, 0},
    {"accelValue", 1516, Flag::none, 0},
    {"enhancePrecision", 1520, Flag::none, 0},
    {"perfParam", 1524, Flag::perf, 0},
    {"sensitivityX", 1528, Flag::perf, 0},
    {"sensitivityY high byte", 1535, Flag::perf, 0},
    {"sensitivityLinked", 1536, Flag::none, 0},
    {"dpiEnabled[0]", 1540, Flag::perf, 0},
    {"dpiEnabled[7]", 1547, Flag::perf, 0},
    {"dpiValues[0]", 1548, Flag::perf, 0},
    {"dpiValuesAlt[7] last byte", 1611, Flag::perf, 0},
    {"dpiAltFlag", 1612, Flag::none, 0},
    {"unwritten 1613", 1613, Flag::none, 0},
    {"unwritten 1615", 1615, Flag::none, 0},
    {"currentDpiStage", 1616, Flag::perf, 0},
    {"dpiColors[7] last byte", 1651, Flag::perf, 0},
    {"perfByte", 1652, Flag::perf, 0},
    {"byte after perfByte", 1653, Flag::none, 0},
    {"second byte after perfByte", 1654, Flag::none, 0},
    {"third byte after perfByte", 1655, Flag::none, 0},
    {"perfParam2", 1656, Flag::perf, 0},
    {"selectorIndex", 1660, Flag::selector, 0},
    {"selectorIndex high byte", 1663, Flag::selector, 0},
    {"lightEffect", 1664, Flag::light, 0},
    {"lightValue", 1668, Flag::light, 0},
    {"lightRate", 1672, Flag::light, 0},
    {"lightColorIndex", 1676, Flag::light, 0},
    {"lightColor", 1680, Flag::light, 0},
    {"lightColorFlags[7]", 1691, Flag::light, 0},
    {"lightColors[0]", 1692, Flag::light, 0},
    {"lightExtra[5] last byte", 1747, Flag::light, 0},
    {"tailValue", 1748, Flag::none, 0},
    {"button 0 buttonIndex", 1752, Flag::button, 0},
    {"button 0 last byte of macroEvents", 1752 + 225, Flag::button, 0},
    {"button 0 last byte", 1752 + 747, Flag::button, 0},
    {"button 1 first byte", 1752 + 748, Flag::button, 1},
    {"button 7 keyCode", 1752 + 7 * 748 + 3, Flag::button, 7},
    {"button 19 last byte of macroEvents", 1752 + 19 * 748 + 225, Flag::button, 19},
    {"button 19 last byte", 1752 + 19 * 748 + 747, Flag::button, 19},
};

class ChangeFlagsCase : public ::testing::TestWithParam<FlagCase> {};

TEST_P(ChangeFlagsCase, ExactlyTheExpectedFlagIsSet) {
    const FlagCase& c = GetParam();
    // Each case runs in profile 0 and profile 4, so a flag written to the wrong profile's slot
    // shows.
    for (int profile : {0, 4}) {
        auto snapshot = test::zeroBlock();
        fillDefaults(*snapshot);
        auto working = test::zeroBlock();
        // Working starts as a byte copy of the snapshot, so the flipped bit is the only
        // difference.
        std::memcpy(working.get(), snapshot.get(), sizeof *snapshot);
        // Stale flags from an earlier apply must be rewritten.
        std::memset(bytesOf(working.get()) + offsetof(SettingsBlock, perfChanged), 1, 115);
        // XOR with 0x01 makes the byte differ from the snapshot whatever its default value.
        bytesOf(&working->profiles[profile])[c.offset] ^= 0x01;

        computeChangeFlags(*snapshot, *working);

        // All profiles and all 20 button flags of each are checked, so an extra flag anywhere
        // fails.
        for (int i = 0; i < kProfileCount; ++i) {
            const bool here = i == profile;
            EXPECT_EQ(working->perfChanged[i], here && c.expected == Flag::perf) << c.field;
            EXPECT_EQ(working->selectorChanged[i], here && c.expected == Flag::selector) << c.field;
            EXPECT_EQ(working->lightChanged[i], here && c.expected == Flag::light) << c.field;
            for (int j = 0; j < kButtonsPerProfile; ++j) {
                EXPECT_EQ(working->buttonChanged[i][j],
                          here && c.expected == Flag::button && j == c.button)
                    << c.field << " button " << j;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGroup, ChangeFlagsCase, ::testing::ValuesIn(kCases));

// headerWord and currentProfile differ, yet every byte from perfChanged to the block's end must
// read zero after the compare.
TEST(ChangeFlags, BlockFieldsOutsideTheProfilesRaiseNoFlag) {
    auto snapshot = test::zeroBlock();
    fillDefaults(*snapshot);
    auto working = test::zeroBlock();
    std::memcpy(working.get(), snapshot.get(), sizeof *snapshot);
    working->headerWord = 99;
    working->currentProfile = 3;
    computeChangeFlags(*snapshot, *working);
    for (std::size_t k = offsetof(SettingsBlock, perfChanged); k < sizeof(SettingsBlock); ++k) {
        ASSERT_EQ(bytesOf(working.get())[k], 0) << "flag byte " << k;
    }
}

TEST(ChangeFlags, LeavesAllChangedAndTheSnapshotAlone) {
    auto snapshot = test::zeroBlock();
    fillDefaults(*snapshot);
    // The difference lies in the snapshot while working keeps the default, so a change is found in
    // either direction.
    snapshot->profiles[1].selectorIndex = 3;
    auto copy = test::zeroBlock();
    std::memcpy(copy.get(), snapshot.get(), sizeof *snapshot);
    auto working = test::zeroBlock();
    fillDefaults(*working);
    working->allChanged = 1;

    // allChanged is already 1 here, but the per-group flags are still computed: profile 1's
    // selector flag rises.
    computeChangeFlags(*snapshot, *working);

    EXPECT_EQ(working->allChanged, 1);
    EXPECT_EQ(working->selectorChanged[1], 1);
    // The snapshot is only read; it matches its copy afterwards.
    EXPECT_EQ(std::memcmp(snapshot.get(), copy.get(), sizeof *snapshot), 0);

    working->allChanged = 0;
    // allChanged is never written by computeChangeFlags; it stays 0 as it stays 1 above.
    computeChangeFlags(*snapshot, *working);
    EXPECT_EQ(working->allChanged, 0);
}

// markAllChanged sets every byte from allChanged to the block's end to 1 and leaves every byte
// before it as it was.
TEST(ChangeFlags, MarkAllChangedSetsEveryFlagAndNothingElse) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    auto before = test::zeroBlock();
    std::memcpy(before.get(), block.get(), sizeof *block);
    markAllChanged(*block);
    EXPECT_EQ(block->allChanged, 1);
    for (std::size_t k = 0; k < sizeof(SettingsBlock); ++k) {
        const std::uint8_t expected =
            k >= offsetof(SettingsBlock, allChanged) ? 1 : bytesOf(before.get())[k];
        ASSERT_EQ(bytesOf(block.get())[k], expected) << "byte " << k;
    }
}

}  // namespace
}  // namespace thrymax
