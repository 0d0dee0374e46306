// DPI stage rows: the values they show, the words they post, and how the page stores them.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "settings/Defaults.h"
#include "settings/DpiStages.h"

namespace thrymax {
namespace {

// A row holds its value in hundreds of DPI, so 8 shows as "800". Each posted word carries the kind
// of change in its high 16 bits (1 for enable, 2 for a slider value, 3 for select, as the
// expectations below show) and the new value in its low 16 bits, so moving the slider to 9 posts
// (2 << 16) | 9.
TEST(DpiStages, ARowPostsOneWordPerNewSliderValue) {
    DpiStageRow row;
    row.setValue(8);
    EXPECT_EQ(row.valueText(), u"800");
    EXPECT_EQ(row.sliderMoved(kDpiStageSliderControlId, 9),
              std::optional<std::uint32_t>((2u << 16) | 9));
    EXPECT_EQ(row.valueText(), u"900");
    // A repeated value posts nothing, and neither does a slider whose control id differs from
    // kDpiStageSliderControlId; the stored value stays at 9 after both.
    EXPECT_EQ(row.sliderMoved(kDpiStageSliderControlId, 9), std::nullopt) << "repeats the value";
    EXPECT_EQ(row.sliderMoved(301, 12), std::nullopt) << "not the row's slider";
    EXPECT_EQ(row.value(), 9);
    row.setValue(62);
    EXPECT_EQ(row.valueText(), u"6200");
    // A value of 124 still fits in the low half of the word and is posted unchanged.
    EXPECT_EQ(row.sliderMoved(kDpiStageSliderControlId, 124), (2u << 16) | 124);
    EXPECT_EQ(row.selectClicked(true), (3u << 16) | 1);
    EXPECT_TRUE(row.current());
    EXPECT_EQ(row.enableClicked(false), (1u << 16) | 0);
    EXPECT_FALSE(row.enabled());
}

// The texts are one hundred times the value, and even INT_MAX and INT_MIN come out whole:
// 2147483647 times 100 is 214748364700, which needs more than 32 bits, so dpiValueText must widen
// the value before it multiplies.
TEST(DpiStages, ValueTextsNeverOverflow) {
    const struct {
        std::int32_t value;
        const char16_t* text;
    } cases[] = {{1, u"100"},
                 {8, u"800"},
                 {124, u"12400"},
                 {0, u"0"},
                 {-1, u"-100"},
                 {INT_MAX, u"214748364700"},
                 {INT_MIN, u"-214748364800"}};
    for (const auto& c : cases) EXPECT_EQ(dpiValueText(c.value), c.text) << c.value;
}

// The control id picks the stage as id minus 500, so 502 writes stage 2. An enable word keeps only
// its low byte, so 257 stores 1. Kind 3 both sets the flag and makes the stage current (504 makes
// stage 4 current). Ids 499 and 508 fall outside the eight stages, and kind 4 is unknown; all
// three leave the defaults untouched.
TEST(DpiStages, ThePageStoresEachKindOfNotification) {
    const struct {
        std::uint32_t word;
        int controlId;
        DpiStageUpdate update;
        int stage;
        std::uint8_t enabled;
        std::int32_t value;
        std::int32_t currentStage;
    } cases[] = {
        // From the defaults: stage 2 enabled 1, value 24, current stage 1.
        {(2u << 16) | 9, 502, DpiStageUpdate::Stored, 2, 1, 9, 1},
        {(1u << 16) | 257, 503, DpiStageUpdate::Stored, 3, 1, 32, 1},  // low byte only
        {(1u << 16) | 0, 507, DpiStageUpdate::Stored, 7, 0, 11, 1},
        {(2u << 16) | 0xFFFF, 500, DpiStageUpdate::Stored, 0, 1, 0xFFFF, 1},
        {(3u << 16) | 1, 504, DpiStageUpdate::StageSelected, 4, 1, 62, 4},
        {(2u << 16) | 9, 499, DpiStageUpdate::Ignored, 0, 1, 8, 1},
        {(2u << 16) | 9, 508, DpiStageUpdate::Ignored, 7, 0, 11, 1},
        {(4u << 16) | 9, 501, DpiStageUpdate::Ignored, 1, 1, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.word << std::dec << " from " << c.controlId);
        // Every case starts from a freshly filled default block, so one case's store never shows
        // up in the next case's expectations.
        SettingsBlock block{};
        fillDefaults(block);
        ProfileRecord& profile = block.profiles[0];
        EXPECT_EQ(applyDpiStageNotification(profile, c.word, c.controlId), c.update);
        EXPECT_EQ(profile.dpiEnabled[c.stage], c.enabled);
        EXPECT_EQ(profile.dpiValues[c.stage], c.value);
        EXPECT_EQ(profile.currentDpiStage, c.currentStage);
    }
}

// A stage is current only when it equals the current index; an index outside 0 to kDpiStages - 1,
// such as 200 or -1, marks no row at all.
TEST(DpiStages, OnlyAStageInRangeIsMarked) {
    EXPECT_TRUE(dpiStageIsCurrent(6, 6));
    EXPECT_FALSE(dpiStageIsCurrent(5, 6));
    for (int stage = 0; stage < kDpiStages; ++stage) {
        EXPECT_FALSE(dpiStageIsCurrent(stage, 200));
        EXPECT_FALSE(dpiStageIsCurrent(stage, -1));
    }
}

}  // namespace
}  // namespace thrymax
