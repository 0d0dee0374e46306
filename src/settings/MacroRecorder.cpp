/*
 * Records a key sequence into the editor's working copy. start arms the recorder and forgets the
 * last key message. Each key call drops repeats, sets the pause of the previous event and inserts
 * one press or release. The fortieth event stops the recording by itself.
 */
#include "settings/MacroRecorder.h"

#include "settings/KeyCodeTable.h"

namespace thrymax {

void MacroRecorder::start() {
    recording_ = true;
    haveLastEvent_ = false;
    haveLastKeyMessage_ = false;
}

void MacroRecorder::stop() {
    recording_ = false;
    lastKeyTime_ = 0;
}

MacroRecorder::KeyOutcome MacroRecorder::key(MacroWorkEvents& events, std::int32_t virtualKey,
                                             bool release, std::uint32_t tickMs,
                                             const KeyboardLayout& layout) {
    KeyOutcome outcome;
    if (!recording_) return outcome;
    // Only an exact repeat is dropped, so the same key pressed again after its release still
    // records.
    if (haveLastKeyMessage_ && virtualKey == lastKeyVirtualKey_ && release == lastKeyRelease_) {
        return outcome;
    }
    std::int32_t usage = 0;
    usageFromVirtualKey(virtualKey, usage, layout);

    if (haveLastEvent_ && recordDelays_) {
        // Unsigned subtraction still works when the tick count wraps: last 0xFFFFFF00 and now 0x50
        // give 0x150, which is 336 ms.
        const std::uint32_t elapsed = tickMs - lastKeyTime_;
        if (MacroEvent* previous = events.eventBeforeInsertPoint()) {
            previous->delayMs = static_cast<std::uint16_t>(elapsed > 0xFFFF ? 0xFFFF : elapsed);
        }
    }
    const MacroEvent event{static_cast<std::uint8_t>(usage),
                           release ? kMacroActionRelease : kMacroActionPress, 0};
    outcome.inserted = events.insert(event);
    lastKeyTime_ = tickMs;
    haveLastEvent_ = true;
    if (events.count >= kMacroMaxEvents) {
        stop();
        outcome.reachedLimit = true;
    }
    haveLastKeyMessage_ = true;
    lastKeyVirtualKey_ = virtualKey;
    lastKeyRelease_ = release;
    return outcome;
}

}  // namespace thrymax
