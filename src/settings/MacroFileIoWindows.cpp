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
    if (GetFileAttributesW(wide(path)) != INVALID_FILE_ATTRIBUTES) DeleteFileW(wide(path));
    MacroRecord copy = record;
    return WritePrivateProfileStructW(L"Macros", L"0", &copy, sizeof copy, wide(path)) != 0;
}

}  // namespace thrymax
