#pragma once
// The command line's link to the running monitor (Thrymax2Ctl.exe -> Thrymax2Monitor.exe), as
// both sides speak it. Portable: no window header is needed to include it.
//
// A command is one WM_COPYDATA sent to the monitor's window (found by its exact title,
// product::kMonitorWindowTitle) with a bounded SendMessageTimeout:
//   wParam  the caller's reply window, a window of class kReplyWindowClass;
//   dwData  kCommandTag | the command's number;
//   data    the command's payload (below), nothing else.
// Before its handler returns, the monitor sends exactly one WM_COPYDATA back to the reply window
// (wParam: the monitor's window; dwData: kReplyTag | the result; data: UTF-8 text, no terminator)
// and then returns kAnswered. A message that is not exactly as described is refused: a payload of
// another size, a number out of range, a reply window of another class are never acted on.
#include <cstddef>
#include <cstdint>

#include "settings/SettingsBlock.h"

namespace controllink {

constexpr std::uint32_t kCommandTag = 0x54324300;  // "T2C" and the command in the low byte
constexpr std::uint32_t kReplyTag = 0x54325200;    // "T2R" and the result in the low byte
constexpr std::uint32_t kTagMask = 0xFFFFFF00;

enum class Command : std::uint8_t {
    Profile = 1,   // int32: the profile 1..5; switch as a profile button does
    DpiStage = 2,  // int32: the stage 1..8, an enabled one of the active profile; as a DPI button
    Pause = 3,     // nothing
    Resume = 4,    // nothing
    Exit = 5,      // nothing; the monitor answers, releases everything and ends
    Status = 6,    // nothing; the reply text is the status, one JSON object
    Load = 7,      // the settings block, exactly kBlockSize bytes
    Link = 8,      // int32: the profile 1..5, then the program's full path in UTF-16LE
    Unlink = 9,    // the program's full path in UTF-16LE
};
constexpr std::uint8_t kFirstCommand = 1;
constexpr std::uint8_t kLastCommand = 9;

enum class Result : std::uint8_t {
    Done = 0,     // the reply text is the status for Status, empty otherwise
    Refused = 1,  // nothing was changed; the reply text says why, in one line
};

// Sizes of the payloads.
constexpr std::size_t kNumberSize = 4;  // int32, little-endian
constexpr std::size_t kBlockSize = thrymax::kSettingsBlockSize;
// A program's path: 1..kMaxPathChars UTF-16 units, no NUL.
constexpr std::size_t kMaxPathChars = 32767;
// The longest reply text the command line takes.
constexpr std::size_t kMaxReplyBytes = 1 << 20;

// What the monitor's WM_COPYDATA handler returns once it has sent the reply.
constexpr std::intptr_t kAnswered = 0x54325241;

// The class of the reply window (UTF-16, NUL-terminated): the monitor answers no other window.
constexpr char16_t kReplyWindowClass[] = u"Thrymax2CtlReply";

// How long the command line waits for the monitor's answer, and the monitor for the reply window
// to take its reply.
constexpr unsigned kCommandTimeoutMs = 10000;
constexpr unsigned kReplyTimeoutMs = 2000;

}  // namespace controllink
