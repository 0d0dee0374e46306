#pragma once
// Change flags: what an apply tells the monitor about the difference between the working copy
// and the snapshot.

#include "settings/SettingsBlock.h"

namespace thrymax {

// Rewrites all 115 flag bytes of `working` (`perfChanged`, `selectorChanged`, `lightChanged`,
// `buttonChanged`) to 0 or 1 by comparing each profile's groups with `snapshot`.
// `allChanged` and the snapshot are not touched; fields outside the groups (names, pointer
// fields, `sensitivityLinked`, `dpiAltFlag`, the unwritten bytes, `tailValue`, `headerWord`,
// `currentProfile`) never raise a flag.
void computeChangeFlags(const SettingsBlock& snapshot, SettingsBlock& working);

// Sets `allChanged` and all 115 flag bytes to 1 (after all defaults were restored).
void markAllChanged(SettingsBlock& block);

}  // namespace thrymax
