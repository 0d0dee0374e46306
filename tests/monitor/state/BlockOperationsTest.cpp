/*
 * Tests the operations the monitor performs on a SettingsBlock. They cover stepping a profile's
 * DPI stage among its enabled stages, stepping and selecting among the five profiles, stepping
 * both sensitivities, and clearing the change flags. They also cover comparing a taken-over block
 * with the held one and deciding whether raw bytes form a usable block. Each test builds its block
 * from defaults and changes only the fields it checks.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "monitor/core/BlockOperations.h"
#include "settings/Defaults.h"

namespace {

using monitor::ProfileStep;
using monitor::StageStep;

// The block is zeroed before fillDefaults so that every byte the defaults leave alone, padding
// included, is zero, and copies compared with memcmp agree byte for byte.
std::unique_ptr<thrymax::SettingsBlock> defaults() {
    auto block = std::make_unique<thrymax::SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    thrymax::fillDefaults(*block);
    return block;
}

struct StageCase {
    const char* name;
    std::vector<int> enabled;  // stage indices in use
    int current;
    StageStep step;
    int expected;
};

// A stage that is out of range or disabled goes to the lowest enabled stage whatever the step.
// Otherwise Cycle wraps from the highest enabled stage to the lowest, while Up and Down stop at
// the ends. The returned flag must be true exactly when the stage changed.
TEST(DpiStages, StepsAmongTheEnabledStagesOnly) {
    const StageCase cases[] = {
        {"cycle moves on", {0, 1, 2, 3, 4}, 1, StageStep::Cycle, 2},
        {"cycle wraps from the last", {0, 1, 2, 3, 4}, 4, StageStep::Cycle, 0},
        {"cycle skips a gap", {1, 3, 6}, 3, StageStep::Cycle, 6},
        {"cycle wraps to the first enabled", {1, 3, 6}, 6, StageStep::Cycle, 1},
        {"up moves on", {0, 2, 7}, 2, StageStep::Up, 7},
        {"up stops at the highest", {0, 2, 7}, 7, StageStep::Up, 7},
        {"down moves back", {0, 2, 7}, 7, StageStep::Down, 2},
        {"down stops at the lowest", {1, 2}, 1, StageStep::Down, 1},
        {"a stage out of range goes to the lowest", {2, 5}, 8, StageStep::Cycle, 2},
        {"a negative stage goes to the lowest", {2, 5}, -1, StageStep::Down, 2},
        {"a huge stage goes to the lowest", {2, 5}, 0x7FFFFFFF, StageStep::Up, 2},
        {"a disabled stage goes to the lowest", {2, 5}, 3, StageStep::Up, 2},
        {"one enabled stage stays", {4}, 4, StageStep::Cycle, 4},
    };
    for (const StageCase& c : cases) {
        auto block = defaults();
        thrymax::ProfileRecord& profile = block->profiles[2];
        std::memset(profile.dpiEnabled, 0, sizeof profile.dpiEnabled);
        for (int i : c.enabled) profile.dpiEnabled[i] = 0x80;  // any nonzero byte
        profile.currentDpiStage = c.current;
        const bool changed = monitor::stepDpiStage(profile, c.step);
        EXPECT_EQ(profile.currentDpiStage, c.expected) << c.name;
        EXPECT_EQ(changed, c.current != c.expected) << c.name;
    }
}

// With no stage enabled there is nothing to step to, so even an invalid current stage of 99 stays
// and each step reports no change.
TEST(DpiStages, NoEnabledStageChangesNothing) {
    auto block = defaults();
    thrymax::ProfileRecord& profile = block->profiles[0];
    std::memset(profile.dpiEnabled, 0, sizeof profile.dpiEnabled);
    profile.currentDpiStage = 99;
    for (StageStep step : {StageStep::Cycle, StageStep::Up, StageStep::Down}) {
        EXPECT_FALSE(monitor::stepDpiStage(profile, step));
        EXPECT_EQ(profile.currentDpiStage, 99);
    }
}

// The five profiles are 0..4: Next and Cycle both wrap 4 to 0 and Previous wraps 0 to 4, while a
// current profile outside that range, down to the lowest int, goes to 0 in every direction.
TEST(Profiles, NextAndPreviousWrapAroundFive) {
    struct Case {
        int current;
        ProfileStep step;
        int expected;
    };
    const Case cases[] = {
        {0, ProfileStep::Next, 1},
        {4, ProfileStep::Next, 0},
        {4, ProfileStep::Cycle, 0},
        {2, ProfileStep::Cycle, 3},
        {0, ProfileStep::Previous, 4},
        {3, ProfileStep::Previous, 2},
        {5, ProfileStep::Next, 0},
        {-1, ProfileStep::Previous, 0},
        {-2147483647 - 1, ProfileStep::Cycle, 0},
    };
    for (const Case& c : cases) {
        auto block = defaults();
        block->currentProfile = c.current;
        EXPECT_TRUE(monitor::stepProfile(*block, c.step)) << c.current;
        EXPECT_EQ(block->currentProfile, c.expected) << c.current;
    }
}

// selectProfile refuses the profile already current as well as any index outside 0..4, leaving
// currentProfile unchanged; only a different valid index is taken.
TEST(Profiles, SelectingChecksTheIndex) {
    auto block = defaults();
    block->currentProfile = 1;
    EXPECT_FALSE(monitor::selectProfile(*block, 1));
    EXPECT_FALSE(monitor::selectProfile(*block, 5));
    EXPECT_FALSE(monitor::selectProfile(*block, -1));
    EXPECT_EQ(block->currentProfile, 1);
    EXPECT_TRUE(monitor::selectProfile(*block, 4));
    EXPECT_EQ(block->currentProfile, 4);
}

// Both axes move by the direction and stay within 1..20 even when they start outside it: 0 going
// up gives 1, 300 gives 20, and -5 going down gives 1. The flag is true when either axis changed.
TEST(Sensitivity, StepsBothAxesWithinTheRange) {
    struct Case {
        int x, y, direction, expectedX, expectedY;
    };
    const Case cases[] = {
        {10, 10, +1, 11, 11}, {10, 14, -1, 9, 13}, {20, 20, +1, 20, 20}, {1, 1, -1, 1, 1},
        {19, 20, +1, 20, 20}, {0, 300, +1, 1, 20}, {-5, 10, -1, 1, 9},
    };
    for (const Case& c : cases) {
        auto block = defaults();
        thrymax::ProfileRecord& profile = block->profiles[0];
        profile.sensitivityX = c.x;
        profile.sensitivityY = c.y;
        const bool changed = monitor::stepSensitivity(profile, c.direction);
        EXPECT_EQ(profile.sensitivityX, c.expectedX) << c.x << "," << c.y;
        EXPECT_EQ(profile.sensitivityY, c.expectedY) << c.x << "," << c.y;
        EXPECT_EQ(changed, c.x != c.expectedX || c.y != c.expectedY);
    }
}

TEST(ChangeFlags, ClearingLeavesEverySettingAlone) {
    auto block = defaults();
    // Every change-flag byte is set to 1 and one setting byte in profile 4's last button to 0x5A;
    // clearing must zero the flags while every byte before changeFlagsOffset matches the copy.
    std::memset(&block->allChanged, 1, monitor::changeFlagsSize());
    block->profiles[4].buttons[19].macroEvents[159] = 0x5A;
    const auto before = std::make_unique<thrymax::SettingsBlock>(*block);
    monitor::clearChangeFlags(*block);
    EXPECT_EQ(block->allChanged, 0);
    EXPECT_EQ(block->buttonChanged[4][19], 0);
    EXPECT_EQ(block->perfChanged[0], 0);
    EXPECT_EQ(std::memcmp(block.get(), before.get(), monitor::changeFlagsOffset()), 0);
    // The flags end where the block ends, at the 83684 bytes that trustedSettingsImage takes as a
    // whole block.
    EXPECT_EQ(monitor::changeFlagsOffset() + monitor::changeFlagsSize(), 83684u);
}

// Only the current profile counts, 0 here as the results show: a pointer field such as wheelByPage
// marks both pointer and active changes, a button change marks only the active one, and any change
// of currentProfile marks all three.
TEST(TakeOver, FindsASwitchAndPointerChangesOfTheActiveProfile) {
    auto held = defaults();
    auto taken = std::make_unique<thrymax::SettingsBlock>(*held);
    auto result = monitor::compareTakeOver(*held, *taken);
    EXPECT_FALSE(result.profileSwitched || result.pointerChanged || result.activeChanged);

    taken->profiles[1].pointerSpeedLevel = 2;  // not the active profile
    result = monitor::compareTakeOver(*held, *taken);
    EXPECT_FALSE(result.pointerChanged || result.activeChanged);

    taken->profiles[0].wheelByPage = 1;
    result = monitor::compareTakeOver(*held, *taken);
    EXPECT_TRUE(result.pointerChanged);
    EXPECT_TRUE(result.activeChanged);

    taken = std::make_unique<thrymax::SettingsBlock>(*held);
    taken->profiles[0].buttons[3].functionCode = 5;
    result = monitor::compareTakeOver(*held, *taken);
    EXPECT_FALSE(result.pointerChanged);
    EXPECT_TRUE(result.activeChanged);

    taken->currentProfile = 2;
    result = monitor::compareTakeOver(*held, *taken);
    EXPECT_TRUE(result.profileSwitched && result.pointerChanged && result.activeChanged);

    taken->currentProfile = 77;  // hostile: everything is taken as changed, nothing is indexed
    result = monitor::compareTakeOver(*held, *taken);
    EXPECT_TRUE(result.profileSwitched && result.pointerChanged && result.activeChanged);
}

// Bytes are trusted only when there are exactly as many as a block holds and the currentProfile
// they carry is in 0..4; a null pointer is refused even with the right size.
TEST(SettingsImage, TrustsOnlyAWholeBlockWithAProfileInRange) {
    auto block = defaults();
    std::vector<unsigned char> bytes(sizeof *block);
    struct Case {
        const char* name;
        std::size_t size;
        int profile;
        bool trusted;
    };
    const Case cases[] = {
        {"whole, profile 0", 83684, 0, true},
        {"whole, profile 4", 83684, 4, true},
        {"profile 5", 83684, 5, false},
        {"profile -1", 83684, -1, false},
        {"one byte short", 83683, 0, false},
        {"one byte long", 83685, 0, false},
        {"empty", 0, 0, false},
        {"eight bytes", 8, 0, false},
    };
    for (const Case& c : cases) {
        block->currentProfile = c.profile;
        bytes.assign(reinterpret_cast<unsigned char*>(block.get()),
                     reinterpret_cast<unsigned char*>(block.get()) + sizeof *block);
        // resize cuts the copy short or pads it with zero bytes, so the one-byte-long case ends in
        // a zero.
        bytes.resize(c.size, 0);
        EXPECT_EQ(monitor::trustedSettingsImage(bytes.data(), bytes.size()), c.trusted) << c.name;
    }
    EXPECT_FALSE(monitor::trustedSettingsImage(nullptr, 83684));
}

}  // namespace
