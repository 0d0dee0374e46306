#pragma once
// MonitorLink: the tool's end of the shared settings block, the Windows form of the monitor port.
// The monitor creates a named section holding one SettingsBlock and a named mutex; the tool opens
// both, copies the whole block in or out while holding the mutex, and tells the monitor's window
// about new settings.
#include <windows.h>

#include "framework/SharedSettingsSection.h"
#include "settings/MonitorPort.h"
#include "settings/SettingsBlock.h"

class MonitorLink : public thrymax::MonitorPort {
public:
    MonitorLink() = default;
    ~MonitorLink() override { close(); }
    MonitorLink(const MonitorLink&) = delete;
    MonitorLink& operator=(const MonitorLink&) = delete;

    // Opens the mutex and the section and maps the whole section. A section smaller than one
    // settings block is not used (NoMonitor), so no copy can run past its end.
    OpenResult open() override;
    bool hasView() const { return m_section.mapped(); }

    // How long a copy waits for the monitor's mutex. The monitor holds it only for one block copy
    // (well under a millisecond), so three seconds is far beyond any working monitor yet short
    // enough that a hung one never freezes the window (or, with the keyboard hook installed, the
    // desktop's keyboard) for good.
    static constexpr DWORD kMutexWaitMs = 3000;

    CopyResult readBlock(thrymax::SettingsBlock& target) override;
    CopyResult writeBlock(const thrymax::SettingsBlock& source) override;
    bool tellSettingsApplied() override;

    // The monitor's window, found by its exact title, or nullptr.
    static HWND findMonitorWindow();

    // Unmaps the view and closes both handles.
    void close() override;

private:
    static CopyResult fromLock(SharedSettingsSection::LockResult result);
    SharedSettingsSection m_section;
};
