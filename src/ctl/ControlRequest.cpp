/*
 * Builds what goes to the monitor, a command number and a payload of bytes, either from a parsed
 * invocation or from the bytes of a backup file. Numbers are written as four little-endian bytes.
 * Text is written as UTF-16 code units, low byte first, with no length and no terminator, so it
 * runs to the end of the payload.
 */
#include "ctl/ControlRequest.h"

#include "tools/FileFromJson.h"

namespace ctl {

namespace {

using controllink::Command;

// Two's complement through the unsigned cast: 3 becomes 03 00 00 00, and -1 becomes FF FF FF FF.
void appendInt32(std::vector<unsigned char>& bytes, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

// The text's length is known only from the payload's size, so text must come last.
void appendUtf16(std::vector<unsigned char>& bytes, const std::u16string& text) {
    for (const char16_t c : text) {
        bytes.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
    }
}

}  // namespace

ControlRequest ControlRequest::forInvocation(const Invocation& invocation) {
    ControlRequest request;
    switch (invocation.action) {
        case Action::Profile:
            request.command = Command::Profile;
            appendInt32(request.payload, invocation.number);
            break;
        case Action::DpiStage:
            request.command = Command::DpiStage;
            appendInt32(request.payload, invocation.number);
            break;
        case Action::Pause:
            request.command = Command::Pause;
            break;
        case Action::Resume:
            request.command = Command::Resume;
            break;
        case Action::Exit:
            request.command = Command::Exit;
            break;
        case Action::Link:
            request.command = Command::Link;
            // The profile comes first, so the program's text starts at byte 4.
            appendInt32(request.payload, invocation.number);
            appendUtf16(request.payload, invocation.target);
            break;
        case Action::Unlink:
            request.command = Command::Unlink;
            appendUtf16(request.payload, invocation.target);
            break;
        // wmain handles Help and Load before reaching this switch; these cases just leave a valid
        // command in place.
        case Action::Help:
        case Action::Status:
        case Action::Load:
            request.command = Command::Status;
            break;
    }
    return request;
}

ControlRequest::Backup ControlRequest::fromBackup(std::string_view bytes) {
    Backup backup;
    const thrymax::FileFromJson::Result file = thrymax::FileFromJson::read(bytes);
    if (!file.ok) {
        backup.problem = file.problem;
        return backup;
    }
    // Only a settings block of exactly kBlockSize bytes is accepted. Any other kind or size the
    // reader returns is refused.
    if (file.kind != thrymax::Inspector::FileKind::settingsBlock ||
        file.bytes.size() != controllink::kBlockSize) {
        backup.problem = "the file is not a settings backup (Config.data)";
        return backup;
    }
    backup.ok = true;
    backup.request.command = Command::Load;
    // The payload is the block's raw bytes, as the reader produced them.
    backup.request.payload.assign(file.bytes.begin(), file.bytes.end());
    return backup;
}

}  // namespace ctl
