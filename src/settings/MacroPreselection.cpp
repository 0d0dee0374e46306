/*
 * Prefers the row of the macro whose name matches the button's name, and uses the stored index
 * only when that name is empty or unmatched and the index lies in range.
 */
#include "settings/MacroPreselection.h"

namespace thrymax {

int PreselectedMacroRow(const MacroLibrary& library, std::u16string_view buttonMacroName,
                        int storedIndex) {
    if (library.empty()) return -1;
    if (!buttonMacroName.empty()) {
        if (const MacroRecord* named = library.findByName(buttonMacroName))
            return library.indexOf(named);
    }
    return storedIndex >= 0 && storedIndex < library.count() ? storedIndex : -1;
}

}  // namespace thrymax
