#pragma once
// File-system access through Win32: the executable's path from GetModuleFileNameW, the folder
// test with FindFirstFileW, CreateDirectoryW, and _wfsopen with all sharing allowed.

#include <string>

#include "settings/FileSystemAccess.h"

namespace thrymax {

class WindowsFileSystemAccess : public FileSystemAccess {
public:
    // With an empty `executablePath` the running executable's path is used (tests pass one).
    explicit WindowsFileSystemAccess(std::u16string executablePath = {});

    std::u16string executablePath() override;
    bool isDirectory(const std::u16string& path) override;
    bool exists(const std::u16string& path) override;
    bool createDirectory(const std::u16string& path) override;
    std::FILE* openShared(const std::u16string& path, const char* mode) override;

private:
    std::u16string executablePath_;
};

}  // namespace thrymax
