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
    const std::u16string fresh = path + kMacroFileNewSuffix;
    // A file left by an earlier write that failed half-way would lend the new one its sections.
    if (GetFileAttributesW(wide(fresh)) != INVALID_FILE_ATTRIBUTES) DeleteFileW(wide(fresh));
    MacroRecord copy = record;
    if (!WritePrivateProfileStructW(L"Macros", L"0", &copy, sizeof copy, wide(fresh))) {
        DeleteFileW(wide(fresh));
        return false;
    }
    if (!MoveFileExW(wide(fresh), wide(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(wide(fresh));
        return false;
    }
    return true;
}

}  // namespace thrymax
