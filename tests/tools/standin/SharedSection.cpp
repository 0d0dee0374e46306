#include "standin/SharedSection.h"

#include <cstdint>
#include <cstring>

#include "standin/StandInProtocol.h"

namespace {

// A held mutex is released after one copy; waiting longer means its holder hangs.
constexpr DWORD kLockTimeoutMs = 10000;

}  // namespace

SharedSection::CreateResult SharedSection::create(DWORD size, bool withMutex) {
    switch (shared_.create(size, withMutex)) {
        case SharedSettingsSection::CreateResult::Created:
            return CreateResult::Created;
        case SharedSettingsSection::CreateResult::AlreadyExists:
            return CreateResult::AlreadyExists;
        case SharedSettingsSection::CreateResult::Failed:
            break;
    }
    return CreateResult::Failed;
}

// Fails when the section has no mutex; otherwise it is a lock with no matching unlock until
// releaseHeld.
bool SharedSection::holdMutex() { return shared_.hasMutex() && lock(); }

void SharedSection::releaseHeld() { unlock(); }

// The thread's exit code is 0 only if its wait took the mutex; it ends without releasing it, which
// leaves the mutex abandoned. The result is true only if the thread ended within the timeout and
// had taken it.
bool SharedSection::abandonMutex() {
    if (!shared_.hasMutex()) return false;
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* mutex) -> DWORD {
            return WaitForSingleObject(static_cast<HANDLE>(mutex), kLockTimeoutMs) == WAIT_OBJECT_0
                       ? 0
                       : 1;
        },
        shared_.mutex(), 0, nullptr);
    if (thread == nullptr) return false;
    DWORD taken = 1;
    const bool ended = WaitForSingleObject(thread, kLockTimeoutMs) == WAIT_OBJECT_0 &&
                       GetExitCodeThread(thread, &taken);
    CloseHandle(thread);
    return ended && taken == 0;
}

bool SharedSection::lock() const {
    if (!shared_.hasMutex()) return true;  // started without the mutex
    return shared_.lock(kLockTimeoutMs) == SharedSettingsSection::LockResult::Acquired;
}

void SharedSection::unlock() const { shared_.unlock(); }

bool SharedSection::read(std::vector<unsigned char>& out) const {
    const DWORD length = size();
    unsigned char* view = shared_.view();
    // out is sized before the checks, so it has the section's length even when the call then
    // returns false.
    out.resize(length);
    if (!shared_.mapped() || !lock()) return false;
    std::memcpy(out.data(), view, length);
    unlock();
    return true;
}

bool SharedSection::write(const std::vector<unsigned char>& bytes) {
    if (!shared_.mapped() || !lock()) return false;
    const DWORD length = size();
    unsigned char* view = shared_.view();
    // For example, 100 bytes into an 83,684-byte section copy 100 bytes and zero the other 83,584.
    const size_t count = bytes.size() < length ? bytes.size() : length;
    std::memcpy(view, bytes.data(), count);
    std::memset(view + count, 0, length - count);
    unlock();
    return true;
}

SharedSection::DeviceStateResult SharedSection::setDeviceState(int dpiStage, int selectorIndex) {
    if (!shared_.mapped() || !lock()) return DeviceStateResult::Failed;
    const DWORD length = size();
    unsigned char* view = shared_.view();
    // SectionTooSmall stays the answer both when the profile index lies past the end and when the
    // profile's fields do.
    DeviceStateResult result = DeviceStateResult::SectionTooSmall;
    // Four bytes are needed for the int32 index of the current profile.
    if (length >= monitorlink::kCurrentProfileOffset + 4) {
        int32_t profile = 0;
        std::memcpy(&profile, view + monitorlink::kCurrentProfileOffset, 4);
        if (profile < 0 || profile >= static_cast<int32_t>(monitorlink::kProfileCount)) {
            result = DeviceStateResult::ProfileOutOfRange;
        } else {
            // For example, profile 2 starts at kProfilesOffset + 2 * kProfileSize; the index has
            // been checked as non-negative and below kProfileCount, so it is used as a DWORD.
            const DWORD base = monitorlink::kProfilesOffset +
                               static_cast<DWORD>(profile) * monitorlink::kProfileSize;
            const DWORD stageAt = base + monitorlink::kCurrentDpiStageOffset;
            const DWORD selectorAt = base + monitorlink::kSelectorIndexOffset;
            if (selectorAt + 4 <= length) {
                const int32_t stage = dpiStage;
                const int32_t selector = selectorIndex;
                std::memcpy(view + stageAt, &stage, 4);
                std::memcpy(view + selectorAt, &selector, 4);
                result = DeviceStateResult::Written;
            }
        }
    }
    // Reached on every path after a successful lock, so the mutex is never left taken here.
    unlock();
    return result;
}
