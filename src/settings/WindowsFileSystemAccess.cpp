/*
 * Win32 file-system access for the settings code. Paths arrive as UTF-16 strings and go to the
 * wide API through wide() as they are, since wchar_t holds UTF-16 units on Windows. An executable
 * path given at construction is returned unchanged; otherwise the system is asked again on each
 * call.
 */
#include "settings/WindowsFileSystemAccess.h"

#include <windows.h>

#include <share.h>

#include <utility>
#include <vector>

namespace thrymax {

namespace {

const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

WindowsFileSystemAccess::WindowsFileSystemAccess(std::u16string executablePath)
    : executablePath_(std::move(executablePath)) {}

std::u16string WindowsFileSystemAccess::executablePath() {
    if (!executablePath_.empty()) return executablePath_;
    // MAX_PATH characters first; a longer path would come back cut off, so grow and ask again.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A result equal to the buffer size means the path was cut off. The buffer doubles from
        // MAX_PATH and the search gives up with an empty path once the buffer holds 32768 or more.
        if (length < buffer.size()) {
            return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
        }
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool WindowsFileSystemAccess::isDirectory(const std::u16string& path) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(wide(path), &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    // The attributes are those of the first entry the search finds for the name.
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool WindowsFileSystemAccess::exists(const std::u16string& path) {
    return GetFileAttributesW(wide(path)) != INVALID_FILE_ATTRIBUTES;
}

bool WindowsFileSystemAccess::createDirectory(const std::u16string& path) {
    return CreateDirectoryW(wide(path), nullptr) != 0;
}

std::FILE* WindowsFileSystemAccess::openShared(const std::u16string& path, const char* mode) {
    std::wstring wideMode;
    for (const char* p = mode; *p != '\0'; ++p) wideMode += static_cast<wchar_t>(*p);
    // _SH_DENYNO lets other handles read and write the file while it is open here; the mode is
    // widened one char at a time.
    return _wfsopen(wide(path), wideMode.c_str(), _SH_DENYNO);
}

}  // namespace thrymax
