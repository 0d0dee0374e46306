/*
 * Reads and writes "Config.data" as one raw copy of the settings block, and falls back to factory
 * defaults when the file is absent or fails the size and profile check. A failed check, or an open
 * failure other than a missing file or folder, leaves a ".bad" copy beside it.
 */
#include "monitor/SettingsFile.h"

#include <cstring>
#include <memory>
#include <vector>

#include "framework/KernelHandle.h"
#include "monitor/ReplaceFile.h"
#include "monitor/core/BlockOperations.h"
#include "settings/Defaults.h"

namespace monitor {

SettingsFile::SettingsFile(std::wstring configFolder)
    : folder_(std::move(configFolder)), path_(folder_ + L"Config.data") {}

SettingsFile::LoadResult SettingsFile::load(thrymax::SettingsBlock& block) {
    // Zeroing before the defaults gives every byte the defaults do not set, padding included, a
    // known value.
    std::memset(&block, 0, sizeof block);
    thrymax::fillDefaults(block);
    KernelHandle file(::CreateFileW(path_.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return LoadResult::Missing;
        }
        ::CopyFileW(path_.c_str(), (path_ + L".bad").c_str(), FALSE);
        return LoadResult::Untrusted;
    }
    LARGE_INTEGER size{};
    std::vector<unsigned char> bytes;
    // Any other size leaves `bytes` empty, which trustedSettingsImage rejects; a short or failed
    // read clears it to the same end.
    if (::GetFileSizeEx(file.get(), &size) && size.QuadPart == sizeof block) {
        bytes.resize(sizeof block);
        DWORD read = 0;
        if (!::ReadFile(file.get(), bytes.data(), sizeof block, &read, nullptr) ||
            read != sizeof block) {
            bytes.clear();
        }
    }
    // The read handle is closed before the file is copied to ".bad".
    file.reset();
    if (!trustedSettingsImage(bytes.data(), bytes.size())) {
        ::CopyFileW(path_.c_str(), (path_ + L".bad").c_str(), FALSE);
        return LoadResult::Untrusted;
    }
    std::memcpy(&block, bytes.data(), sizeof block);
    return LoadResult::Trusted;
}

bool SettingsFile::save(const thrymax::SettingsBlock& block) {
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    return replaceFileWith(path_, &block, sizeof block);
}

}  // namespace monitor
