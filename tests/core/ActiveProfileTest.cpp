// The active profile for any stored `currentProfile`.

#include <gtest/gtest.h>

#include <climits>

#include "TestSupport.h"
#include "settings/SettingsBlock.h"

namespace thrymax {
namespace {

// Both the mutable and const overloads must point into the block's own profiles array, and the
// index function must echo the stored value.
TEST(ActiveProfile, InRangeIndexesGiveThatProfile) {
    auto block = test::zeroBlock();
    for (int i = 0; i < kProfileCount; ++i) {
        block->currentProfile = i;
        EXPECT_EQ(activeProfile(*block), &block->profiles[i]);
        const SettingsBlock& constant = *block;
        EXPECT_EQ(activeProfile(constant), &block->profiles[i]);
        EXPECT_EQ(activeProfileIndex(*block), i);
    }
}

TEST(ActiveProfile, OutOfRangeIndexesGiveNoProfileAndStayStored) {
    auto block = test::zeroBlock();
    // Negatives, values past the last profile and both int32 extremes must give no profile and
    // index -1. The last check shows that reading leaves the stored field as it was.
    for (std::int32_t stored : {-1, 5, 6, 255, 0x100, INT_MAX, INT_MIN}) {
        block->currentProfile = stored;
        EXPECT_EQ(activeProfile(*block), nullptr) << stored;
        const SettingsBlock& constant = *block;
        EXPECT_EQ(activeProfile(constant), nullptr) << stored;
        EXPECT_EQ(activeProfileIndex(*block), -1) << stored;
        EXPECT_EQ(block->currentProfile, stored);
    }
}

}  // namespace
}  // namespace thrymax
