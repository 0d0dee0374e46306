#include "app/SettingsCopies.h"

namespace {
// Zero-filled static storage of the process.
thrymax::SettingsBlock g_working;
thrymax::SettingsBlock g_snapshot;
thrymax::MacroLibrary g_macros;
}  // namespace

thrymax::SettingsBlock& workingCopy() { return g_working; }
thrymax::SettingsBlock& snapshotCopy() { return g_snapshot; }
thrymax::MacroLibrary& macroLibrary() { return g_macros; }
