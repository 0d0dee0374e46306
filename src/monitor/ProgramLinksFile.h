#pragma once
// "Config\programs.json" beside the monitor: the program links. Read once at start; written after
// every change of a link or of the switch (a new file created in the same folder, then put in
// place). A file that was refused is left as it is until the user changes a link; it is then kept
// as "programs.json.bad" before the new file replaces it.
#include <windows.h>

#include <string>

#include "monitor/core/ProgramLinks.h"

namespace monitor {

class ProgramLinksFile {
public:
    // `configFolder` ends in a backslash.
    explicit ProgramLinksFile(std::wstring configFolder);

    enum class LoadResult {
        Read,     // the links come from the file
        Missing,  // no file: no links
        Refused,  // the file is not one the monitor reads: no links, `reason` says why
    };
    LoadResult load(ProgramLinks& links, std::string& reason);

    // Writes `links`; false when the file could not be written (the links stay in effect).
    bool save(const ProgramLinks& links);

    const std::wstring& path() const { return path_; }

private:
    std::wstring folder_;
    std::wstring path_;
    bool refused_ = false;  // the file on disk was refused and is not kept yet
};

}  // namespace monitor
