#pragma once
// SharedSettingsSection: the named section that holds the settings block and the named mutex
// that guards it, from either side of the link. The monitor (or the test stand-in) creates both;
// the tool opens them. Every copy in or out is made while holding the mutex, with a bounded wait.
#include <windows.h>

#include "framework/KernelHandle.h"

class SharedSettingsSection {
public:
    enum class CreateResult { Created, AlreadyExists, Failed };
    enum class OpenResult {
        NoSection,   // the section does not exist (no monitor runs)
        Mapped,      // the view is mapped and at least `minimumSize` bytes long
        ViewFailed,  // the section exists but no view could be mapped
        TooSmall,    // the view is shorter than `minimumSize`: never used
    };
    enum class LockResult {
        Acquired,  // taken normally, or taken over from a holder that died (abandoned): the
                   // block is whole either way, since every writer copies it in one piece
        TimedOut,  // another holder kept it longer than the wait
        NoMutex,   // no mutex was created or opened
        Failed,    // the wait itself failed
    };

    SharedSettingsSection() = default;
    ~SharedSettingsSection() { close(); }
    SharedSettingsSection(const SharedSettingsSection&) = delete;
    SharedSettingsSection& operator=(const SharedSettingsSection&) = delete;

    // Monitor side: creates the mutex (unless withMutex is false) and a zero-filled section of
    // `size` bytes and maps it whole. AlreadyExists when either object was there before: another
    // monitor runs; nothing is kept then. With holdMutex the mutex is created held by the calling
    // thread (so that nobody reads the section before it is filled; unlock() gives it up).
    CreateResult create(DWORD size, bool withMutex = true, bool holdMutex = false);
    // Tool side: opens the mutex (when it exists) and the section and maps the whole section.
    OpenResult open(SIZE_T minimumSize);

    bool mapped() const { return m_view != nullptr; }
    bool hasMutex() const { return static_cast<bool>(m_mutex); }
    // Bytes that may be copied: the created size, or the mapped region's size.
    SIZE_T size() const { return m_size; }
    unsigned char* view() const { return m_view; }

    LockResult lock(DWORD timeoutMs) const;
    void unlock() const;

    // Copy `count` bytes (at most size()) out of or into the section while holding the mutex.
    // Nothing is copied unless the result is Acquired.
    LockResult copyOut(void* target, SIZE_T count, DWORD timeoutMs) const;
    LockResult copyIn(const void* source, SIZE_T count, DWORD timeoutMs);

    HANDLE mutex() const { return m_mutex.get(); }

    // Unmaps the view and closes both handles.
    void close();

private:
    KernelHandle m_mutex;
    KernelHandle m_mapping;
    unsigned char* m_view = nullptr;
    SIZE_T m_size = 0;
};
