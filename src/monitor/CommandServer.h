#pragma once
// The monitor's end of the command line (settings/ControlProtocol.h): takes one command as it
// arrived from another process, checks everything about it (the command number, the payload's
// size, every number, the block), acts through the monitor, and says what to answer. Portable:
// the window message around it is CommandServerWindows' business.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/ControlProtocol.h"
#include "settings/SettingsBlock.h"

namespace monitor {

class CommandServer {
public:
    // A link of a program to a profile, as the status lists it.
    struct ProgramLink {
        std::u16string program;  // the executable's full path
        int profile = 0;         // 0..4
    };
    // What the status tells about the program links.
    struct LinkState {
        bool enabled = true;           // links switch profiles (the tray item)
        std::u16string foreground;     // the program in front; empty when not known
        bool profileFromLink = false;  // the active profile was chosen by a link
        std::vector<ProgramLink> links;
    };

    // What the monitor does for a command. Every value handed over has been checked.
    class Target {
    public:
        virtual ~Target() = default;
        virtual const thrymax::SettingsBlock& heldBlock() const = 0;
        virtual bool inputPaused() const = 0;
        virtual LinkState programLinks() const = 0;
        // As a profile button does (index 0..4; the active one too: nothing changes then).
        virtual void chooseProfile(int index) = 0;
        // As a DPI button does; `stage` 0..7 is an enabled stage of the active profile.
        virtual void chooseDpiStage(int stage) = 0;
        virtual void pauseInput(bool paused) = 0;
        // Releases everything and ends, after the answer went out.
        virtual void endMonitor() = 0;
        // The block becomes the monitor's: `currentProfile` is 0..4.
        virtual void loadBlock(const thrymax::SettingsBlock& block) = 0;
        // Empty when done; otherwise why not, in one line.
        virtual std::string linkProgram(const std::u16string& program, int profile) = 0;
        virtual std::string unlinkProgram(const std::u16string& program) = 0;
    };

    struct Reply {
        controllink::Result result = controllink::Result::Refused;
        std::string text;  // UTF-8
    };

    explicit CommandServer(Target& target) : target_(target) {}

    // `code` is the message's dwData; `data` and `size` its payload (data may be null when size
    // is 0). Never trusts either.
    Reply handle(std::uint64_t code, const unsigned char* data, std::size_t size);

    // The status: one JSON object (see the README's "Command line").
    static std::string statusJson(const thrymax::SettingsBlock& block, bool paused,
                                  const LinkState& links);

private:
    Reply status() const;
    Reply selectStage(std::int32_t number);
    Reply load(const unsigned char* data, std::size_t size);
    Reply link(controllink::Command command, const unsigned char* data, std::size_t size);

    Target& target_;
};

}  // namespace monitor
