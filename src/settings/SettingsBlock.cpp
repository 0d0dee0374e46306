/*
 * Resolves the active profile from the block's stored currentProfile, turning any value outside
 * 0..4 into -1 or nullptr instead of indexing outside profiles.
 */
#include "settings/SettingsBlock.h"

namespace thrymax {

int activeProfileIndex(const SettingsBlock& block) {
    return isProfileIndex(block.currentProfile) ? block.currentProfile : -1;
}

ProfileRecord* activeProfile(SettingsBlock& block) {
    const int index = activeProfileIndex(block);
    return index < 0 ? nullptr : &block.profiles[index];
}

const ProfileRecord* activeProfile(const SettingsBlock& block) {
    const int index = activeProfileIndex(block);
    return index < 0 ? nullptr : &block.profiles[index];
}

}  // namespace thrymax
