#pragma once
// ApplyController: sending the session's working copy to the monitor, and taking the monitor's
// block in. It keeps the busy state between an apply and the monitor's answer, bounded by the
// clock port; the window keeps what the user sees (buttons, cursor, capture, messages). Everything
// outside the tool goes through the ports, so the whole rule runs without windows.

#include <cstdint>

#include "settings/MonitorPort.h"
#include "settings/Session.h"

namespace thrymax {

class ApplyController {
public:
    // Milliseconds after which an apply the monitor never answers ends its busy state.
    static constexpr std::uint32_t kApplyAnswerTimeoutMs = 5000;

    enum class Result {
        AwaitingAnswer,  // the monitor was told: busy until it answers or the bound passes
        Done,            // nothing to wait for (no monitor window to tell)
        NotLetThrough,   // the monitor held its mutex past the bound: the mouse was not updated
    };

    ApplyController(Session& session, MonitorPort& monitor, SettingsFilePort& file,
                    ApplyClockPort& clock)
        : session_(session), monitor_(monitor), file_(file), clock_(clock) {}
    ApplyController(const ApplyController&) = delete;
    ApplyController& operator=(const ApplyController&) = delete;

    bool isBusy() const { return busy_; }
    // False when the last apply could not save "Config.data" (what was applied stays in memory).
    bool lastSaveSucceeded() const { return saved_; }

    // Takes the start-up snapshot into the session: the monitor's block when one can be taken,
    // otherwise the data file (also when the view is mapped but the block could not be taken, so
    // a held mutex never leaves an empty snapshot). Returns what opening the link found. The
    // working copy is not touched: the caller loads the macro library and then calls
    // Session::reload.
    MonitorPort::OpenResult connect();

    // Sends the working copy (with change flags against the snapshot unless flagsReady), tells
    // the monitor, then saves the data file and takes the working copy as the new snapshot. A
    // block the monitor did not let through is saved only: the monitor is not told and the
    // snapshot keeps what the mouse has. Whether the file was saved is kept for
    // lastSaveSucceeded.
    Result apply(bool flagsReady);

    // The monitor answered the apply (or its bound passed): the busy state ends. Harmless when
    // not busy.
    void endBusy();

    // The monitor changed its block: the snapshot takes it when it can be read, and the working
    // copy becomes the snapshot (unapplied edits are dropped).
    void reload();
    // The monitor changed the device state: see Session::takeDeviceState.
    SessionEdit takeDeviceState();

    // Ends a busy state and closes the link.
    void disconnect();

private:
    Session& session_;
    MonitorPort& monitor_;
    SettingsFilePort& file_;
    ApplyClockPort& clock_;
    bool busy_ = false;
    bool saved_ = true;
};

}  // namespace thrymax
