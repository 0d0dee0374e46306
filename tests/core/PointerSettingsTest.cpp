// Conversions of the Windows pointer settings and their reading through a registry.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "TestSupport.h"
#include "settings/PointerSettings.h"
#include "settings/Utf16Text.h"

namespace thrymax {
namespace {

// The cases show how the text is parsed: leading spaces and tabs are skipped and one sign is
// taken. Digits are then read up to the first non-digit, so "12ms" gives 12 and "1 2" gives 1.
// Text with no digits, including "" and "-", gives 0.
TEST(PointerSettings, ParsesRegistryText) {
    const struct {
        const char16_t* text;
        // A value past the 32-bit range saturates: "99999999999" gives INT_MAX and its negative
        // gives INT_MIN.
        std::int32_t value;
    } cases[] = {
        {u"", 0},
        {u"abc", 0},
        {u"500", 500},
        {u"-1", -1},
        {u"+7", 7},
        {u"  42", 42},
        {u"12ms", 12},
        {u"1 2", 1},
        {u"-", 0},
        {u"0010", 10},
        {u"\t-3", -3},
        {u"99999999999", INT_MAX},
        {u"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseRegistryNumber(c.text), c.value) << toUtf8(c.text);
    }
}

// Every case fits (900 - ms) / 70, truncated toward zero: 500 gives 400 / 70 = 5, 1000 gives -100
// / 70 = -1, 831 gives 69 / 70 = 0 and 830 gives exactly 1.
TEST(PointerSettings, DoubleClickLevels) {
    const struct {
        std::int32_t ms, level;
    } cases[] = {{500, 5}, {200, 10}, {900, 0}, {1000, -1},          {0, 12},
                 {869, 0}, {831, 0},  {830, 1}, {INT_MIN, 30678350}, {INT_MAX, -30678324}};
    // INT_MIN gives the positive 30678350, so the expected difference is taken without wrapping at
    // 32 bits.
    for (const auto& c : cases) EXPECT_EQ(doubleClickLevelFromMs(c.ms), c.level) << c.ms;
}

// Even sensitivities from 2 to 20 map to half the value plus one, so 20 gives 11, and 1 maps to 1.
// Every other value, whether odd, zero, negative or above 20, gives the middle level 6.
TEST(PointerSettings, PointerSpeedLevels) {
    const struct {
        std::int32_t sensitivity, level;
    } cases[] = {{1, 1},   {2, 2},   {4, 3}, {6, 4}, {8, 5}, {10, 6}, {12, 7}, {14, 8}, {16, 9},
                 {18, 10}, {20, 11}, {7, 6}, {0, 6}, {3, 6}, {21, 6}, {22, 6}, {-2, 6}, {19, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(pointerSpeedLevelFromSensitivity(c.sensitivity), c.level) << c.sensitivity;
    }
}

TEST(PointerSettings, EnhancedPrecisionAndWheel) {
    EXPECT_EQ(enhancePrecisionFromMouseValues(1, 6, 10), 1);
    EXPECT_EQ(enhancePrecisionFromMouseValues(0, 0, 0), 0);
    // The second threshold at 10 turns enhanced precision on even with the other two values at
    // zero; all three at zero turn it off.
    EXPECT_EQ(enhancePrecisionFromMouseValues(0, 0, 10), 1);
    // A scroll-lines value of -1 means scrolling by page, with 3 kept as the line count; a
    // positive count is kept as is and scrolls by line.
    EXPECT_EQ(wheelSettingFromScrollLines(-1).lines, 3);
    EXPECT_EQ(wheelSettingFromScrollLines(-1).byPage, 1);
    EXPECT_EQ(wheelSettingFromScrollLines(5).lines, 5);
    EXPECT_EQ(wheelSettingFromScrollLines(5).byPage, 0);
    // Zero stays zero lines and is not replaced by the page default.
    EXPECT_EQ(wheelSettingFromScrollLines(0).lines, 0);
}

// Fills every byte with 0x3C, so any field the reader never writes still holds 0x3C3C3C3C
// afterwards.
ProfileRecord markedProfile() {
    ProfileRecord profile;
    std::memset(&profile, 0x3C, sizeof profile);
    return profile;
}

// With both keys readable the reader returns 1 and each field gets the conversion tested above:
// sensitivity 20 becomes level 11, and -1 scroll lines become 3 lines by page.
TEST(PointerSettings, ReadsBothKeysIntoTheProfile) {
    test::FakePointerRegistry registry;
    registry.mouse = {{u"DoubleClickSpeed", u"500"},
                      {u"MouseSensitivity", u"20"},
                      {u"MouseSpeed", u"0"},
                      {u"MouseThreshold1", u"0"},
                      {u"MouseThreshold2", u"10"}};
    registry.desktop = {{u"WheelScrollLines", u"-1"}};
    ProfileRecord profile = markedProfile();
    EXPECT_EQ(readWindowsPointerSettings(profile, registry), 1);
    EXPECT_EQ(profile.doubleClickLevel, 5);
    EXPECT_EQ(profile.pointerSpeedLevel, 11);
    EXPECT_EQ(profile.enhancePrecision, 1);
    EXPECT_EQ(profile.wheelLines, 3);
    EXPECT_EQ(profile.wheelByPage, 1);
    EXPECT_EQ(profile.accelValue, 0x3C3C3C3C) << "accelValue is never read";
}

// An empty registry reads every value as 0, so the fields take the conversions of zero: 0 ms gives
// level 12 and sensitivity 0 gives level 6.
TEST(PointerSettings, MissingValuesReadAsZero) {
    test::FakePointerRegistry registry;
    ProfileRecord profile = markedProfile();
    EXPECT_EQ(readWindowsPointerSettings(profile, registry), 1);
    EXPECT_EQ(profile.doubleClickLevel, 12);
    EXPECT_EQ(profile.pointerSpeedLevel, 6);
    EXPECT_EQ(profile.enhancePrecision, 0);
    EXPECT_EQ(profile.wheelLines, 0);
    EXPECT_EQ(profile.wheelByPage, 0);
}

TEST(PointerSettings, FailingKeys) {
    test::FakePointerRegistry registry;
    registry.mouse = {{u"DoubleClickSpeed", u"200"}};
    registry.desktop = {{u"WheelScrollLines", u"5"}};

    // When the mouse key fails the reader returns 0 and leaves the profile identical to a fresh
    // marked one, byte for byte.
    registry.mouseFails = true;
    ProfileRecord untouched = markedProfile();
    EXPECT_EQ(readWindowsPointerSettings(untouched, registry), 0);
    const ProfileRecord reference = markedProfile();
    EXPECT_EQ(std::memcmp(&untouched, &reference, sizeof reference), 0);

    registry.mouseFails = false;
    // With the mouse key read and the desktop key failing, the result is -1. The mouse fields are
    // written (200 ms gives level 10) while both wheel fields keep the marker.
    registry.desktopFails = true;
    ProfileRecord half = markedProfile();
    EXPECT_EQ(readWindowsPointerSettings(half, registry), -1);
    EXPECT_EQ(half.doubleClickLevel, 10);
    EXPECT_EQ(half.wheelLines, 0x3C3C3C3C);
    EXPECT_EQ(half.wheelByPage, 0x3C3C3C3C);
}

}  // namespace
}  // namespace thrymax
