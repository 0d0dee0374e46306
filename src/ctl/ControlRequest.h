#pragma once
// One command as it goes to the monitor (settings/ControlProtocol.h): its number and its payload.
// Portable.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ctl/CommandLine.h"
#include "settings/ControlProtocol.h"

namespace ctl {

class ControlRequest {
public:
    controllink::Command command = controllink::Command::Status;
    std::vector<unsigned char> payload;

    // The dwData of the message.
    std::uint32_t code() const {
        return controllink::kCommandTag | static_cast<std::uint8_t>(command);
    }

    // Every command but --help and --load. For --link and --unlink the program is given as its
    // full path (the command line makes a relative one full first).
    static ControlRequest forInvocation(const Invocation& invocation);

    // --load: the bytes of a settings backup (JSON as thrymax-inspect prints it; UTF-8, or
    // UTF-16 with its byte order mark as some shells write it), read with the inspector's own
    // reader. Not ok when it does not describe a whole settings block; `problem` names the first
    // thing wrong.
    struct Backup;
    static Backup fromBackup(std::string_view bytes);
};

struct ControlRequest::Backup {
    bool ok = false;
    ControlRequest request;
    std::string problem;
};

}  // namespace ctl
