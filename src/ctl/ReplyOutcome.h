#pragma once
// What the command line prints and how it ends, from the monitor's reply. Portable.
#include <cstdint>
#include <string>
#include <string_view>

#include "ctl/CommandLine.h"

namespace ctl {

// The exit codes, kept stable for scripts.
enum ExitCode : int {
    kExitDone = 0,
    kExitBadArguments = 2,
    kExitNoMonitor = 3,
    kExitRefused = 4,
    kExitNoAnswer = 5,
};

struct ReplyOutcome {
    int exitCode = kExitNoAnswer;
    std::string out;  // for standard output, UTF-8
    std::string err;  // for standard error, UTF-8

    // The reply's dwData and text, as the reply window received them.
    static ReplyOutcome of(Action action, std::uint64_t replyCode, std::string_view text);
    // A reason of the command line's own: refused input (4) or bad arguments (2), and the like.
    static ReplyOutcome failure(int exitCode, std::string_view reason);
};

}  // namespace ctl
