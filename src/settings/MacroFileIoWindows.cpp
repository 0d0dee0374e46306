// Macro files through the platform's private-profile struct calls.

#include <windows.h>

#include "settings/MacroFileIo.h"

namespace thrymax {

namespace {

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

bool readMacroFile(const std::u16string& path, MacroRecord& record) {
    HANDLE file = CreateFileW(wide(path), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    MacroRecord read{};
    if (!GetPrivateProfileStructW(L"Macros", L"0", &read, sizeof read, wide(path))) return false;
    read.sanitize();
    record = read;
    return true;
}

bool writeMacroFile(const std::u16string& path, const MacroRecord& record) {
    // A file of our own beside the target: created exclusively, so no file of anyone else's is
    // ever written over or removed.
    const unsigned long stamp = (static_cast<unsigned long>(GetCurrentProcessId()) << 16) ^
                                static_cast<unsigned long>(GetTickCount());
    std::u16string fresh;
    for (unsigned attempt = 0; attempt < kMacroFileScratchAttempts && fresh.empty(); ++attempt) {
        const std::u16string candidate = macroFileScratchName(path, stamp, attempt);
        HANDLE file = CreateFileW(wide(candidate), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            fresh = candidate;
        } else if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) {
            return false;  // the folder takes no file at all
        }
    }
    if (fresh.empty()) return false;
    MacroRecord copy = record;
    if (!WritePrivateProfileStructW(L"Macros", L"0", &copy, sizeof copy, wide(fresh)) ||
        !MoveFileExW(wide(fresh), wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(wide(fresh));
        return false;
    }
    return true;
}

}  // namespace thrymax
