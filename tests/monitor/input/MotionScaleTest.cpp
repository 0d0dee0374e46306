/*
 * Checks how a profile's active DPI stage value and its X and Y sensitivities become a
 * MotionFactor, and how a MotionScaler applies that factor to raw moves. The expected numbers
 * follow from a stage value of 12 and a sensitivity of 10 leaving motion unchanged, with each
 * scaling in proportion. Stages or values that cannot be used fall back to that reference of 12,
 * and sniper mode picks the lowest enabled, usable stage. A fresh scaler is made for each case
 * because it carries fractions of a pixel between calls.
 */
#include "monitor/input/MotionScale.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "InputTestSupport.h"

namespace monitor {
namespace {

using test::factoryProfile;

TEST(MotionScale, StageAndSensitivityGiveTheFactor) {
    // Each case puts its stage value into stage 2 and makes that stage current, so only this value
    // and the two sensitivities decide the factor; for example 48 with X sensitivity 15 turns a
    // move of 10 into 10 × 48/12 × 15/10 = 60.
    struct Case {
        std::int32_t stageValue, sensX, sensY;
        int moveX, moveY;
        int expectedX, expectedY;
    };
    const Case cases[] = {
        {12, 10, 10, 100, -100, 100, -100},  // the reference: unchanged
        {24, 10, 10, 100, -100, 200, -200},
        {6, 10, 10, 100, -100, 50, -50},
        {8, 10, 10, 30, -30, 20, -20},
        {12, 20, 5, 100, 100, 200, 50},
        {48, 15, 10, 10, 10, 60, 40},
        {12, 0, 99, 100, 100, 10, 200},  // sensitivities clamped into 1..20
        {124, 20, 20, 6, 6, 124, 124},
    };
    for (const Case& c : cases) {
        auto profile = factoryProfile();
        profile.currentDpiStage = 2;
        profile.dpiValues[2] = c.stageValue;
        profile.sensitivityX = c.sensX;
        profile.sensitivityY = c.sensY;
        // A new scaler per case keeps a remainder left by an earlier case out of this case's
        // result.
        MotionScaler scaler;
        // false asks for the normal stage rather than the sniper one, which the sniper test gets
        // by passing true.
        scaler.setFactor(motionFactor(profile, false));
        std::int32_t x = 0, y = 0;
        scaler.scale(c.moveX, c.moveY, x, y);
        EXPECT_EQ(x, c.expectedX) << c.stageValue << "/" << c.sensX;
        EXPECT_EQ(y, c.expectedY) << c.stageValue << "/" << c.sensY;
    }
}

// Slow moves are not lost: remainders below a pixel are carried, in both directions.
TEST(MotionScale, RemaindersAreCarried) {
    MotionScaler scaler;
    // With this factor, 100 unit moves are expected to add up to exactly 30 and -30, three tenths
    // each, while no single call reports more than one pixel; that holds only if the fractions are
    // kept for both signs.
    scaler.setFactor(MotionFactor{3, 3, 10});
    int totalX = 0, totalY = 0;
    for (int i = 0; i < 100; ++i) {
        std::int32_t x = 0, y = 0;
        scaler.scale(1, -1, x, y);
        EXPECT_LE(std::abs(x), 1);
        totalX += x;
        totalY += y;
    }
    EXPECT_EQ(totalX, 30);
    EXPECT_EQ(totalY, -30);
}

// A stored stage or value that cannot be used moves the pointer as the system does.
TEST(MotionScale, HostileStagesGiveTheReference) {
    struct Case {
        std::int32_t stage, value;
        std::int32_t expected;
    };
    // Stages 0 and 7 with values 16 and 1 are used as stored, and 124 works in the first test; a
    // negative or too large stage, or a value of 0, 125 or far below zero, gives the reference 12.
    const Case cases[] = {{0, 16, 16}, {7, 1, 1},    {-1, 16, 12},         {8, 16, 12},
                          {3, 0, 12},  {3, 125, 12}, {3, -2147483647, 12}, {2147483647, 16, 12}};
    for (const Case& c : cases) {
        auto profile = factoryProfile();
        // Every stage holds the same value, so a result of 12 cannot come from some other stored
        // stage.
        for (auto& v : profile.dpiValues) v = c.value;
        profile.currentDpiStage = c.stage;
        EXPECT_EQ(activeDpiValue(profile, false), c.expected) << c.stage << "/" << c.value;
    }
}

// Sniper mode: the lowest value among the enabled, usable stages.
TEST(MotionScale, SniperUsesTheLowestEnabledStage) {
    auto profile = factoryProfile();
    // Of the enabled stages with usable values, stage 5's 3 is lowest, below stage 1's 4; the
    // current stage 0 holds 16, which the normal call returns.
    const std::int32_t values[8] = {16, 4, 2, 30, 0, 3, 40, 50};
    const std::uint8_t enabled[8] = {1, 1, 0, 1, 1, 1, 1, 1};
    for (int i = 0; i < 8; ++i) {
        profile.dpiValues[i] = values[i];
        profile.dpiEnabled[i] = enabled[i];
    }
    profile.currentDpiStage = 0;
    EXPECT_EQ(activeDpiValue(profile, true), 3);  // stage 2 is disabled, stage 4 unusable
    EXPECT_EQ(activeDpiValue(profile, false), 16);
    for (auto& e : profile.dpiEnabled) e = 0;
    EXPECT_EQ(activeDpiValue(profile, true), 16);  // none enabled: the current stage
}

TEST(MotionScale, IdentityIsDetected) {
    auto profile = factoryProfile();
    profile.currentDpiStage = 0;
    profile.dpiValues[0] = 12;
    profile.sensitivityX = profile.sensitivityY = 10;
    // Stage value 12 with both sensitivities at 10 is the identity, and one step of either
    // sensitivity, as with 11 below, is enough to end it.
    EXPECT_TRUE(motionFactor(profile, false).identity());
    EXPECT_TRUE(motionFactor(factoryProfile(), false).identity()) << "the factory profile";
    profile.sensitivityY = 11;
    EXPECT_FALSE(motionFactor(profile, false).identity());
}

}  // namespace
}  // namespace monitor
