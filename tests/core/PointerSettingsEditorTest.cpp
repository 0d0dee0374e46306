// The advanced page's pointer controls: showing the profile, writing back only what the user
// changed, the toggles, and restoring all defaults.

#include <gtest/gtest.h>

#include <optional>

#include "settings/Defaults.h"
#include "settings/PointerSettingsEditor.h"

namespace thrymax {
namespace {

using Update = PointerSettingsEditor::PartnerUpdate;

ProfileRecord defaultProfile() {
    SettingsBlock block{};
    fillDefaults(block);
    // This is a copy of profile 0 from a block filled with defaults.
    return block.profiles[0];
}

TEST(PointerSettingsEditor, ShowingOutOfRangeValuesWritesNothingBack) {
    ProfileRecord profile = defaultProfile();
    profile.wheelLines = 100;
    profile.doubleClickLevel = -1;
    profile.pointerSpeedLevel = 6;
    PointerSettingsEditor editor;
    // refresh clamps values only for display: 100 is shown as 11, −1 as 0, and 6 stays 6.
    const auto shown = editor.refresh(&profile);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->wheelLines, 11);
    EXPECT_EQ(shown->doubleClickLevel, 0);
    EXPECT_EQ(shown->pointerSpeedLevel, 6);
    // The spins report what they were given; the sliders report nothing.
    EXPECT_EQ(editor.spinReported(&profile, kWheelLinesSpinId, 11), std::nullopt);
    EXPECT_EQ(editor.spinReported(&profile, kDoubleClickSpinId, 0), std::nullopt);
    EXPECT_EQ(editor.spinReported(&profile, kPointerSpeedSpinId, 6), std::nullopt);
    EXPECT_EQ(profile.wheelLines, 100);
    EXPECT_EQ(profile.doubleClickLevel, -1);
    // A change by the user is written.
    EXPECT_EQ(editor.sliderMoved(&profile, kDoubleClickSliderId, 3),
              (Update{kDoubleClickSpinId, 3}));
    EXPECT_EQ(profile.doubleClickLevel, 3);
    EXPECT_EQ(profile.wheelLines, 100);
}

TEST(PointerSettingsEditor, SliderSpinRoundTripEndsAfterOneStep) {
    const struct {
        bool fromSlider;
        int control;
        int value;
        Update partner;
        // This pointer to member picks which profile field the case should have changed.
        std::int32_t ProfileRecord::*field;
    } cases[] = {
        {true,
         kPointerSpeedSliderId,
         11,
         {kPointerSpeedSpinId, 11},
         &ProfileRecord::pointerSpeedLevel},
        {false,
         kPointerSpeedSpinId,
         5,
         {kPointerSpeedSliderId, 5},
         &ProfileRecord::pointerSpeedLevel},
        {true, kWheelLinesSliderId, 1, {kWheelLinesSpinId, 1}, &ProfileRecord::wheelLines},
        {false, kWheelLinesSpinId, 9, {kWheelLinesSliderId, 9}, &ProfileRecord::wheelLines},
        {false,
         kDoubleClickSpinId,
         10,
         {kDoubleClickSliderId, 10},
         &ProfileRecord::doubleClickLevel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        ProfileRecord profile = defaultProfile();
        PointerSettingsEditor editor;
        editor.refresh(&profile);
        const auto update = c.fromSlider ? editor.sliderMoved(&profile, c.control, c.value)
                                         : editor.spinReported(&profile, c.control, c.value);
        ASSERT_TRUE(update);
        EXPECT_EQ(*update, c.partner);
        // The first report writes the field and names the partner control and the value it should
        // show.
        EXPECT_EQ(profile.*c.field, c.value);
        // The partner shows the value; a spin reports it back, which ends the trip.
        const auto echo = c.fromSlider
                              ? editor.spinReported(&profile, update->controlId, update->value)
                              : editor.sliderMoved(&profile, update->controlId, update->value);
        // The partner reporting the same value back returns nullopt, which stops the loop.
        EXPECT_EQ(echo, std::nullopt);
    }
}

TEST(PointerSettingsEditor, NoProfileOrUnknownControlsChangeNothing) {
    ProfileRecord profile = defaultProfile();
    PointerSettingsEditor editor;
    // Before any refresh, reports are ignored.
    EXPECT_EQ(editor.spinReported(&profile, kWheelLinesSpinId, 5), std::nullopt)
        << "nothing shown yet";
    EXPECT_EQ(editor.refresh(nullptr), std::nullopt);
    EXPECT_EQ(editor.sliderMoved(nullptr, kWheelLinesSliderId, 5), std::nullopt);
    editor.refresh(&profile);
    // Unknown control ids, such as 205 and 4010, return nullopt.
    EXPECT_EQ(editor.sliderMoved(&profile, 205, 5), std::nullopt);
    EXPECT_EQ(editor.spinReported(&profile, 4010, 5), std::nullopt);
    // A spin report of 50 is clamped to 11, written as 11, and passed on to the slider as 11.
    EXPECT_EQ(editor.spinReported(&profile, kWheelLinesSpinId, 50),
              (Update{kWheelLinesSliderId, 11}))
        << "a report beyond the range is written clamped";
    EXPECT_EQ(profile.wheelLines, 11);
}

TEST(PointerSettingsEditor, Toggles) {
    ProfileRecord profile = defaultProfile();
    ASSERT_EQ(profile.accelValue, 10);
    setEnhancePrecision(profile, true);
    EXPECT_EQ(profile.enhancePrecision, 1);
    // Turning on enhance precision sets the acceleration value from 10 to 8, and turning it off
    // sets it to 0.
    EXPECT_EQ(profile.accelValue, 8);
    setEnhancePrecision(profile, false);
    EXPECT_EQ(profile.enhancePrecision, 0);
    EXPECT_EQ(profile.accelValue, 0);
    setWheelByPage(profile, true);
    EXPECT_EQ(profile.wheelByPage, 1);
    profile.sensitivityX = 10;
    profile.sensitivityY = 14;
    setSensitivityLinked(profile, false);
    EXPECT_EQ(profile.sensitivityY, 14);
    EXPECT_EQ(profile.sensitivityLinked, 0);
    // Linking copies the X sensitivity into Y (14 becomes 10), while unlinking leaves Y as it is.
    setSensitivityLinked(profile, true);
    EXPECT_EQ(profile.sensitivityY, 10);
    EXPECT_EQ(profile.sensitivityLinked, 1);
}

TEST(PointerSettingsEditor, RestoreAllDefaultsSetsEveryFlag) {
    SettingsBlock block{};
    fillDefaults(block);
    block.currentProfile = 3;
    block.profiles[2].wheelLines = 9;
    // Every profile goes back to its defaults, so a wheel line count of 9 returns to 3, and the
    // current profile returns to 0.
    restoreAllDefaults(block);
    EXPECT_EQ(block.currentProfile, 0);
    EXPECT_EQ(block.profiles[2].wheelLines, 3);
    // The overall flag, the flags for each profile, and the flag for every button in every profile
    // are all set to 1.
    EXPECT_EQ(block.allChanged, 1);
    for (int p = 0; p < kProfileCount; ++p) {
        EXPECT_EQ(block.perfChanged[p], 1);
        EXPECT_EQ(block.selectorChanged[p], 1);
        EXPECT_EQ(block.lightChanged[p], 1);
        for (int b = 0; b < kButtonsPerProfile; ++b) EXPECT_EQ(block.buttonChanged[p][b], 1);
    }
}

}  // namespace
}  // namespace thrymax
