#pragma once
// The named section that holds the settings block, and the named mutex that guards it.
// Created by the monitor; every access from this side is made while holding the mutex.
#include <windows.h>

#include <vector>

#include "framework/SharedSettingsSection.h"

class SharedSection {
public:
    enum class CreateResult { Created, AlreadyExists, Failed };
    enum class DeviceStateResult { Written, ProfileOutOfRange, SectionTooSmall, Failed };

    SharedSection() = default;
    SharedSection(const SharedSection&) = delete;
    SharedSection& operator=(const SharedSection&) = delete;
    ~SharedSection() = default;

    // Creates the mutex (unless withMutex is false) and a zero-filled section of `size` bytes
    // and maps it whole. Without the mutex every copy goes unguarded.
    CreateResult create(DWORD size, bool withMutex = true);
    DWORD size() const { return static_cast<DWORD>(shared_.size()); }

    // Copies the whole section out. False when the mutex could not be taken.
    bool read(std::vector<unsigned char>& out) const;
    // Copies `bytes` to the start of the section: at most the section's size; bytes past the
    // data are zeroed. False when the mutex could not be taken.
    bool write(const std::vector<unsigned char>& bytes);
    // Writes the DPI stage and selector index of the block's current profile.
    DeviceStateResult setDeviceState(int dpiStage, int selectorIndex);

    // Takes the mutex and keeps it until releaseHeld; the holding thread can still copy (a mutex
    // may be taken again by its owner), every other process waits.
    bool holdMutex();
    void releaseHeld();
    // Leaves the mutex abandoned: a thread takes it and ends without releasing it.
    bool abandonMutex();

private:
    // Takes the mutex; an abandoned mutex is taken over (its holder died mid-copy).
    bool lock() const;
    void unlock() const;

    SharedSettingsSection shared_;
};
