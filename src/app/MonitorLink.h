#pragma once
// MonitorLink: the tool's end of the shared settings block. The monitor creates a named section
// holding one SettingsBlock and a named mutex; the tool opens both, copies the whole block in or
// out while holding the mutex, and tells the monitor's window about new settings.
#include <windows.h>

#include "framework/SharedSettingsSection.h"
#include "settings/SettingsBlock.h"

class MonitorLink {
public:
    enum class OpenResult {
        NoMonitor,   // no section: the tool works from its data file
        Mapped,      // the shared view is usable
        ViewFailed,  // the section exists but no view could be mapped
    };

    MonitorLink() = default;
    ~MonitorLink() { close(); }
    MonitorLink(const MonitorLink&) = delete;
    MonitorLink& operator=(const MonitorLink&) = delete;

    // Opens the mutex and the section and maps the whole section. A section smaller than one
    // settings block is not used (NoMonitor), so no copy can run past its end.
    OpenResult open();
    bool hasView() const { return m_section.mapped(); }

    // How long a copy waits for the monitor's mutex. The monitor holds it only for one block copy
    // (well under a millisecond), so three seconds is far beyond any working monitor yet short
    // enough that a hung one never freezes the window (or, with the keyboard hook installed, the
    // desktop's keyboard) for good.
    static constexpr DWORD kMutexWaitMs = 3000;

    enum class CopyResult {
        Copied,     // the block was copied while holding the mutex
        NoView,     // no shared view is mapped
        NotLocked,  // the mutex is missing or the wait failed
        TimedOut,   // the monitor held the mutex for longer than kMutexWaitMs
    };

    // Copies the shared block into `target` while holding the mutex; `target` is untouched
    // unless the result is Copied.
    CopyResult readInto(thrymax::SettingsBlock& target);
    // Copies `source` into the shared block while holding the mutex.
    CopyResult writeFrom(const thrymax::SettingsBlock& source);

    // The monitor's window, found by its exact title, or nullptr.
    static HWND findMonitorWindow();

    // Unmaps the view and closes both handles.
    void close();

private:
    static CopyResult fromLock(SharedSettingsSection::LockResult result);
    SharedSettingsSection m_section;
};
