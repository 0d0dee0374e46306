/*
 * Derives the per-profile change flags by comparing each profile of the working block with the
 * snapshot as raw bytes. Group A is several runs of the performance and DPI fields, group B is the
 * single selectorIndex, group C is one run of the light fields, and every button record is
 * compared whole. computeChangeFlags overwrites all four flag arrays on each call, while
 * markAllChanged sets them and allChanged without comparing anything.
 */
#include "settings/ChangeFlags.h"

#include <cstddef>
#include <cstring>

namespace thrymax {

namespace {

// A run of bytes inside a ProfileRecord that belongs to one change group.
struct ByteRange {
    std::size_t offset;
    std::size_t size;
};

// Group A: perfParam, sensitivityX, sensitivityY; the eight dpiEnabled bytes, dpiValues,
// dpiValuesAlt; currentDpiStage, dpiColors and the single byte perfByte; perfParam2.
constexpr ByteRange kGroupA[] = {
    {offsetof(ProfileRecord, perfParam), 12},
    {offsetof(ProfileRecord, dpiEnabled), 8 + 32 + 32},
    {offsetof(ProfileRecord, currentDpiStage), 4 + 32 + 1},
    {offsetof(ProfileRecord, perfParam2), 4},
};
// Each assert ties a range's start plus its byte count to the end of its last field, so a layout
// change that moves a field breaks the build instead of silently shifting the compared bytes.
static_assert(offsetof(ProfileRecord, sensitivityY) + 4 == 1524 + 12);
static_assert(offsetof(ProfileRecord, dpiValuesAlt) + 32 == 1540 + 72);
// The third run ends right after the one-byte perfByte, so the three bytes after it, which
// fillDefaults leaves untouched, never raise the flag.
static_assert(offsetof(ProfileRecord, perfByte) + 1 == 1616 + 37);

// Group C: lightEffect through lightExtra, one contiguous run.
constexpr ByteRange kGroupC = {
    offsetof(ProfileRecord, lightEffect),
    offsetof(ProfileRecord, tailValue) - offsetof(ProfileRecord, lightEffect)};

bool differs(const ProfileRecord& a, const ProfileRecord& b, ByteRange r) {
    const auto* pa = reinterpret_cast<const unsigned char*>(&a) + r.offset;
    const auto* pb = reinterpret_cast<const unsigned char*>(&b) + r.offset;
    return std::memcmp(pa, pb, r.size) != 0;
}

}  // namespace

void computeChangeFlags(const SettingsBlock& snapshot, SettingsBlock& working) {
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfileRecord& before = snapshot.profiles[i];
        const ProfileRecord& after = working.profiles[i];
        bool groupA = false;
        // Once one run differs, the remaining runs are not compared.
        for (const ByteRange& r : kGroupA) groupA = groupA || differs(before, after, r);
        const bool groupB = before.selectorIndex != after.selectorIndex;
        const bool groupC = differs(before, after, kGroupC);
        for (int j = 0; j < kButtonsPerProfile; ++j) {
            // The whole 748-byte record is compared, reserved226 included, so a change in bytes
            // not interpreted here still flags the button.
            working.buttonChanged[i][j] =
                std::memcmp(&before.buttons[j], &after.buttons[j], sizeof(ButtonRecord)) != 0;
        }
        working.perfChanged[i] = groupA;
        working.selectorChanged[i] = groupB;
        working.lightChanged[i] = groupC;
    }
}

void markAllChanged(SettingsBlock& block) {
    block.allChanged = 1;
    // Five profiles times (three group flags plus 20 button flags) gives the 115 bytes set here.
    std::memset(block.perfChanged, 1, sizeof block.perfChanged);
    std::memset(block.selectorChanged, 1, sizeof block.selectorChanged);
    std::memset(block.lightChanged, 1, sizeof block.lightChanged);
    std::memset(block.buttonChanged, 1, sizeof block.buttonChanged);
}

}  // namespace thrymax
