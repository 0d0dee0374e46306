/*
 * Maps the tool's UTF-16 paths to UTF-8 paths with slashes and answers the FileSystemAccess
 * queries with std::filesystem through error codes, so failures come back as false, empty or null
 * and are never thrown.
 */
#include "settings/StdFileSystemAccess.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "settings/Utf16Text.h"

namespace thrymax {

StdFileSystemAccess::StdFileSystemAccess(std::u16string executablePath)
    : executablePath_(std::move(executablePath)) {}

std::string StdFileSystemAccess::nativePath(const std::u16string& path) {
    std::string result = toUtf8(path);
    // Each backslash becomes a slash, so u"a\\b" becomes "a/b".
    for (char& c : result) {
        if (c == '\\') c = '/';
    }
    return result;
}

std::u16string StdFileSystemAccess::executablePath() {
    if (!executablePath_.empty()) return executablePath_;
    std::error_code error;
    // Reads the /proc link to the running executable; if it cannot be read, an empty path is
    // returned.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return fromUtf8(self.string());
}

bool StdFileSystemAccess::isDirectory(const std::u16string& path) {
    std::error_code error;
    return std::filesystem::is_directory(nativePath(path), error);
}

bool StdFileSystemAccess::exists(const std::u16string& path) {
    std::error_code error;
    return std::filesystem::exists(nativePath(path), error);
}

bool StdFileSystemAccess::createDirectory(const std::u16string& path) {
    std::error_code error;
    // create_directory returns false when the directory already exists, so an existing directory
    // also yields false.
    return std::filesystem::create_directory(nativePath(path), error) && !error;
}

std::FILE* StdFileSystemAccess::openShared(const std::u16string& path, const char* mode) {
    // The mode goes to fopen unchanged; a failed open returns null.
    return std::fopen(nativePath(path).c_str(), mode);
}

}  // namespace thrymax
