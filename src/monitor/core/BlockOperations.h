#pragma once
// The changes the resident monitor makes to the settings block on its own (a profile, DPI-stage or
// sensitivity button, its tray menu), and what it learns from a block the tool applied. Portable:
// every index read from the block is checked here, since the block comes from another process.
#include <cstdint>

#include "settings/SettingsBlock.h"

namespace monitor {

// The active profile is thrymax::activeProfile (settings/SettingsBlock.h): nullptr when
// `currentProfile` is outside 0..4.

enum class StageStep { Cycle, Up, Down };
// Moves `currentDpiStage` among the enabled stages (a nonzero `dpiEnabled` byte), in the order of
// their indices: Cycle to the next enabled stage, wrapping around; Up and Down to the next higher
// or lower enabled stage, staying at the highest or lowest. A stage outside 0..7 or not enabled
// moves to the lowest enabled stage. True when `currentDpiStage` changed; with no enabled stage
// nothing changes.
bool stepDpiStage(thrymax::ProfileRecord& profile, StageStep step);

enum class ProfileStep { Cycle, Next, Previous };
// Moves `currentProfile` one profile on (Cycle, Next) or back (Previous), wrapping around the
// five profiles; a value outside 0..4 becomes profile 0. True when it changed.
bool stepProfile(thrymax::SettingsBlock& block, ProfileStep step);
// Makes `index` the active profile; false (nothing changed) when it is outside 0..4 or active.
bool selectProfile(thrymax::SettingsBlock& block, int index);

// The sensitivity steps: `sensitivityX` and `sensitivityY` move together within 1..20 (10 leaves
// the motion unchanged). A value outside the range comes back into it first.
constexpr std::int32_t kSensitivityMin = 1;
constexpr std::int32_t kSensitivityMax = 20;
bool stepSensitivity(thrymax::ProfileRecord& profile, int direction);

// Clears `allChanged` and every change flag: the monitor has taken an apply over.
void clearChangeFlags(thrymax::SettingsBlock& block);
// Offset and length of the flags' area (from `allChanged` to the end of the block).
std::size_t changeFlagsOffset();
std::size_t changeFlagsSize();

// What a block taken over from the tool changes for the monitor, against the block it held.
struct TakeOver {
    bool profileSwitched = false;  // `currentProfile` differs
    bool pointerChanged = false;   // the active profile's Windows pointer fields differ
    bool activeChanged = false;    // any byte of the active profile differs, or it switched
};
TakeOver compareTakeOver(const thrymax::SettingsBlock& held, const thrymax::SettingsBlock& taken);

// Whether a "Config.data" image is one the monitor starts from: exactly one block long, with
// `currentProfile` 0..4.
bool trustedSettingsImage(const unsigned char* bytes, std::size_t size);

}  // namespace monitor
