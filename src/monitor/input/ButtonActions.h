#pragma once
// What each mouse button that Windows reports does under the active profile, without windows:
// which records keep their own function (their events pass untouched), the left-click safety
// rule, and every other function code turned into abstract input steps. Every field of the
// profile is checked where it is used: a hostile record may disable its button, nothing more.

#include <cstdint>
#include <vector>

#include "monitor/input/InputStep.h"
#include "settings/KeyboardLayout.h"
#include "settings/ProfileRecord.h"

namespace monitor {

// Fire key: one left click every kFireClickDownMs + kFireClickUpMs while the button is held
// (20 clicks a second). Burst fire: three such clicks.
constexpr int kFireClickDownMs = 10;
constexpr int kFireClickUpMs = 40;
constexpr int kBurstClicks = 3;

// A macro or fire pass that contains no pause at all waits this long before the next pass, so a
// repeating macro without delays cannot flood the system with input.
constexpr int kMinimumPassMs = 10;

// Macro play modes (`macroPlayMode`); any other stored value plays as kPlayCount.
constexpr std::int32_t kPlayCount = 0;      // `macroParam` times, at least once
constexpr std::int32_t kPlayWhileHeld = 1;  // repeats while the button is held
constexpr std::int32_t kPlayToggle = 2;     // one press starts it, the next stops it
constexpr std::int32_t kMaximumMacroPasses = 255;
constexpr int kMaximumMacroEvents = 40;

enum class ActionKind {
    Native,      // the button's own function: its events pass untouched
    Nothing,     // disabled, a code that needs the device, or an unusable record
    Hold,        // `steps` on press, `releaseSteps` on release (a click on another button)
    Once,        // `steps` played once on press
    Repeat,      // `steps` repeated while the button is held (fire key)
    Macro,       // `steps` played in `playMode`, `passes` times in kPlayCount
    StopMacros,  // stops every macro
    Request,     // `request` handed to the monitor on press
    Sniper,      // the lowest enabled DPI stage while the button is held
};

struct ButtonAction {
    ActionKind kind = ActionKind::Nothing;
    std::vector<InputStep> steps;
    std::vector<InputStep> releaseSteps;
    EngineRequest request = EngineRequest::None;
    std::int32_t playMode = kPlayCount;
    int passes = 1;
};

// The records of the buttons Windows reports, in the order the engine keeps them.
constexpr int kReportedButtonCount = 7;
extern const int kReportedButtonRecords[kReportedButtonCount];

// The function code record `record` acts on: its stored code, except that record 0 acts as a
// left click (code 1) when none of records 0..4 carries code 1. 0 for a record outside 0..19.
std::uint8_t effectiveFunctionCode(const thrymax::ProfileRecord& profile, int record);

// True when `code` is the record's own function: left click on the left button, right click on
// the right button, middle, back and forward on theirs, scroll up and down on the wheel.
bool isNativeFunction(int record, std::uint8_t code);

// The action of record `record` under `profile`; typing keys of key combinations and macros are
// turned into the virtual keys `layout` has at their stored positions.
ButtonAction buttonAction(const thrymax::ProfileRecord& profile, int record,
                          const thrymax::KeyboardLayout& layout);

// A key combination: modifiers down in the order Ctrl, Shift, Alt, Win, the key down and up, the
// modifiers up in reverse order. Empty when the usage names no keyboard key. Bits 4..7 of
// `modifiers` are ignored.
std::vector<InputStep> keyCombinationSteps(std::uint8_t modifiers, std::uint8_t usage,
                                           const thrymax::KeyboardLayout& layout);

// A macro's events from the button's own copy, each followed by its pause. Empty (the button
// does nothing) when `macroEventCount` is outside 1..40; an event with an unknown action or a
// usage that names no key or mouse button is skipped, its pause kept.
std::vector<InputStep> macroSteps(const thrymax::ButtonRecord& button,
                                  const thrymax::KeyboardLayout& layout);

// True when the two profiles' 20 button records are the same bytes.
bool sameButtonRecords(const thrymax::ProfileRecord& a, const thrymax::ProfileRecord& b);

}  // namespace monitor
