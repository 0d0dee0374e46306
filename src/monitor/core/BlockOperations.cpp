/*
 * Implements the block edits the monitor makes on its own and the checks it runs on blocks from
 * the tool or the file. Every index read from a block is range-checked before use. Each edit
 * returns true only when a field actually changed.
 */
#include "monitor/core/BlockOperations.h"

#include <cstddef>
#include <cstring>

namespace monitor {

namespace {
bool inProfiles(std::int32_t index) { return index >= 0 && index < thrymax::kProfileCount; }
}  // namespace

bool stepDpiStage(thrymax::ProfileRecord& profile, StageStep step) {
    constexpr int stages = thrymax::kDpiStages;
    // One pass finds the lowest and highest enabled stages; with none enabled the function returns
    // false and changes nothing.
    int lowest = -1;
    int highest = -1;
    for (int i = 0; i < stages; ++i) {
        if (profile.dpiEnabled[i] == 0) continue;
        if (lowest < 0) lowest = i;
        highest = i;
    }
    if (lowest < 0) return false;
    const std::int32_t current = profile.currentDpiStage;
    int next = lowest;
    // A valid, enabled current stage steps from itself; otherwise next stays at the lowest.
    // Example with stages 1, 3 and 6 enabled: from 3, Cycle and Up give 6 and Down gives 1. From
    // 6, Cycle wraps to 1 and Up stays at 6 (false). From a disabled 4, every step gives 1.
    if (current >= 0 && current < stages && profile.dpiEnabled[current] != 0) {
        next = current;
        switch (step) {
            case StageStep::Cycle:
                next = lowest;
                for (int i = current + 1; i < stages; ++i) {
                    if (profile.dpiEnabled[i] != 0) {
                        next = i;
                        break;
                    }
                }
                break;
            case StageStep::Up:
                for (int i = current + 1; i <= highest; ++i) {
                    if (profile.dpiEnabled[i] != 0) {
                        next = i;
                        break;
                    }
                }
                break;
            case StageStep::Down:
                for (int i = current - 1; i >= lowest; --i) {
                    if (profile.dpiEnabled[i] != 0) {
                        next = i;
                        break;
                    }
                }
                break;
        }
    }
    if (next == current) return false;
    profile.currentDpiStage = next;
    return true;
}

bool stepProfile(thrymax::SettingsBlock& block, ProfileStep step) {
    const std::int32_t current = block.currentProfile;
    std::int32_t next = 0;
    if (inProfiles(current)) {
        // Previous adds 4 instead of subtracting 1, which keeps the sum non-negative for %:
        // Previous from profile 0 gives 4, and Next from profile 4 gives 0.
        const int delta = step == ProfileStep::Previous ? thrymax::kProfileCount - 1 : 1;
        next = (current + delta) % thrymax::kProfileCount;
    }
    // An out-of-range value always becomes 0 and reports a change.
    if (next == current) return false;
    block.currentProfile = next;
    return true;
}

bool selectProfile(thrymax::SettingsBlock& block, int index) {
    if (!inProfiles(index) || block.currentProfile == index) return false;
    block.currentProfile = index;
    return true;
}

bool stepSensitivity(thrymax::ProfileRecord& profile, int direction) {
    // Only the sign of direction matters, and 0 just clamps. An out-of-range value is clamped
    // without a step, so 25 with +1 gives 20, and 20 with +1 stays at 20.
    const auto step = [direction](std::int32_t value) {
        if (value < kSensitivityMin) return kSensitivityMin;
        if (value > kSensitivityMax) return kSensitivityMax;
        if (direction > 0 && value < kSensitivityMax) return value + 1;
        if (direction < 0 && value > kSensitivityMin) return value - 1;
        return value;
    };
    const std::int32_t x = step(profile.sensitivityX);
    const std::int32_t y = step(profile.sensitivityY);
    const bool changed = x != profile.sensitivityX || y != profile.sensitivityY;
    profile.sensitivityX = x;
    profile.sensitivityY = y;
    return changed;
}

// Relies on allChanged being the first member of a flags area that runs to the end of
// SettingsBlock.
std::size_t changeFlagsOffset() { return offsetof(thrymax::SettingsBlock, allChanged); }

std::size_t changeFlagsSize() { return sizeof(thrymax::SettingsBlock) - changeFlagsOffset(); }

void clearChangeFlags(thrymax::SettingsBlock& block) {
    std::memset(reinterpret_cast<unsigned char*>(&block) + changeFlagsOffset(), 0,
                changeFlagsSize());
}

TakeOver compareTakeOver(const thrymax::SettingsBlock& held, const thrymax::SettingsBlock& taken) {
    TakeOver result;
    result.profileSwitched = held.currentProfile != taken.currentProfile;
    const thrymax::ProfileRecord* before = thrymax::activeProfile(held);
    const thrymax::ProfileRecord* after = thrymax::activeProfile(taken);
    // A switch, or an active index out of range on either side, counts every active and pointer
    // field as changed.
    if (result.profileSwitched || before == nullptr || after == nullptr) {
        result.activeChanged = true;
        result.pointerChanged = true;
        return result;
    }
    // memcmp compares raw bytes, padding included, so activeChanged is a byte-level test.
    result.activeChanged = std::memcmp(before, after, sizeof(thrymax::ProfileRecord)) != 0;
    result.pointerChanged = before->doubleClickLevel != after->doubleClickLevel ||
                            before->wheelLines != after->wheelLines ||
                            before->wheelByPage != after->wheelByPage ||
                            before->pointerSpeedLevel != after->pointerSpeedLevel ||
                            before->enhancePrecision != after->enhancePrecision;
    return result;
}

bool trustedSettingsImage(const unsigned char* bytes, std::size_t size) {
    if (bytes == nullptr || size != sizeof(thrymax::SettingsBlock)) return false;
    std::int32_t profile = 0;
    // memcpy reads the field out of the raw image without assuming any alignment.
    std::memcpy(&profile, bytes + offsetof(thrymax::SettingsBlock, currentProfile), sizeof profile);
    return inProfiles(profile);
}

}  // namespace monitor
