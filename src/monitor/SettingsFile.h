#pragma once
// "Config\Config.data" beside the monitor: the settings the monitor starts from and keeps up to
// date with the changes it makes itself.
#include <windows.h>

#include <string>

#include "settings/SettingsBlock.h"

namespace monitor {

class SettingsFile {
public:
    // `configFolder` ends in a backslash.
    explicit SettingsFile(std::wstring configFolder);

    enum class LoadResult {
        Trusted,    // the block comes from the file
        Missing,    // no file: factory defaults
        Untrusted,  // a file of another size or with a profile outside 0..4: factory defaults;
                    // the file was kept as "Config.data.bad"
    };
    // Fills `block` from the file when it is exactly one block with `currentProfile` 0..4, and
    // with the factory defaults otherwise.
    LoadResult load(thrymax::SettingsBlock& block);

    // One attempt to write the block: a new file in the same folder, then put in place of
    // "Config.data". False when either step failed (the tool may hold the file for a moment).
    bool save(const thrymax::SettingsBlock& block);

    const std::wstring& path() const { return path_; }

private:
    std::wstring folder_;
    std::wstring path_;
};

}  // namespace monitor
