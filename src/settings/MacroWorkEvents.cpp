/*
 * Holds up to 40 editable events with a count and an insertion point. insert and remove shift the
 * array in place, and recording reads the event before the insertion point to set its pause.
 */
#include "settings/MacroWorkEvents.h"

#include <cstring>

namespace thrymax {

bool MacroWorkEvents::insert(const MacroEvent& event) {
    if (count >= kMacroMaxEvents) return false;
    const int p = insertPoint < 0 || insertPoint > count ? count : insertPoint;
    // The copy runs from the top down so no event is overwritten. Example: with count 3 and
    // insertion point 1, events 2 and 1 move up, the new event goes to 1, the point moves to 2 and
    // 1 gets focus.
    for (int i = count; i > p; --i) events[i] = events[i - 1];
    events[p] = event;
    ++count;
    if (insertPoint != -1) insertPoint = p + 1;
    focusEvent = p;
    return true;
}

bool MacroWorkEvents::remove(int index) {
    if (index < 0 || index >= count) return false;
    for (int i = index; i + 1 < count; ++i) events[i] = events[i + 1];
    --count;
    return true;
}

void MacroWorkEvents::clearAll() {
    std::memset(events, 0, sizeof events);
    count = 0;
    insertPoint = -1;
}

MacroEvent* MacroWorkEvents::eventBeforeInsertPoint() {
    // An insertion point of -1 means the end, so this picks the last event.
    const int index = insertPoint == -1 ? count - 1 : insertPoint - 1;
    if (index < 0 || index >= count) return nullptr;
    return &events[index];
}

void MacroWorkEvents::loadFrom(const MacroRecord& macro) {
    static_assert(sizeof events == sizeof macro.events);
    std::memcpy(events, macro.events, sizeof events);
    count = macro.usedEventCount();
}

void MacroWorkEvents::storeInto(MacroRecord& macro) const {
    std::memcpy(macro.events, events, sizeof events);
    macro.eventCount = count;
}

}  // namespace thrymax
