/*
 * Turns the monitor's reply, a tag in the upper bits and a Result in the low byte, into an exit
 * code and text for standard output or error. failure prefixes every reason with the program's
 * name and ends it with a newline.
 */
#include "ctl/ReplyOutcome.h"

#include "settings/ControlProtocol.h"

namespace ctl {

namespace {

// One line of text from another process: control characters become spaces.
std::string oneLine(std::string_view text) {
    // Only control bytes change, for example "a\nb" becomes "a b". Bytes at 0x80 and above are
    // kept, so UTF-8 characters stay whole.
    std::string line(text);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    }
    return line;
}

}  // namespace

ReplyOutcome ReplyOutcome::failure(int exitCode, std::string_view reason) {
    ReplyOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.err = "Thrymax2Ctl: " + oneLine(reason) + "\n";
    return outcome;
}

ReplyOutcome ReplyOutcome::of(Action action, std::uint64_t replyCode, std::string_view text) {
    // Every bit above the low byte must equal kReplyTag exactly.
    if ((replyCode & ~static_cast<std::uint64_t>(0xFF)) != controllink::kReplyTag) {
        return failure(kExitNoAnswer, "the monitor's answer was not understood");
    }
    switch (static_cast<controllink::Result>(replyCode & 0xFF)) {
        case controllink::Result::Done: {
            ReplyOutcome outcome;
            outcome.exitCode = kExitDone;
            if (action == Action::Status) {
                // Only the outer braces are checked, not the JSON inside them.
                if (text.empty() || text.front() != '{' || text.back() != '}') {
                    return failure(kExitNoAnswer, "the monitor's status was not understood");
                }
                outcome.out = oneLine(text) + "\n";
            }
            return outcome;
        }
        case controllink::Result::Refused:
            // The monitor's own reason is shown on one line through failure.
            return failure(kExitRefused, text.empty() ? "the monitor refused the command" : text);
    }
    // Reached for a low byte that is neither Done nor Refused.
    return failure(kExitNoAnswer, "the monitor's answer was not understood");
}

}  // namespace ctl
