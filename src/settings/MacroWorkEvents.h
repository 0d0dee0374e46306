#pragma once
// The macro editor's working copy of the current macro's events, and the one way events are
// inserted into it (by the editor's menu and by recording).

#include "settings/MacroRecord.h"

namespace thrymax {

struct MacroWorkEvents {
    MacroEvent events[kMacroMaxEvents]{};
    int count = 0;         // 0..40
    int insertPoint = -1;  // where the next event goes; -1 = at the end
    int focusEvent = -1;   // the event to bring into view after the next rebuild

    // Inserts `event` at the insertion point (at the end when it is -1 or lies beyond the
    // events), moving the later events up. When the insertion point is set it moves on by one,
    // so that the next event follows this one. False (nothing changes) with 40 events.
    bool insert(const MacroEvent& event);

    // Removes event `index`, moving the later events down (its pause goes with it). False for an
    // index outside the events.
    bool remove(int index);

    // All 40 events zero, no events, insertion at the end.
    void clearAll();

    // The event just before the insertion point (the last event when inserting at the end), or
    // nullptr when there is none.
    MacroEvent* eventBeforeInsertPoint();

    // Copies a macro's 40 events and its usable event count in, or the events and count out.
    void loadFrom(const MacroRecord& macro);
    void storeInto(MacroRecord& macro) const;
};

}  // namespace thrymax
