/*
 * Owns a named file mapping and, optionally, a named mutex that guards it across processes. create
 * makes the two in that order and stops at the first that already exists. read, write and
 * setDeviceState each take the mutex for one copy only, while holdMutex and releaseHeld keep it
 * over several steps. abandonMutex leaves it abandoned for the next waiter.
 */
#include "monitor/SharedSection.h"

#include <cstdint>
#include <cstring>

#include "settings/ProductNames.h"
#include "monitor/MonitorProtocol.h"

namespace {

// A held mutex is released after one copy; waiting longer means its holder hangs.
constexpr DWORD kLockTimeoutMs = 10000;

// char16_t and wchar_t are both 16-bit UTF-16 units on Windows, so the names pass through
// unconverted.
const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

SharedSection::~SharedSection() {
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

SharedSection::CreateResult SharedSection::create(DWORD size, bool withMutex) {
    if (withMutex) {
        mutex_ = CreateMutexW(nullptr, FALSE, wide(product::kShareMutexName));
        if (mutex_ == nullptr) return CreateResult::Failed;
        // The mutex handle stays open in this case; the destructor closes it.
        if (GetLastError() == ERROR_ALREADY_EXISTS) return CreateResult::AlreadyExists;
    }
    mapping_ = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size,
                                  wide(product::kShareSectionName));
    if (mapping_ == nullptr) return CreateResult::Failed;
    // An existing mapping is not mapped here, so view_ stays null and read, write and
    // setDeviceState all return false.
    if (GetLastError() == ERROR_ALREADY_EXISTS) return CreateResult::AlreadyExists;
    view_ = static_cast<unsigned char*>(MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, size));
    if (view_ == nullptr) return CreateResult::Failed;
    size_ = size;
    return CreateResult::Created;
}

bool SharedSection::holdMutex() { return mutex_ != nullptr && lock(); }

void SharedSection::releaseHeld() {
    if (mutex_ != nullptr) unlock();
}

bool SharedSection::abandonMutex() {
    if (mutex_ == nullptr) return false;
    // The helper thread takes the mutex and ends without releasing it, so Windows marks it
    // abandoned, and lock() accepts WAIT_ABANDONED as taken. The result is true only when the
    // thread ended within the timeout with exit code 0, that is, when it got the mutex.
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* mutex) -> DWORD {
            return WaitForSingleObject(static_cast<HANDLE>(mutex), kLockTimeoutMs) == WAIT_OBJECT_0
                       ? 0
                       : 1;
        },
        mutex_, 0, nullptr);
    if (thread == nullptr) return false;
    DWORD taken = 1;
    const bool ended = WaitForSingleObject(thread, kLockTimeoutMs) == WAIT_OBJECT_0 &&
                       GetExitCodeThread(thread, &taken);
    CloseHandle(thread);
    return ended && taken == 0;
}

bool SharedSection::lock() const {
    if (mutex_ == nullptr) return true;  // started without the mutex
    const DWORD result = WaitForSingleObject(mutex_, kLockTimeoutMs);
    return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

void SharedSection::unlock() const {
    if (mutex_ != nullptr) ReleaseMutex(mutex_);
}

bool SharedSection::read(std::vector<unsigned char>& out) const {
    // `out` is resized to the section's size even when the read fails.
    out.resize(size_);
    if (view_ == nullptr || !lock()) return false;
    std::memcpy(out.data(), view_, size_);
    unlock();
    return true;
}

bool SharedSection::write(const std::vector<unsigned char>& bytes) {
    if (view_ == nullptr || !lock()) return false;
    // A shorter buffer is zero-padded, so 10 bytes written into a 16-byte section leave bytes 10
    // to 15 zero. A longer buffer is cut at the section's size.
    const size_t count = bytes.size() < size_ ? bytes.size() : size_;
    std::memcpy(view_, bytes.data(), count);
    std::memset(view_ + count, 0, size_ - count);
    unlock();
    return true;
}

SharedSection::DeviceStateResult SharedSection::setDeviceState(int dpiStage, int selectorIndex) {
    if (view_ == nullptr || !lock()) return DeviceStateResult::Failed;
    DeviceStateResult result = DeviceStateResult::SectionTooSmall;
    if (size_ >= monitor::kCurrentProfileOffset + 4) {
        int32_t profile = 0;
        std::memcpy(&profile, view_ + monitor::kCurrentProfileOffset, 4);
        if (profile < 0 || profile >= static_cast<int32_t>(monitor::kProfileCount)) {
            result = DeviceStateResult::ProfileOutOfRange;
        } else {
            // The profile comes from the section itself, not from the caller: with profile 2, the
            // fields sit 2 × kProfileSize past kProfilesOffset.
            const DWORD base =
                monitor::kProfilesOffset + static_cast<DWORD>(profile) * monitor::kProfileSize;
            const DWORD stageAt = base + monitor::kCurrentDpiStageOffset;
            const DWORD selectorAt = base + monitor::kSelectorIndexOffset;
            // Both fields are written only when the selector field ends inside the section;
            // otherwise the result stays SectionTooSmall.
            if (selectorAt + 4 <= size_) {
                const int32_t stage = dpiStage;
                const int32_t selector = selectorIndex;
                std::memcpy(view_ + stageAt, &stage, 4);
                std::memcpy(view_ + selectorAt, &selector, 4);
                result = DeviceStateResult::Written;
            }
        }
    }
    unlock();
    return result;
}
