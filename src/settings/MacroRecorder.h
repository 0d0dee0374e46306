#pragma once
// Macro recording without windows: turns the key messages the keyboard hook posts (virtual key,
// press or release, tick count) into events of the editor's working copy, with the time between
// keys as pauses when asked to.

#include <cstdint>

#include "settings/KeyboardLayout.h"
#include "settings/MacroWorkEvents.h"

namespace thrymax {

class MacroRecorder {
public:
    bool recording() const { return recording_; }
    bool recordDelays() const { return recordDelays_; }
    // The record-delays toggle after a click.
    void setRecordDelays(bool on) { recordDelays_ = on; }

    // A recording starts: no key recorded yet, and no key message remembered from an earlier
    // recording (its first key would otherwise be taken for a repeat and lost).
    void start();
    // The recording ends.
    void stop();

    struct KeyOutcome {
        bool inserted = false;      // an event was added to the working copy
        bool reachedLimit = false;  // 40 events: the recording has stopped
    };

    // One key message. Ignored when no recording runs (a message still queued after Stop) and
    // when it repeats the last message (a held key repeats its press). Otherwise, with delays on
    // and a key already recorded, the time since that key (at most 65535 ms; the tick count may
    // wrap) becomes the pause of the event before the insertion point; then the key is inserted
    // as a press or release of its HID usage (0 for a key without one).
    KeyOutcome key(MacroWorkEvents& events, std::int32_t virtualKey, bool release,
                   std::uint32_t tickMs, const KeyboardLayout& layout);

private:
    bool recording_ = false;
    bool recordDelays_ = false;
    bool haveLastEvent_ = false;
    std::uint32_t lastKeyTime_ = 0;
    bool haveLastKeyMessage_ = false;
    std::int32_t lastKeyVirtualKey_ = 0;
    bool lastKeyRelease_ = false;
};

}  // namespace thrymax
