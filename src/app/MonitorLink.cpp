#include "app/MonitorLink.h"

#include <cstring>

#include "settings/ProductNames.h"

namespace {
LPCWSTR wide(const char16_t* s) { return reinterpret_cast<LPCWSTR>(s); }
}  // namespace

MonitorLink::OpenResult MonitorLink::open() {
    close();
    m_mutex.reset(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, wide(product::kShareMutexName)));
    m_mapping.reset(::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                                       wide(product::kShareSectionName)));
    if (!m_mapping) return OpenResult::NoMonitor;
    m_view = ::MapViewOfFile(m_mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0);
    if (!m_view) return OpenResult::ViewFailed;
    MEMORY_BASIC_INFORMATION info{};
    if (::VirtualQuery(m_view, &info, sizeof(info)) != sizeof(info) ||
        info.RegionSize < sizeof(thrymax::SettingsBlock)) {
        // Too small to hold a settings block: never read or write it.
        ::UnmapViewOfFile(m_view);
        m_view = nullptr;
        m_mapping.reset();
        return OpenResult::NoMonitor;
    }
    return OpenResult::Mapped;
}

MonitorLink::CopyResult MonitorLink::lock() {
    if (!m_mutex) return CopyResult::NotLocked;
    switch (::WaitForSingleObject(m_mutex.get(), kMutexWaitMs)) {
        case WAIT_OBJECT_0:
        // The holder ended without releasing it: the mutex is ours all the same, and the block
        // is whole (the monitor writes it in one copy), so it is used and given back as usual.
        case WAIT_ABANDONED:
            return CopyResult::Copied;
        case WAIT_TIMEOUT:
            return CopyResult::TimedOut;
        default:
            return CopyResult::NotLocked;
    }
}

MonitorLink::CopyResult MonitorLink::readInto(thrymax::SettingsBlock& target) {
    if (!m_view) return CopyResult::NoView;
    CopyResult locked = lock();
    if (locked != CopyResult::Copied) return locked;
    std::memcpy(&target, m_view, sizeof(thrymax::SettingsBlock));
    ::ReleaseMutex(m_mutex.get());
    return CopyResult::Copied;
}

MonitorLink::CopyResult MonitorLink::writeFrom(const thrymax::SettingsBlock& source) {
    if (!m_view) return CopyResult::NoView;
    CopyResult locked = lock();
    if (locked != CopyResult::Copied) return locked;
    std::memcpy(m_view, &source, sizeof(thrymax::SettingsBlock));
    ::ReleaseMutex(m_mutex.get());
    return CopyResult::Copied;
}

HWND MonitorLink::findMonitorWindow() {
    return ::FindWindowW(nullptr, wide(product::kMonitorWindowTitle));
}

void MonitorLink::close() {
    if (m_view) ::UnmapViewOfFile(m_view);
    m_view = nullptr;
    m_mapping.reset();
    m_mutex.reset();
}
