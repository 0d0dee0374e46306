#include "app/MonitorLink.h"

#include "app/MonitorMessages.h"
#include "settings/ProductNames.h"

MonitorLink::OpenResult MonitorLink::open() {
    switch (m_section.open(sizeof(thrymax::SettingsBlock))) {
        case SharedSettingsSection::OpenResult::Mapped:
            return OpenResult::Mapped;
        case SharedSettingsSection::OpenResult::ViewFailed:
            return OpenResult::ViewFailed;
        case SharedSettingsSection::OpenResult::NoSection:
        // Too small to hold a settings block: never read or written, as if no monitor ran.
        case SharedSettingsSection::OpenResult::TooSmall:
            break;
    }
    return OpenResult::NoMonitor;
}

MonitorLink::CopyResult MonitorLink::fromLock(SharedSettingsSection::LockResult result) {
    switch (result) {
        // Also when the holder ended without releasing the mutex: the mutex is ours all the
        // same, and the block is whole (the monitor writes it in one copy), so it is used and
        // given back as usual.
        case SharedSettingsSection::LockResult::Acquired:
            return CopyResult::Copied;
        case SharedSettingsSection::LockResult::TimedOut:
            return CopyResult::TimedOut;
        case SharedSettingsSection::LockResult::NoMutex:
        case SharedSettingsSection::LockResult::Failed:
            break;
    }
    return CopyResult::NotLocked;
}

MonitorLink::CopyResult MonitorLink::readBlock(thrymax::SettingsBlock& target) {
    if (!m_section.mapped()) return CopyResult::NoView;
    return fromLock(m_section.copyOut(&target, sizeof(thrymax::SettingsBlock), kMutexWaitMs));
}

MonitorLink::CopyResult MonitorLink::writeBlock(const thrymax::SettingsBlock& source) {
    if (!m_section.mapped()) return CopyResult::NoView;
    return fromLock(m_section.copyIn(&source, sizeof(thrymax::SettingsBlock), kMutexWaitMs));
}

bool MonitorLink::tellSettingsApplied() {
    HWND monitor = findMonitorWindow();
    return monitor && ::PostMessageW(monitor, WM_SETTINGS_APPLIED, 0, 0);
}

HWND MonitorLink::findMonitorWindow() {
    return ::FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(product::kMonitorWindowTitle));
}

void MonitorLink::close() { m_section.close(); }
