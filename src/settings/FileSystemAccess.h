#pragma once
// The few file-system services the data files need. Paths are UTF-16 in the tool's own form:
// folders joined with a backslash, as on Windows.

#include <cstdio>
#include <string>

namespace thrymax {

class FileSystemAccess {
public:
    virtual ~FileSystemAccess() = default;

    // Full path of the running executable.
    virtual std::u16string executablePath() = 0;

    // True when `path` names an existing directory (a file of that name gives false).
    virtual bool isDirectory(const std::u16string& path) = 0;

    // True when something (a file or a directory) exists at `path`.
    virtual bool exists(const std::u16string& path) = 0;

    // Creates one directory with default security. False on failure.
    virtual bool createDirectory(const std::u16string& path) = 0;

    // Opens a file in binary mode ("rb" or "wb") with reading, writing and deleting by other
    // processes allowed while it is open. nullptr on failure; the caller closes it with fclose.
    virtual std::FILE* openShared(const std::u16string& path, const char* mode) = 0;
};

}  // namespace thrymax
