#include "settings/WindowsProfileFileSystem.h"

#include <windows.h>

#include <vector>

namespace thrymax {
namespace {

// Opens a file for reading, or only for its attributes; INVALID_HANDLE_VALUE on failure.
HANDLE openExisting(const std::wstring& path, DWORD access) {
    return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The full form of a path, however long; empty when it has none.
std::wstring fullPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                         buffer.data(), nullptr);
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
}

bool fileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    HANDLE file = openExisting(path, 0);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool found = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return found;
}

}  // namespace

bool WindowsProfileFileSystem::canRead(const std::wstring& path) {
    HANDLE file = openExisting(path, GENERIC_READ);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool WindowsProfileFileSystem::sameFile(const std::wstring& a, const std::wstring& b) {
    const std::wstring fullA = fullPath(a), fullB = fullPath(b);
    if (!fullA.empty() &&
        CompareStringOrdinal(fullA.c_str(), -1, fullB.c_str(), -1, TRUE) == CSTR_EQUAL)
        return true;
    // Two names of one file (a short name, a link): the same volume and file index.
    BY_HANDLE_FILE_INFORMATION infoA{}, infoB{};
    return fileIdentity(a, infoA) && fileIdentity(b, infoB) &&
           infoA.dwVolumeSerialNumber == infoB.dwVolumeSerialNumber &&
           infoA.nFileIndexHigh == infoB.nFileIndexHigh &&
           infoA.nFileIndexLow == infoB.nFileIndexLow;
}

bool WindowsProfileFileSystem::removeFile(const std::wstring& path) {
    // The attributes stay: a delete that fails must not leave the file changed.
    if (DeleteFileW(path.c_str())) return true;
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool WindowsProfileFileSystem::copyFile(const std::wstring& from, const std::wstring& to) {
    return CopyFileW(from.c_str(), to.c_str(), FALSE) != 0;
}

bool WindowsProfileFileSystem::markHidden(const std::wstring& path) {
    return SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE) != 0;
}

}  // namespace thrymax
