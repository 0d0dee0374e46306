/*
 * Turns one command from the control link, a command number in the low byte of a tagged code plus
 * a byte payload, into a Reply that is Done with optional text or Refused with a reason. handle()
 * checks the tag, the number's range and the payload size, then dispatches to target_ or to
 * selectStage, load, link and status. Numbers on the wire are 1-based and little-endian; target_
 * receives 0-based indexes. status() answers with a JSON object built by statusJson.
 */
#include "monitor/CommandServer.h"

#include <cstring>
#include <memory>

#include "settings/Utf16Text.h"

namespace monitor {

namespace {

using controllink::Command;
using controllink::Result;

CommandServer::Reply done(std::string text = {}) { return {Result::Done, std::move(text)}; }
CommandServer::Reply refused(std::string reason) { return {Result::Refused, std::move(reason)}; }

// Little-endian regardless of the host: bytes 01 00 00 00 give 1, and FF FF FF FF gives -1 after
// the cast to signed.
std::int32_t readInt32(const unsigned char* data) {
    const std::uint32_t value =
        static_cast<std::uint32_t>(data[0]) | static_cast<std::uint32_t>(data[1]) << 8 |
        static_cast<std::uint32_t>(data[2]) << 16 | static_cast<std::uint32_t>(data[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// A JSON string: quotes, backslashes and control characters escaped; the text is UTF-8 already.
void appendJsonString(std::string& out, const std::string& text) {
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

void appendField(std::string& out, const char* name) {
    // out starts as "{", so a size above 1 means a field is already written and a comma must come
    // first.
    if (out.size() > 1) out += ',';
    out += '"';
    out += name;
    out += "\":";
}

}  // namespace

CommandServer::Reply CommandServer::handle(std::uint64_t code, const unsigned char* data,
                                           std::size_t size) {
    // The bits above the low byte must equal the tag exactly, and the low byte is the command
    // number: kCommandTag | 3 yields number 3.
    if ((code & ~static_cast<std::uint64_t>(0xFF)) != controllink::kCommandTag) {
        return refused("not a command of Thrymax 2");
    }
    // A null pointer is accepted only with an empty payload.
    if (size > 0 && data == nullptr) return refused("the command's data is missing");
    const auto number = static_cast<std::uint8_t>(code & 0xFF);
    if (number < controllink::kFirstCommand || number > controllink::kLastCommand) {
        return refused("unknown command " + std::to_string(number));
    }
    const auto command = static_cast<Command>(number);
    // The first switch only checks payload sizes, so the cases here can read their number without
    // further checks.
    switch (command) {
        case Command::Profile:
        case Command::DpiStage:
            if (size != controllink::kNumberSize) return refused("the command's data is malformed");
            break;
        case Command::Pause:
        case Command::Resume:
        case Command::Exit:
        case Command::Status:
            if (size != 0) return refused("the command's data is malformed");
            break;
        case Command::Load:
        case Command::Link:
        case Command::Unlink:
            break;  // checked by their own steps
    }
    switch (command) {
        case Command::Profile: {
            const std::int32_t profile = readInt32(data);
            if (profile < 1 || profile > thrymax::kProfileCount) {
                return refused("there is no profile " + std::to_string(profile) + " (1..5)");
            }
            target_.chooseProfile(profile - 1);
            return done();
        }
        case Command::DpiStage:
            return selectStage(readInt32(data));
        case Command::Pause:
            target_.pauseInput(true);
            return done();
        case Command::Resume:
            target_.pauseInput(false);
            return done();
        case Command::Exit:
            target_.endMonitor();
            return done();
        case Command::Status:
            return status();
        case Command::Load:
            return load(data, size);
        case Command::Link:
        case Command::Unlink:
            return link(command, data, size);
    }
    // Reached only for a number inside the command range that no case names.
    return refused("unknown command");
}

CommandServer::Reply CommandServer::selectStage(std::int32_t number) {
    if (number < 1 || number > thrymax::kDpiStages) {
        return refused("there is no DPI stage " + std::to_string(number) + " (1..8)");
    }
    const thrymax::SettingsBlock& block = target_.heldBlock();
    const thrymax::ProfileRecord* profile = thrymax::activeProfile(block);
    if (profile == nullptr) return refused("no profile is active");
    // A stage is chosen only when it is enabled in the active profile: stage 3 checks
    // dpiEnabled[2].
    if (profile->dpiEnabled[number - 1] == 0) {
        return refused("DPI stage " + std::to_string(number) + " is not enabled in profile " +
                       std::to_string(block.currentProfile + 1));
    }
    target_.chooseDpiStage(number - 1);
    return done();
}

CommandServer::Reply CommandServer::load(const unsigned char* data, std::size_t size) {
    if (size != controllink::kBlockSize) {
        return refused("the settings block is " + std::to_string(size) + " bytes long, not " +
                       std::to_string(controllink::kBlockSize));
    }
    // The payload is copied into a fresh heap block rather than read in place, so it needs no
    // alignment; currentProfile is checked on the copy before target_ sees it.
    auto block = std::make_unique<thrymax::SettingsBlock>();
    std::memcpy(block.get(), data, sizeof *block);
    if (!thrymax::isProfileIndex(block->currentProfile)) {
        return refused("currentProfile " + std::to_string(block->currentProfile) +
                       " is not a profile (0..4)");
    }
    target_.loadBlock(*block);
    return done();
}

CommandServer::Reply CommandServer::link(controllink::Command command, const unsigned char* data,
                                         std::size_t size) {
    std::int32_t profile = 0;
    // Link carries a profile number in its first kNumberSize bytes before the path; Unlink carries
    // the path only.
    if (command == Command::Link) {
        if (size < controllink::kNumberSize) return refused("the command's data is malformed");
        profile = readInt32(data);
        data += controllink::kNumberSize;
        size -= controllink::kNumberSize;
        if (profile < 1 || profile > thrymax::kProfileCount) {
            return refused("there is no profile " + std::to_string(profile) + " (1..5)");
        }
    }
    // The path is UTF-16 little-endian with no terminator: an even, non-zero byte count of at most
    // kMaxPathChars characters, with no embedded zero.
    if (size == 0 || size % 2 != 0 || size / 2 > controllink::kMaxPathChars) {
        return refused("the program's path is malformed");
    }
    std::u16string program(size / 2, u'\0');
    for (std::size_t i = 0; i < program.size(); ++i) {
        program[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
        if (program[i] == u'\0') return refused("the program's path is malformed");
    }
    // An empty reason from target_ means success; any other text becomes the refusal.
    const std::string reason = command == Command::Link ? target_.linkProgram(program, profile - 1)
                                                        : target_.unlinkProgram(program);
    return reason.empty() ? done() : refused(reason);
}

CommandServer::Reply CommandServer::status() const {
    return done(statusJson(target_.heldBlock(), target_.inputPaused(), target_.programLinks()));
}

std::string CommandServer::statusJson(const thrymax::SettingsBlock& block, bool paused,
                                      const LinkState& links) {
    std::string out = "{";
    const thrymax::ProfileRecord* profile = thrymax::activeProfile(block);
    appendField(out, "profile");
    out += profile != nullptr ? std::to_string(block.currentProfile + 1) : "null";
    // Without an active profile, or with a stage outside 0..kDpiStages-1, both dpiStage and dpi
    // are written as null.
    const std::int32_t stage = profile != nullptr ? profile->currentDpiStage : -1;
    const bool stageKnown = stage >= 0 && stage < thrymax::kDpiStages;
    appendField(out, "dpiStage");
    out += stageKnown ? std::to_string(stage + 1) : "null";
    appendField(out, "dpi");
    if (stageKnown && profile->dpiValues[stage] > 0) {
        // The stored value is multiplied by 100 in 64 bits, so a stored 8 is reported as 800 and
        // large values cannot overflow 32 bits.
        out += std::to_string(static_cast<std::int64_t>(profile->dpiValues[stage]) * 100);
    } else {
        out += "null";
    }
    appendField(out, "paused");
    out += paused ? "true" : "false";
    appendField(out, "linksEnabled");
    out += links.enabled ? "true" : "false";
    appendField(out, "foregroundProgram");
    if (links.foreground.empty()) {
        out += "null";
    } else {
        appendJsonString(out, thrymax::toUtf8(links.foreground));
    }
    appendField(out, "profileFromLink");
    out += links.profileFromLink ? "true" : "false";
    appendField(out, "links");
    out += '[';
    bool first = true;
    for (const ProgramLink& link : links.links) {
        if (!first) out += ',';
        first = false;
        out += "{\"program\":";
        appendJsonString(out, thrymax::toUtf8(link.program));
        out += ",\"profile\":" + std::to_string(link.profile + 1) + "}";
    }
    out += "]}";
    return out;
}

}  // namespace monitor
