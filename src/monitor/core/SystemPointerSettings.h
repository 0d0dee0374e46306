#pragma once
// The Windows pointer settings in the system's own units, as the monitor sets and restores them:
// the inverse of the conversions the tool uses to read a profile's pointer fields from the
// registry. Portable: the window layer hands these values to SystemParametersInfo.
#include <cstdint>
#include <string>
#include <string_view>

#include "settings/ProfileRecord.h"

namespace monitor {

struct SystemPointerSettings {
    std::int32_t mouseSpeed = 10;      // 1..20 ("MouseSensitivity")
    std::int32_t doubleClickMs = 500;  // 200..900 ("DoubleClickSpeed")
    std::int32_t wheelLines = 3;       // 1..100, or kWheelByScreen ("WheelScrollLines")
    std::int32_t threshold1 = 0;       // the three values of enhanced pointer precision
    std::int32_t threshold2 = 0;       // ("MouseThreshold1", "MouseThreshold2",
    std::int32_t acceleration = 0;     //  "MouseSpeed")

    bool operator==(const SystemPointerSettings& other) const;
    bool operator!=(const SystemPointerSettings& other) const { return !(*this == other); }
};

// "WheelScrollLines" for one screen per notch (WHEEL_PAGESCROLL).
constexpr std::int32_t kWheelByScreen = -1;
constexpr std::int32_t kWheelLinesMax = 100;

// A profile's pointer fields in the system's units; values out of range are clamped first:
// `pointerSpeedLevel` 1..11 (level 1 is speed 1, level n > 1 is speed 2(n - 1)),
// `doubleClickLevel` 0..10 (900 - 70 × level ms), `wheelLines` 1..100 unless `wheelByPage`,
// `enhancePrecision` nonzero gives thresholds 6 and 10 with acceleration 1, zero gives all 0.
SystemPointerSettings systemSettingsFor(const thrymax::ProfileRecord& profile);

// The same settings brought into the ranges the system accepts (for values read back from a
// file): speed 1..20, double-click time 1..5000 ms, wheel lines 0..100 or one
// screen, thresholds 0..1000, acceleration 0..2.
SystemPointerSettings clampedSystemSettings(const SystemPointerSettings& settings);

// The small text file that keeps the user's own settings while the monitor runs.
std::string formatPointerBackup(const SystemPointerSettings& settings);
// False (and `settings` untouched) unless every line is present and a number.
bool parsePointerBackup(std::string_view text, SystemPointerSettings& settings);

}  // namespace monitor
