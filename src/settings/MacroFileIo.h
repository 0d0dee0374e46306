#pragma once
// Reading and writing a macro file ("*.macro") on disk: on Windows with the platform's
// private-profile struct calls, elsewhere with MacroFileCodec. Both produce the same bytes.

#include <string>

#include "settings/MacroRecord.h"

namespace thrymax {

// Reads key "0" of section "Macros" into `record`, which is then made safe to use
// (MacroRecord::sanitize). False, with `record` untouched, when the file cannot be opened for
// reading or the value is refused (missing, wrong length, bad digit or checksum).
bool readMacroFile(const std::u16string& path, MacroRecord& record);

// Replaces the file with one that holds only section "Macros" with key "0" carrying `record`.
// The new file is written first under a name made for it alone (created exclusively, beside the
// target so that the replace stays on one volume) and then put in its place, so a write that
// fails leaves an existing file as it was. Only that file of its own is ever removed. False when
// the file could not be written or put in place.
bool writeMacroFile(const std::u16string& path, const MacroRecord& record);

// The name of the `attempt`-th candidate for the file written beside `path` before it replaces
// it: `path`, a dot, `stamp` and `attempt` in hexadecimal, and ".tmp".
std::u16string macroFileScratchName(const std::u16string& path, unsigned long stamp,
                                    unsigned attempt);

// How many candidates are tried before a write gives up.
inline constexpr unsigned kMacroFileScratchAttempts = 64;

}  // namespace thrymax
