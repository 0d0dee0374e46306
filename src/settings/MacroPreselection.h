#pragma once
// The row the macro selection dialog selects when it opens.
#include <string_view>

#include "settings/MacroLibrary.h"

namespace thrymax {

// The library index of the macro a button carries: the macro whose name is the button's macro
// name (a deletion may have moved it away from the stored index), else the stored index when it
// names a row, else -1 (no row; also for an empty library).
int PreselectedMacroRow(const MacroLibrary& library, std::u16string_view buttonMacroName,
                        int storedIndex);

}  // namespace thrymax
