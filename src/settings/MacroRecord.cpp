/*
 * Name access goes through bounded helpers over the 24-unit array, and sanitize clamps with
 * usedEventCount so the stored count and later readers agree on 0..40.
 */
#include "settings/MacroRecord.h"

#include "settings/Utf16Text.h"

namespace thrymax {

std::u16string_view MacroRecord::name() const { return fieldText(macroName, kMacroNameChars); }

void MacroRecord::setName(std::u16string_view text) {
    clearAndCopy(macroName, kMacroNameChars, text);
}

// eventCount -5 gives 0, 57 gives 40.
int MacroRecord::usedEventCount() const {
    if (eventCount < 0) return 0;
    return eventCount > kMacroMaxEvents ? kMacroMaxEvents : eventCount;
}

bool MacroRecord::sanitize() {
    bool changed = false;
    if (eventCount != usedEventCount()) {
        eventCount = usedEventCount();
        changed = true;
    }
    if (!hasTerminator(macroName, kMacroNameChars)) {
        // Overwriting the last unit guarantees a terminator inside the array.
        macroName[kMacroNameChars - 1] = u'\0';
        changed = true;
    }
    return changed;
}

}  // namespace thrymax
