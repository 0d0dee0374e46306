#pragma once
// ApplyController: sending the working copy to the monitor. It owns the monitor link and the busy
// state between an apply and the monitor's answer, bounded by a timer of the owner window; the
// window keeps what the user sees (buttons, cursor, capture, messages).
#include <windows.h>

#include "app/MonitorLink.h"
#include "settings/SettingsBlock.h"

class ApplyController {
public:
    // Milliseconds after which an apply the monitor never answers ends its busy state.
    static const UINT kApplyAnswerTimeoutMs = 5000;

    enum class Result {
        AwaitingAnswer,  // the monitor was told: busy until it answers or the bound passes
        Done,            // nothing to wait for (no monitor window to tell)
        NotLetThrough,   // the monitor held its mutex past the bound: the mouse was not updated
    };

    // `owner` receives the timer that bounds the wait for the monitor's answer.
    void attach(HWND owner) { m_owner = owner; }
    MonitorLink& link() { return m_link; }
    bool isBusy() const { return m_busy; }
    // False when the last apply could not save "Config.data" (what was applied stays in memory).
    bool lastSaveSucceeded() const { return m_saved; }
    bool isAnswerTimer(UINT_PTR id) const { return id == kAnswerTimer; }

    // Takes the start-up settings into `snapshot`: the monitor's block when one can be taken,
    // otherwise the data file (also when the view is mapped but the block could not be taken, so
    // a held mutex never leaves an empty snapshot). Returns what opening the link found.
    MonitorLink::OpenResult connect(thrymax::SettingsBlock& snapshot);

    // Sends `working` (with change flags against `snapshot` unless flagsReady), tells the monitor,
    // saves the data file and takes `working` as the new snapshot. A block the monitor did not let
    // through is saved only: the monitor is not told and the snapshot keeps what the mouse has.
    // Whether the file was saved is kept for lastSaveSucceeded.
    Result apply(thrymax::SettingsBlock& working, thrymax::SettingsBlock& snapshot,
                 bool flagsReady);

    // Ends the busy state and its timer; harmless when not busy.
    void endBusy();

private:
    static const UINT_PTR kAnswerTimer = 1;
    HWND m_owner = nullptr;
    MonitorLink m_link;
    bool m_busy = false;
    bool m_saved = true;
};
