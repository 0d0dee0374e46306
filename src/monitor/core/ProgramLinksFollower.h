#pragma once
// Which profile the program in front gets. A program with a link gets its linked profile; any
// other program gets the user's own profile back: the one last chosen by anything but a link (a
// profile button on the mouse, the tray, the command line, or an apply from the tool that made
// another profile active than the link had set). Windows that never switch (the tool and its
// dialogs, the monitor's own windows, the desktop and the taskbar) keep the profile as it is, and
// while the tool runs links switch nothing: a switch would make it reload and drop the user's
// unapplied edits. Portable: the platform tells what is in front.
#include <string>

#include "monitor/core/ProgramLinks.h"

namespace monitor {

// Who chose a profile.
enum class ProfileSource {
    Button,       // a profile button on the mouse
    Tray,         // the tray menu
    CommandLine,  // Thrymax2Ctl.exe
    Apply,        // an apply from the tool
    Link,         // the link of the program in front
    LinkEnded,    // back to the user's own profile: the program in front has no link
};

// What is in front, as the platform sees it.
struct Foreground {
    enum class Kind {
        None,           // nothing yet, or a window whose program could not be read
        NeverSwitches,  // the tool, the monitor, the desktop, the taskbar
        Program,        // any other program, `program` its full path
    };
    Kind kind = Kind::None;
    std::u16string program;
};

class ProgramLinksFollower {
public:
    // The profile (0..4) the block holds at start is the user's own.
    explicit ProgramLinksFollower(int ownProfile = 0);

    // A switch to `profile` (0..4) that happened (also one to the profile already active).
    void chosen(int profile, ProfileSource source);
    // An apply from the tool made `profile` the active one; it becomes the user's own unless it
    // is the one a link had set.
    void applied(int profile);

    struct Choice {
        int profile = -1;                            // 0..4 to switch to, -1 to keep what is active
        ProfileSource source = ProfileSource::Link;  // Link or LinkEnded
    };
    // For `front` with `links`, while `toolRuns` or not: a linked program's profile; for a
    // program without a link, the user's own profile when a link had chosen the active one.
    Choice choose(const Foreground& front, const ProgramLinks& links, bool toolRuns) const;

    int ownProfile() const { return own_; }
    // True while the active profile is the one a link set.
    bool chosenByLink() const { return byLink_; }

private:
    int own_;
    bool byLink_ = false;
    int linkProfile_ = -1;
};

}  // namespace monitor
