#pragma once
// The links from programs to profiles that the monitor keeps in "Config\programs.json":
//
//   {"version": 1, "switchByProgram": true,
//    "links": [{"program": "C:\\Games\\Game.exe", "profile": 3}, ...]}
//
// `program` is the executable's full path (compared without regard to letter case), `profile`
// 1..5 as the tool numbers them; `switchByProgram` (optional, true when missing) is the tray's
// "Switch profiles by program". A file that is not exactly this is refused as a whole with one
// reason. Portable: paths are UTF-16 text, the file is UTF-8.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace monitor {

struct ProgramLink {
    std::u16string program;  // absolute path of the executable
    int profile = 1;         // 1..5
};

class ProgramLinks {
public:
    static constexpr int kVersion = 1;
    // A larger file is refused unread: links are a few lines per program.
    static constexpr std::size_t kMaxFileSize = 1 << 20;

    struct ReadResult {
        bool ok = false;
        std::string reason;  // one line, when refused
    };
    // Replaces the links with those of `text`; when refused, nothing changes.
    ReadResult read(std::string_view text);
    // The file's text (UTF-8, ends with a line feed).
    std::string write() const;

    // The link of `program`, or nullptr.
    const ProgramLink* find(std::u16string_view program) const;
    // Links `program` to `profile` (1..5), replacing its link; false (nothing changed) when the
    // path is not absolute or the profile is outside 1..5.
    bool set(std::u16string_view program, int profile);
    // False when `program` had no link.
    bool forget(std::u16string_view program);

    const std::vector<ProgramLink>& links() const { return links_; }
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // A full path: a drive letter, a colon and a separator ("C:\..."), or a network path
    // ("\\server\share\..."), with no "." or ".." part.
    static bool absolutePath(std::u16string_view path);
    // The same program: the same path without regard to letter case, '/' taken as '\'.
    static bool samePath(std::u16string_view a, std::u16string_view b);
    // The file name after the last separator ("Game.exe").
    static std::u16string_view programName(std::u16string_view path);

private:
    std::vector<ProgramLink> links_;
    bool enabled_ = true;
};

}  // namespace monitor
