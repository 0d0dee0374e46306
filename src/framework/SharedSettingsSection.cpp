/*
 * Wraps one named mutex and one named page-file section shared between processes. create() makes
 * both fresh and reports AlreadyExists when either name is taken; open() attaches to objects made
 * elsewhere and checks the view's size; copyOut and copyIn move bytes only between lock() and
 * unlock(). Failures in create() and a too-small view in open() end in close() or an unmap, so
 * nothing half-built is used.
 */
#include "framework/SharedSettingsSection.h"

#include <cstring>

#include "settings/ProductNames.h"

namespace {
// The names are stored as char16_t text; on Windows wchar_t is also 16-bit UTF-16, so the pointer
// is reinterpreted rather than converted.
LPCWSTR wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }
}  // namespace

SharedSettingsSection::CreateResult SharedSettingsSection::create(DWORD size, bool withMutex,
                                                                  bool holdMutex) {
    close();
    if (withMutex) {
        m_mutex.reset(
            ::CreateMutexW(nullptr, holdMutex ? TRUE : FALSE, wide(product::kShareMutexName)));
        if (!m_mutex) return CreateResult::Failed;
        // CreateMutexW returns the existing mutex with ERROR_ALREADY_EXISTS when the name is
        // taken, so the error code must be read straight after the call; the handle is then
        // dropped and nothing is kept.
        if (::GetLastError() == ERROR_ALREADY_EXISTS) {
            close();
            return CreateResult::AlreadyExists;
        }
    }
    // INVALID_HANDLE_VALUE backs the section by the paging file, whose fresh pages read as zero;
    // like the mutex, an existing name is reported through GetLastError.
    m_mapping.reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                         wide(product::kShareSectionName)));
    if (!m_mapping) {
        close();
        return CreateResult::Failed;
    }
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        close();
        return CreateResult::AlreadyExists;
    }
    m_view = static_cast<unsigned char*>(
        ::MapViewOfFile(m_mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, size));
    if (m_view == nullptr) {
        close();
        return CreateResult::Failed;
    }
    m_size = size;
    return CreateResult::Created;
}

SharedSettingsSection::OpenResult SharedSettingsSection::open(SIZE_T minimumSize) {
    close();
    // A missing mutex is not an error here: the section may still be mapped, and lock() later
    // reports NoMutex.
    m_mutex.reset(::OpenMutexW(MUTEX_ALL_ACCESS, FALSE, wide(product::kShareMutexName)));
    m_mapping.reset(::OpenFileMappingW(FILE_MAP_READ | FILE_MAP_WRITE, FALSE,
                                       wide(product::kShareSectionName)));
    if (!m_mapping) return OpenResult::NoSection;
    // A size of 0 maps the section from offset 0 to its end.
    m_view =
        static_cast<unsigned char*>(::MapViewOfFile(m_mapping.get(), FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (m_view == nullptr) return OpenResult::ViewFailed;
    MEMORY_BASIC_INFORMATION info{};
    if (::VirtualQuery(m_view, &info, sizeof(info)) != sizeof(info) ||
        info.RegionSize < minimumSize) {
        // Too small to hold a settings block: never read or write it.
        ::UnmapViewOfFile(m_view);
        m_view = nullptr;
        m_mapping.reset();
        return OpenResult::TooSmall;
    }
    // RegionSize counts whole pages, so it can be larger than the size the creator asked for.
    m_size = info.RegionSize;
    return OpenResult::Mapped;
}

SharedSettingsSection::LockResult SharedSettingsSection::lock(DWORD timeoutMs) const {
    if (!m_mutex) return LockResult::NoMutex;
    switch (::WaitForSingleObject(m_mutex.get(), timeoutMs)) {
        case WAIT_OBJECT_0:
        // After WAIT_ABANDONED this thread owns the mutex, so it is treated like a normal take.
        case WAIT_ABANDONED:
            return LockResult::Acquired;
        case WAIT_TIMEOUT:
            return LockResult::TimedOut;
        default:
            return LockResult::Failed;
    }
}

void SharedSettingsSection::unlock() const {
    if (m_mutex) ::ReleaseMutex(m_mutex.get());
}

SharedSettingsSection::LockResult SharedSettingsSection::copyOut(void* target, SIZE_T count,
                                                                 DWORD timeoutMs) const {
    if (m_view == nullptr) return LockResult::Failed;
    const LockResult locked = lock(timeoutMs);
    if (locked != LockResult::Acquired) return locked;
    std::memcpy(target, m_view, count < m_size ? count : m_size);
    unlock();
    return locked;
}

SharedSettingsSection::LockResult SharedSettingsSection::copyIn(const void* source, SIZE_T count,
                                                                DWORD timeoutMs) {
    if (m_view == nullptr) return LockResult::Failed;
    const LockResult locked = lock(timeoutMs);
    if (locked != LockResult::Acquired) return locked;
    std::memcpy(m_view, source, count < m_size ? count : m_size);
    unlock();
    return locked;
}

void SharedSettingsSection::close() {
    if (m_view != nullptr) ::UnmapViewOfFile(m_view);
    m_view = nullptr;
    m_size = 0;
    m_mapping.reset();
    m_mutex.reset();
}
