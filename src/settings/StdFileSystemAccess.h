#pragma once
// File-system access with the C++ standard library, for platforms other than Windows (the
// native build and its tests). Backslashes in the tool's paths become slashes.

#include <string>

#include "settings/FileSystemAccess.h"

namespace thrymax {

class StdFileSystemAccess : public FileSystemAccess {
public:
    // With an empty `executablePath` the running executable's path is used.
    explicit StdFileSystemAccess(std::u16string executablePath = {});

    std::u16string executablePath() override;
    bool isDirectory(const std::u16string& path) override;
    bool exists(const std::u16string& path) override;
    bool createDirectory(const std::u16string& path) override;
    std::FILE* openShared(const std::u16string& path, const char* mode) override;

    // The tool's path as a path of this platform (UTF-8, slashes).
    static std::string nativePath(const std::u16string& path);

private:
    std::u16string executablePath_;
};

}  // namespace thrymax
