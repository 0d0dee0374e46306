#pragma once
// The three copies of the settings block and the macro library, alive as long as the main window
// that owns them. Pages hold no settings of their own: they are handed the working copy and the
// library and edit them in place.
#include "settings/MacroLibrary.h"
#include "settings/SettingsBlock.h"

struct SettingsCopies {
    // The copy every page edits; what an apply sends.
    thrymax::SettingsBlock working{};
    // The block as last read from or written to the monitor (or the data file).
    thrymax::SettingsBlock snapshot{};
    // Every macro, shared by all profiles.
    thrymax::MacroLibrary macros;
};
