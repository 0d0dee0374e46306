#pragma once
// The ports through which an apply reaches the world outside the tool, so that the apply rule
// needs no window: the monitor's side of the link (the shared section under its mutex, the
// monitor's window and the settings-applied message), the tool's data file, and the clock that
// bounds the wait for the monitor's answer. The Windows implementations live with the main
// window; tests hand in fakes.

#include <cstdint>

#include "settings/SettingsBlock.h"

namespace thrymax {

class MonitorPort {
public:
    virtual ~MonitorPort() = default;

    enum class OpenResult {
        NoMonitor,   // no section: the tool works from its data file
        Mapped,      // the shared view is usable
        ViewFailed,  // the section exists but no view could be mapped
    };
    enum class CopyResult {
        Copied,     // the block was copied while holding the mutex
        NoView,     // no shared view is mapped
        NotLocked,  // the mutex is missing or the wait failed
        TimedOut,   // the monitor held the mutex past the bound of the wait
    };

    // Opens the mutex and the section and maps the view.
    virtual OpenResult open() = 0;
    // Copies the shared block into `target` while holding the mutex; `target` is untouched
    // unless the result is Copied.
    virtual CopyResult readBlock(SettingsBlock& target) = 0;
    // Copies `source` into the shared block while holding the mutex.
    virtual CopyResult writeBlock(const SettingsBlock& source) = 0;
    // Finds the monitor's window and posts it the settings-applied message (1224, wParam 0,
    // lParam 0); false when no window was found or the message could not be posted.
    virtual bool tellSettingsApplied() = 0;
    // Unmaps the view and closes the handles.
    virtual void close() = 0;
};

// The tool's own copy of the settings, "Config.data".
class SettingsFilePort {
public:
    virtual ~SettingsFilePort() = default;
    // Fills `target` from the file, or with the factory defaults (loadSettingsFile).
    virtual void load(SettingsBlock& target) = 0;
    // False when the file could not be written whole.
    virtual bool save(const SettingsBlock& block) = 0;
};

// One timer: started when an apply begins to wait for the monitor, stopped when the wait ends.
// When it fires, its owner calls ApplyController::answerBoundPassed.
class ApplyClockPort {
public:
    virtual ~ApplyClockPort() = default;
    virtual void startAnswerBound(std::uint32_t milliseconds) = 0;
    virtual void stopAnswerBound() = 0;
};

}  // namespace thrymax
