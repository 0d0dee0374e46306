#pragma once
// The command line of Thrymax2Ctl.exe: exactly one command with its operands. Profiles and DPI
// stages are numbered from 1, as the tool shows them. Portable.
#include <string>
#include <vector>

namespace ctl {

enum class Action { Help, Profile, DpiStage, Pause, Resume, Exit, Status, Load, Link, Unlink };

struct Invocation {
    Action action = Action::Help;
    int number = 0;         // --profile, --dpi-stage, --link: the profile or stage as given
    std::u16string target;  // --load: the file; --link, --unlink: the program
};

class CommandLine {
public:
    struct Result {
        bool ok = false;
        Invocation invocation;
        std::string problem;  // when not ok: one line naming what is wrong
    };

    // `arguments` without the program's own name.
    static Result parse(const std::vector<std::u16string>& arguments);

    // The text of --help.
    static const char kUsage[];
};

}  // namespace ctl
