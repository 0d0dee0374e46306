/*
 * Turns the text values of the mouse and desktop registry keys into a profile's pointer fields.
 * Each value is parsed as a saturating decimal, mapped by one small rule and written. The mouse
 * key is read and closed before the desktop key is opened.
 */
#include "settings/PointerSettings.h"

#include <limits>

#include "settings/SystemPlatform.h"

namespace thrymax {

std::int32_t parseRegistryNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    std::int64_t value = 0;
    // A negative number may reach 2147483648, so negating it gives INT32_MIN; "-2147483649" stops
    // at that limit.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(INT32_MIN) : INT32_MAX;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Clamping after every digit keeps the 64-bit value from overflowing, however long the run
        // of digits is.
        if (value > limit) value = limit;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

// Example: 500 ms gives 400 / 70 = 5, while 970 ms gives -70 / 70 = -1, which is below the
// slider's 0.
std::int32_t doubleClickLevelFromMs(std::int32_t milliseconds) {
    // Computed in 64 bits: 900 - ms overflows int32 for the most negative values.
    return static_cast<std::int32_t>((900 - static_cast<std::int64_t>(milliseconds)) / 70);
}

std::int32_t pointerSpeedLevelFromSensitivity(std::int32_t sensitivity) {
    if (sensitivity == 1) return 1;
    // Even values map to half plus one: 2 gives 2, 10 gives 6 and 20 gives 11. Odd values other
    // than 1 fall through to 6.
    if (sensitivity >= 2 && sensitivity <= 20 && sensitivity % 2 == 0) {
        return sensitivity / 2 + 1;
    }
    return 6;
}

std::int32_t enhancePrecisionFromMouseValues(std::int32_t speed, std::int32_t threshold1,
                                             std::int32_t threshold2) {
    return (speed != 0 || threshold1 != 0 || threshold2 != 0) ? 1 : 0;
}

WheelSetting wheelSettingFromScrollLines(std::int32_t scrollLines) {
    if (scrollLines == -1) return {3, 1};
    return {scrollLines, 0};
}

int readWindowsPointerSettings(ProfileRecord& profile, PointerRegistry& registry) {
    // A failure here returns before any field of the profile is written.
    if (!registry.openKey(PointerRegistry::Key::Mouse)) return 0;
    const std::int32_t doubleClick = parseRegistryNumber(registry.queryText(u"DoubleClickSpeed"));
    const std::int32_t sensitivity = parseRegistryNumber(registry.queryText(u"MouseSensitivity"));
    const std::int32_t speed = parseRegistryNumber(registry.queryText(u"MouseSpeed"));
    const std::int32_t threshold1 = parseRegistryNumber(registry.queryText(u"MouseThreshold1"));
    const std::int32_t threshold2 = parseRegistryNumber(registry.queryText(u"MouseThreshold2"));
    profile.doubleClickLevel = doubleClickLevelFromMs(doubleClick);
    profile.pointerSpeedLevel = pointerSpeedLevelFromSensitivity(sensitivity);
    profile.enhancePrecision = enhancePrecisionFromMouseValues(speed, threshold1, threshold2);
    registry.closeKey();

    if (!registry.openKey(PointerRegistry::Key::Desktop)) return -1;
    const WheelSetting wheel =
        wheelSettingFromScrollLines(parseRegistryNumber(registry.queryText(u"WheelScrollLines")));
    profile.wheelLines = wheel.lines;
    profile.wheelByPage = wheel.byPage;
    registry.closeKey();
    return 1;
}

int readWindowsPointerSettings(ProfileRecord& profile) {
    return readWindowsPointerSettings(profile, systemPointerRegistry());
}

}  // namespace thrymax
