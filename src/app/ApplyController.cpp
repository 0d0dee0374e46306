/*
 * connect fills the snapshot at start-up, and apply sends the working block, tells the monitor
 * window, saves the data file and takes the block as the snapshot. After a successful apply the
 * controller stays busy under a timer until endBusy.
 */
#include "app/ApplyController.h"

#include <cstring>

#include "app/MonitorMessages.h"
#include "settings/ChangeFlags.h"
#include "settings/DataFiles.h"

MonitorLink::OpenResult ApplyController::connect(thrymax::SettingsBlock& snapshot) {
    MonitorLink::OpenResult opened = m_link.open();
    if (opened != MonitorLink::OpenResult::Mapped ||
        m_link.readInto(snapshot) != MonitorLink::CopyResult::Copied)
        thrymax::loadSettingsFile(snapshot);
    return opened;
}

ApplyController::Result ApplyController::apply(thrymax::SettingsBlock& working,
                                               thrymax::SettingsBlock& snapshot, bool flagsReady) {
    if (!flagsReady) thrymax::computeChangeFlags(snapshot, working);
    if (m_link.writeFrom(working) == MonitorLink::CopyResult::TimedOut) {
        // Nothing reached the mouse: the snapshot keeps what it has, so the next apply sends
        // these edits with their change flags.
        endBusy();
        m_saved = thrymax::saveSettingsFile(working);
        return Result::NotLetThrough;
    }
    HWND monitor = MonitorLink::findMonitorWindow();
    // With no monitor window or a failed post, no answer will come, so the busy state ends at
    // once.
    bool told = monitor && ::PostMessageW(monitor, WM_SETTINGS_APPLIED, 0, 0);
    m_saved = thrymax::saveSettingsFile(working);
    // The copy is made only after a write that got through, so the snapshot matches what the mouse
    // holds.
    std::memcpy(&snapshot, &working, sizeof(thrymax::SettingsBlock));
    if (!told) {
        endBusy();
        return Result::Done;
    }
    m_busy = true;
    if (m_owner) ::SetTimer(m_owner, kAnswerTimer, kApplyAnswerTimeoutMs, nullptr);
    return Result::AwaitingAnswer;
}

void ApplyController::endBusy() {
    if (m_owner) ::KillTimer(m_owner, kAnswerTimer);
    m_busy = false;
}
