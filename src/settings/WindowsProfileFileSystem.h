#pragma once
// The profile-file operations on Win32 files. Paths of any length are handled whole.
#include "settings/ProfileFiles.h"

namespace thrymax {

class WindowsProfileFileSystem : public ProfileFileSystem {
public:
    bool canRead(const std::wstring& path) override;
    bool sameFile(const std::wstring& a, const std::wstring& b) override;
    bool removeFile(const std::wstring& path) override;
    bool copyFile(const std::wstring& from, const std::wstring& to) override;
    bool markHidden(const std::wstring& path) override;
};

}  // namespace thrymax
