#pragma once
// The Windows pointer settings of a profile (double-click speed, wheel lines, wheel by page,
// pointer speed, enhanced precision), read from the current user's registry values.

#include <cstdint>
#include <string_view>

#include "settings/PointerRegistry.h"
#include "settings/ProfileRecord.h"

namespace thrymax {

// A registry text as a decimal integer: leading blanks skipped, optional sign, digits up to the
// first other character; empty or non-numeric text gives 0. Saturates at the int32 limits.
std::int32_t parseRegistryNumber(std::u16string_view text);

// "DoubleClickSpeed" (ms) to `doubleClickLevel`: (900 - ms) / 70, truncating toward zero.
std::int32_t doubleClickLevelFromMs(std::int32_t milliseconds);

// "MouseSensitivity" (1..20) to `pointerSpeedLevel` 1..11; values off the table give 6.
std::int32_t pointerSpeedLevelFromSensitivity(std::int32_t sensitivity);

// "MouseSpeed", "MouseThreshold1", "MouseThreshold2" to `enhancePrecision`.
std::int32_t enhancePrecisionFromMouseValues(std::int32_t speed, std::int32_t threshold1,
                                             std::int32_t threshold2);

// "WheelScrollLines": -1 gives 3 lines by page, any other n gives n lines not by page.
struct WheelSetting {
    std::int32_t lines;
    std::int32_t byPage;
};
WheelSetting wheelSettingFromScrollLines(std::int32_t scrollLines);

// Reads the pointer settings into `profile`. Returns 1 when both keys were read; 0 when the mouse
// key could be neither opened nor created (nothing written); -1 when the desktop key failed (the
// mouse-key fields are already written). `accelValue` is never touched.
int readWindowsPointerSettings(ProfileRecord& profile, PointerRegistry& registry);

// The same with the system's registry (systemPointerRegistry()).
int readWindowsPointerSettings(ProfileRecord& profile);

}  // namespace thrymax
