#pragma once
// The settings of all five profiles with the change flags: 83,684 bytes, identical in the
// monitor's shared memory and in "Config.data". A plain value, copied whole with byte copies.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/ProfileRecord.h"

namespace thrymax {

constexpr int kProfileCount = 5;

struct SettingsBlock {
    std::int32_t headerWord;      // 0: owned by the monitor; only copied with the whole block
    std::int32_t currentProfile;  // 4: index of the active profile; may hold any value when read
    ProfileRecord profiles[kProfileCount];                          // 8
    std::uint8_t allChanged;                                        // 83568
    std::uint8_t perfChanged[kProfileCount];                        // 83569
    std::uint8_t selectorChanged[kProfileCount];                    // 83574
    std::uint8_t lightChanged[kProfileCount];                       // 83579
    std::uint8_t buttonChanged[kProfileCount][kButtonsPerProfile];  // 83584
};

constexpr std::size_t kSettingsBlockSize = 83684;

static_assert(sizeof(SettingsBlock) == kSettingsBlockSize, "SettingsBlock is 83,684 bytes");
static_assert(std::is_trivially_copyable_v<SettingsBlock> &&
                  std::is_standard_layout_v<SettingsBlock>,
              "SettingsBlock is copied as raw bytes");
static_assert(offsetof(SettingsBlock, headerWord) == 0);
static_assert(offsetof(SettingsBlock, currentProfile) == 4);
static_assert(offsetof(SettingsBlock, profiles) == 8);
static_assert(offsetof(SettingsBlock, allChanged) == 83568);
static_assert(offsetof(SettingsBlock, perfChanged) == 83569);
static_assert(offsetof(SettingsBlock, selectorChanged) == 83574);
static_assert(offsetof(SettingsBlock, lightChanged) == 83579);
static_assert(offsetof(SettingsBlock, buttonChanged) == 83584);

// The active profile, `profiles`[`currentProfile`], or nullptr when the stored `currentProfile`
// lies outside 0..4 (a block from the monitor or from the data file may carry any value). The
// stored value is never changed here. Every window reaches the active profile through these.
ProfileRecord* activeProfile(SettingsBlock& block);
const ProfileRecord* activeProfile(const SettingsBlock& block);

// `currentProfile` when it lies in 0..4, else -1 (no profile is active).
int activeProfileIndex(const SettingsBlock& block);

// True when `index` names one of the five profiles.
constexpr bool isProfileIndex(std::int64_t index) { return index >= 0 && index < kProfileCount; }

}  // namespace thrymax
