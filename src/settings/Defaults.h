#pragma once
// Factory defaults of the settings block.

#include <cstdint>

#include "settings/SettingsBlock.h"

namespace thrymax {

// Default function code of button record `buttonIndex` (0..19); also the code a macro button
// falls back to when its macro no longer exists. Returns 0 for an index outside 0..19.
std::uint8_t defaultFunctionCode(int buttonIndex);

// Writes the factory defaults of all five profiles and sets `currentProfile` to 0.
// Leaves `headerWord`, `allChanged`, every change flag, the characters after each string's
// terminator and the bytes at profile offsets 1613..1615 and 1653..1655 as they were.
void fillDefaults(SettingsBlock& block);

// Clears the 20 button records of one profile and writes their defaults (index and default
// function code; every other field zero). Nothing else of the profile is touched.
void fillDefaultButtons(ProfileRecord& profile);

}  // namespace thrymax
