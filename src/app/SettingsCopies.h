#pragma once
// The three copies of the settings block and the macro library, alive for the whole run.
// Pages hold no settings of their own: they read and write the working copy in place.
#include "settings/MacroLibrary.h"
#include "settings/SettingsBlock.h"

// The copy every page edits; what an apply sends.
thrymax::SettingsBlock& workingCopy();
// The block as last read from or written to the monitor (or the data file).
thrymax::SettingsBlock& snapshotCopy();
// Every macro, shared by all profiles.
thrymax::MacroLibrary& macroLibrary();
