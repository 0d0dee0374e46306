/*
 * Reads and sets the system's pointer speed, double-click time, wheel lines and mouse thresholds
 * through SystemParametersInfoW, and keeps the user's own values in "PointerSettings.txt".
 * keepUserSettings writes that file only when no parseable one exists. applyProfile sets a
 * profile's values, and restoreUserSettings sets the file's values back and can then delete the
 * file.
 */
#include "monitor/WindowsPointer.h"

#include <windows.h>

#include <string>

#include "framework/KernelHandle.h"

namespace monitor {

namespace {

constexpr UINT kUpdate = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;
// A backup file is a few lines; anything longer is not ours.
constexpr DWORD kBackupMaxBytes = 4096;

bool readSmallFile(const std::wstring& path, std::string& text) {
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    // A missing, unreadable or over-long file counts as no backup; an empty file reads as empty
    // text and succeeds, which leaves the decision to the parser.
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > kBackupMaxBytes) return false;
    text.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!text.empty() &&
        (!::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
         read != text.size())) {
        return false;
    }
    return true;
}

}  // namespace

WindowsPointer::WindowsPointer(std::wstring configFolder)
    : folder_(std::move(configFolder)), backupPath_(folder_ + L"PointerSettings.txt") {}

SystemPointerSettings WindowsPointer::current() {
    SystemPointerSettings settings;
    // Each setting keeps the SystemPointerSettings default when its query fails, and the whole
    // result is clamped.
    int speed = settings.mouseSpeed;
    if (::SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0)) settings.mouseSpeed = speed;
    settings.doubleClickMs = static_cast<std::int32_t>(::GetDoubleClickTime());
    UINT lines = 3;
    if (::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) {
        settings.wheelLines =
            lines == WHEEL_PAGESCROLL ? kWheelByScreen : static_cast<std::int32_t>(lines);
    }
    int mouse[3] = {0, 0, 0};
    if (::SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0)) {
        settings.threshold1 = mouse[0];
        settings.threshold2 = mouse[1];
        settings.acceleration = mouse[2];
    }
    return clampedSystemSettings(settings);
}

bool WindowsPointer::set(const SystemPointerSettings& wanted) {
    const SystemPointerSettings settings = clampedSystemSettings(wanted);
    // The speed goes in pvParam as Windows takes it; Wine reads it from uiParam, so it goes in
    // both.
    const UINT speed = static_cast<UINT>(settings.mouseSpeed);
    bool ok = ::SystemParametersInfoW(SPI_SETMOUSESPEED, speed,
                                      reinterpret_cast<void*>(static_cast<UINT_PTR>(speed)),
                                      kUpdate) != FALSE;
    // Each call comes before `&& ok`, so a refused setting does not skip the later ones; ok ends
    // false if any one was refused.
    ok = ::SystemParametersInfoW(SPI_SETDOUBLECLICKTIME, static_cast<UINT>(settings.doubleClickMs),
                                 nullptr, kUpdate) &&
         ok;
    const UINT lines = settings.wheelLines == kWheelByScreen
                           ? WHEEL_PAGESCROLL
                           : static_cast<UINT>(settings.wheelLines);
    ok = ::SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, lines, nullptr, kUpdate) && ok;
    int mouse[3] = {settings.threshold1, settings.threshold2, settings.acceleration};
    ok = ::SystemParametersInfoW(SPI_SETMOUSE, 0, mouse, kUpdate) && ok;
    return ok;
}

void WindowsPointer::keepUserSettings() {
    std::string kept;
    SystemPointerSettings user;
    // A backup that still parses is kept as it is, whatever the system holds now.
    if (readSmallFile(backupPath_, kept) && parsePointerBackup(kept, user)) return;
    // No file, or one that is not ours any more: the system holds the user's settings now.
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    const std::string text = formatPointerBackup(current());
    KernelHandle file(::CreateFileW(backupPath_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    if (!::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written != text.size()) {
        // The handle is closed before the delete, so a partly written file does not remain to be
        // read as a backup.
        file.reset();
        ::DeleteFileW(backupPath_.c_str());
    }
}

void WindowsPointer::applyProfile(const thrymax::ProfileRecord& profile, bool force) {
    const SystemPointerSettings wanted = systemSettingsFor(profile);
    // The first call, and the first after restoreUserSettings, always sets, because applied_ is
    // empty then; applied_ is recorded even when set was refused.
    if (!force && applied_ && *applied_ == wanted) return;
    set(wanted);
    applied_ = wanted;
}

bool WindowsPointer::restoreUserSettings(bool forget) {
    // Cleared first so that the next applyProfile sets its values, even when the backup cannot be
    // read.
    applied_.reset();
    std::string text;
    SystemPointerSettings user;
    if (!readSmallFile(backupPath_, text) || !parsePointerBackup(text, user)) return false;
    set(user);
    if (forget) ::DeleteFileW(backupPath_.c_str());
    return true;
}

}  // namespace monitor
