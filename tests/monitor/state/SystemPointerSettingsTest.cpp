/*
 * Tests how a profile's pointer fields become system pointer settings, how out-of-range fields and
 * system values are clamped, and how the text backup of those settings reads back. The conversions
 * back to levels come from the tool's settings code, so each page level must survive a round trip
 * through both sides.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "monitor/core/SystemPointerSettings.h"
#include "settings/Defaults.h"
#include "settings/PointerSettings.h"

namespace {

// Returns a copy of profile 0 from a zeroed, defaulted block; the block itself is freed on return.
thrymax::ProfileRecord defaultProfile() {
    auto block = std::make_unique<thrymax::SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    thrymax::fillDefaults(*block);
    return block->profiles[0];
}

// Every level the advanced page offers reads back, through the tool's own conversions, as the
// level it was set from.
TEST(SystemPointerSettings, EveryPageLevelReadsBackThroughTheToolsConversions) {
    thrymax::ProfileRecord profile = defaultProfile();
    // Speed levels run 1..11 and double-click levels 0..10 on the page, while precision and
    // scrolling by page are on or off.
    for (int level = 1; level <= 11; ++level) {
        profile.pointerSpeedLevel = level;
        const auto settings = monitor::systemSettingsFor(profile);
        EXPECT_EQ(thrymax::pointerSpeedLevelFromSensitivity(settings.mouseSpeed), level);
    }
    for (int level = 0; level <= 10; ++level) {
        profile.doubleClickLevel = level;
        const auto settings = monitor::systemSettingsFor(profile);
        EXPECT_EQ(thrymax::doubleClickLevelFromMs(settings.doubleClickMs), level);
    }
    for (int precise = 0; precise <= 1; ++precise) {
        profile.enhancePrecision = precise;
        const auto s = monitor::systemSettingsFor(profile);
        EXPECT_EQ(
            thrymax::enhancePrecisionFromMouseValues(s.acceleration, s.threshold1, s.threshold2),
            precise);
    }
    // When scrolling by page, the line count is not carried back, so only the by-page flag is
    // compared in that case.
    for (int byPage = 0; byPage <= 1; ++byPage) {
        for (int lines = 1; lines <= 11; ++lines) {
            profile.wheelLines = lines;
            profile.wheelByPage = byPage;
            const auto wheel = thrymax::wheelSettingFromScrollLines(
                monitor::systemSettingsFor(profile).wheelLines);
            EXPECT_EQ(wheel.byPage, byPage);
            if (byPage == 0) {
                EXPECT_EQ(wheel.lines, lines);
            }
        }
    }
}

TEST(SystemPointerSettings, OutOfRangeFieldsAreClamped) {
    struct Case {
        int speedLevel, doubleClickLevel, wheelLines, precision;
        int speed, doubleClickMs, lines, threshold1;
    };
    // Level 6 maps to speed 10, 480 ms and 3 lines. Levels below the range give the slowest speed
    // 1 and the longest double-click of 900 ms, levels above give 20 and 200 ms, and lines clamp
    // into 1..100. Any nonzero precision, even -1 or 7, gives threshold1 6.
    const Case cases[] = {
        {0, -1, 0, 0, 1, 900, 1, 0},
        {12, 11, 101, 7, 20, 200, 100, 6},
        {-2147483647 - 1, 2147483647, -2147483647 - 1, -1, 1, 200, 1, 6},
        {6, 6, 3, 0, 10, 480, 3, 0},
    };
    for (const Case& c : cases) {
        thrymax::ProfileRecord profile = defaultProfile();
        profile.pointerSpeedLevel = c.speedLevel;
        profile.doubleClickLevel = c.doubleClickLevel;
        profile.wheelLines = c.wheelLines;
        profile.wheelByPage = 0;
        profile.enhancePrecision = c.precision;
        const auto s = monitor::systemSettingsFor(profile);
        EXPECT_EQ(s.mouseSpeed, c.speed) << c.speedLevel;
        EXPECT_EQ(s.doubleClickMs, c.doubleClickMs) << c.doubleClickLevel;
        EXPECT_EQ(s.wheelLines, c.lines) << c.wheelLines;
        EXPECT_EQ(s.threshold1, c.threshold1) << c.precision;
    }
}

TEST(SystemPointerSettings, BackupTextRoundTripsAndRejectsDamage) {
    monitor::SystemPointerSettings user;
    user.mouseSpeed = 13;
    user.doubleClickMs = 431;
    user.wheelLines = monitor::kWheelByScreen;
    user.threshold1 = 6;
    user.threshold2 = 10;
    user.acceleration = 1;
    monitor::SystemPointerSettings read;
    ASSERT_TRUE(monitor::parsePointerBackup(monitor::formatPointerBackup(user), read));
    EXPECT_EQ(read, user);

    const std::string good = monitor::formatPointerBackup(user);
    // Each of these must be refused: empty text, text cut in half, another first line, an unknown
    // key, a value that is not a number, and one too large to fit; a refusal must leave the output
    // as it was.
    const std::string damaged[] = {
        "",
        good.substr(0, good.size() / 2),
        "Something else 1\n" + good.substr(good.find('\n') + 1),
        good + "unknownKey=1\n",
        good.substr(0, good.find("wheelLines=") + 11) + "x\n",
        good.substr(0, good.find("wheelLines=") + 11) + "99999999999\n",
    };
    for (const std::string& text : damaged) {
        monitor::SystemPointerSettings untouched = read;
        EXPECT_FALSE(monitor::parsePointerBackup(text, untouched)) << text;
        EXPECT_EQ(untouched, read);
    }
    // Inserting \r before each \n gives Windows line ends, which must still parse; the search
    // resumes two past the insert so it skips the pair just made.
    std::string windowsLines = good;
    for (std::size_t at = windowsLines.find('\n'); at != std::string::npos;
         at = windowsLines.find('\n', at + 2)) {
        windowsLines.insert(at, "\r");
    }
    EXPECT_TRUE(monitor::parsePointerBackup(windowsLines, read));
}

// Values read back are clamped to a speed of at most 20, a double-click of at least 1 ms, at most
// 100 lines, thresholds of 0..1000 and an acceleration of at most 2, while kWheelByScreen passes
// through as it is.
TEST(SystemPointerSettings, ValuesReadBackAreBroughtIntoTheSystemsRanges) {
    monitor::SystemPointerSettings wild;
    wild.mouseSpeed = 99;
    wild.doubleClickMs = -4;
    wild.wheelLines = 1000;
    wild.threshold1 = -1;
    wild.threshold2 = 5000;
    wild.acceleration = 9;
    const auto s = monitor::clampedSystemSettings(wild);
    EXPECT_EQ(s.mouseSpeed, 20);
    EXPECT_EQ(s.doubleClickMs, 1);
    EXPECT_EQ(s.wheelLines, 100);
    EXPECT_EQ(s.threshold1, 0);
    EXPECT_EQ(s.threshold2, 1000);
    EXPECT_EQ(s.acceleration, 2);
    wild.wheelLines = monitor::kWheelByScreen;
    EXPECT_EQ(monitor::clampedSystemSettings(wild).wheelLines, monitor::kWheelByScreen);
}

}  // namespace
