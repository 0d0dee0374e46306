#pragma once
// The system's pointer settings: the active profile's become the system's while the monitor runs,
// and the user's own come back when it pauses or ends. The user's own are kept in a small file
// beside the settings ("Config\PointerSettings.txt") from the first start until a clean end, so a
// monitor that was killed does not take the profile's values for the user's at its next start.
#include <optional>
#include <string>

#include "monitor/core/SystemPointerSettings.h"
#include "settings/ProfileRecord.h"

namespace monitor {

class WindowsPointer {
public:
    // `configFolder` ends in a backslash.
    explicit WindowsPointer(std::wstring configFolder);

    // The system's settings now.
    static SystemPointerSettings current();
    // Sets them for the running system and keeps them for the user (SPIF_UPDATEINIFILE,
    // SPIF_SENDCHANGE). False when any of them was refused.
    static bool set(const SystemPointerSettings& settings);

    // Writes the user's own settings (the system's now) to the file unless it holds them already.
    void keepUserSettings();
    // Makes the profile's settings the system's, unless they are what was set last (force: in
    // any case).
    void applyProfile(const thrymax::ProfileRecord& profile, bool force);
    // Puts the user's own settings back (from the file); with forget the file goes afterwards.
    // False when there was no readable file.
    bool restoreUserSettings(bool forget);

    const std::wstring& backupPath() const { return backupPath_; }

private:
    std::wstring folder_;
    std::wstring backupPath_;
    std::optional<SystemPointerSettings> applied_;
};

}  // namespace monitor
