/*
 * Turns a profile's button records into ButtonAction values for the player to play.
 * effectiveFunctionCode applies the left-click rule, and isNativeFunction picks the records whose
 * own events pass through. buttonAction maps every other code to abstract steps, using small
 * builders (holdButton, once, request) and the key-combination and macro translators. Typing keys
 * become virtual keys only through the given layout. A record out of range, or one whose steps
 * come out empty, gives an action of kind Nothing.
 */
#include "monitor/input/ButtonActions.h"

#include <cstring>

#include "settings/KeyCodeTable.h"
#include "settings/MacroEvent.h"

namespace monitor {

using thrymax::ButtonRecord;
using thrymax::KeyboardLayout;
using thrymax::ProfileRecord;

// Index i is the reported-button index the hook uses (0 left through 4 forward, 5 wheel up, 6
// wheel down), so this order must match the hook's switch and its passMask bits.
const int kReportedButtonRecords[kReportedButtonCount] = {
    kRecordLeft,    kRecordRight,   kRecordMiddle,   kRecordBack,
    kRecordForward, kRecordWheelUp, kRecordWheelDown};

namespace {

// Virtual keys (the platform's numbers; this file has no windows.h).
constexpr int kVkTab = 0x09;
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkAlt = 0x12;
// The Win modifier and the show-desktop shortcut both press the left Windows key.
constexpr int kVkLeftWin = 0x5B;
constexpr int kVkF4 = 0x73;

// Function codes as the function menu names them.
enum Code : std::uint8_t {
    // Values missing from this enum fall through buttonAction's switch to the media-key range, the
    // shortcut range, the lock code or Nothing.
    kLeftClick = 1,
    kRightClick = 2,
    kMiddleClick = 3,
    kDoubleClick = 4,
    kKeyCombination = 5,
    kDisabled = 6,
    kBack = 7,
    kForward = 8,
    kScrollUp = 9,
    kScrollDown = 10,
    kScrollLeft = 11,
    kScrollRight = 12,
    kDpiCycle = 13,
    kDpiUp = 14,
    kDpiDown = 15,
    kMacro = 16,
    kStopMacro = 17,
    kProfileCycle = 18,
    kNextProfile = 19,
    kPreviousProfile = 20,
    kFireKey = 21,
    kBurstFire = 22,
    kTripleClick = 23,
    kSniper = 24,
    kSensitivityUp = 44,
    kSensitivityDown = 46,
    // Code 64 + i is kShortcuts[i], so the twelve entries cover codes 64..75.
    kShortcutFirst = 64,
    kLockComputer = 76,
};

// Multimedia and web keys, codes 25..42: the platform's virtual keys.
constexpr int kMediaKeyFirstCode = 25;
// Entry i serves code 25 + i, so the entries must stay in code order; kMediaKeyCount bounds the
// accepted range to 25..42.
constexpr int kMediaKeys[] = {
    0xB3,  // 25 play / pause
    0xB2,  // 26 stop
    0xB1,  // 27 previous track
    0xB0,  // 28 next track
    0xAF,  // 29 volume up
    0xAE,  // 30 volume down
    0xAD,  // 31 mute
    0xB5,  // 32 media player (launch media select)
    0xB7,  // 33 calculator (launch application 2)
    0xB6,  // 34 My Computer (launch application 1)
    0xAC,  // 35 browser home
    0xA6,  // 36 browser back
    0xA7,  // 37 browser forward
    0xA8,  // 38 browser refresh
    0xB4,  // 39 mail
    0xA9,  // 40 browser stop
    0xAA,  // 41 browser search
    0xAB,  // 42 favorites
};
constexpr int kMediaKeyCount = static_cast<int>(sizeof(kMediaKeys) / sizeof(kMediaKeys[0]));

// Shortcuts, codes 64..75: modifier virtual key and key (lock, 76, is the platform's call).
struct Shortcut {
    int modifier;
    int key;
};
// Code 73 (index 9) gives Alt with F4, and code 75 (index 11) gives the left Windows key with D.
constexpr Shortcut kShortcuts[] = {
    {kVkControl, 'X'}, {kVkControl, 'C'}, {kVkControl, 'V'}, {kVkControl, 'Z'},
    {kVkControl, 'Y'}, {kVkControl, 'A'}, {kVkControl, 'F'}, {kVkControl, 'S'},
    {kVkControl, 'P'}, {kVkAlt, kVkF4},   {kVkAlt, kVkTab},  {kVkLeftWin, 'D'},
};
constexpr int kShortcutCount = static_cast<int>(sizeof(kShortcuts) / sizeof(kShortcuts[0]));

InputStep step(InputStep::Kind kind, std::int32_t value) { return InputStep{kind, value}; }

// Down then up with no pause, so the tapped key is not left held by the action.
void addKeyPress(std::vector<InputStep>& steps, int virtualKey) {
    steps.push_back(step(InputStep::Kind::KeyDown, virtualKey));
    steps.push_back(step(InputStep::Kind::KeyUp, virtualKey));
}

void addClick(std::vector<InputStep>& steps, MouseButton button) {
    steps.push_back(step(InputStep::Kind::ButtonDown, static_cast<int>(button)));
    steps.push_back(step(InputStep::Kind::ButtonUp, static_cast<int>(button)));
}

// The down goes in steps and the matching up in releaseSteps, so the mapped button stays down as
// long as the physical one does.
ButtonAction holdButton(MouseButton button) {
    ButtonAction action;
    action.kind = ActionKind::Hold;
    action.steps.push_back(step(InputStep::Kind::ButtonDown, static_cast<int>(button)));
    action.releaseSteps.push_back(step(InputStep::Kind::ButtonUp, static_cast<int>(button)));
    return action;
}

// An empty step list becomes Nothing, so a combination whose key the layout cannot map makes the
// button inert instead of a Once with no steps.
ButtonAction once(std::vector<InputStep> steps) {
    ButtonAction action;
    action.kind = steps.empty() ? ActionKind::Nothing : ActionKind::Once;
    action.steps = std::move(steps);
    return action;
}

ButtonAction request(EngineRequest what) {
    ButtonAction action;
    action.kind = ActionKind::Request;
    action.request = what;
    return action;
}

// The virtual key of a keyboard usage; 0 for none (mouse pseudo-keys are not keyboard keys).
int keyboardVirtualKey(std::int32_t usage, const KeyboardLayout& layout) {
    // Usages from kMouseLeftButton upward are mouse pseudo-keys, and zero or negative usages name
    // no key.
    if (usage <= 0 || usage >= thrymax::kMouseLeftButton) return 0;
    std::int32_t virtualKey = 0;
    if (!thrymax::virtualKeyFromUsage(usage, virtualKey, layout)) return 0;
    // Only values in 1..255 are kept, the range that the player's 256-entry key arrays can index.
    return virtualKey > 0 && virtualKey < 256 ? virtualKey : 0;
}

// Any other usage returns false and leaves `button` unchanged.
bool mouseButtonOfUsage(std::int32_t usage, MouseButton& button) {
    switch (usage) {
        case thrymax::kMouseLeftButton:
            button = MouseButton::Left;
            return true;
        case thrymax::kMouseRightButton:
            button = MouseButton::Right;
            return true;
        case thrymax::kMouseWheelButton:
            button = MouseButton::Middle;
            return true;
        case thrymax::kMouseSideButton1:
            button = MouseButton::Back;
            return true;
        case thrymax::kMouseSideButton2:
            button = MouseButton::Forward;
            return true;
        default:
            return false;
    }
}

}  // namespace

// Example: with the left record on code 2 and the right record on code 1, the loop finds code 1
// and the stored 2 stands. When none of records 0..4 carries code 1, record 0 acts as a left click
// whatever it stores.
std::uint8_t effectiveFunctionCode(const ProfileRecord& profile, int record) {
    if (record < 0 || record >= thrymax::kButtonsPerProfile) return 0;
    if (record == kRecordLeft) {
        bool leftClickSomewhere = false;
        for (int r = kRecordLeft; r <= kRecordForward; ++r) {
            if (profile.buttons[r].functionCode == kLeftClick) leftClickSomewhere = true;
        }
        if (!leftClickSomewhere) return kLeftClick;
    }
    return profile.buttons[record].functionCode;
}

// A true result makes buttonAction return Native, and SetProfile sets the button's passMask bit so
// the hook lets its events through.
bool isNativeFunction(int record, std::uint8_t code) {
    switch (record) {
        case kRecordLeft:
            return code == kLeftClick;
        case kRecordRight:
            return code == kRightClick;
        case kRecordMiddle:
            return code == kMiddleClick;
        case kRecordBack:
            return code == kBack;
        case kRecordForward:
            return code == kForward;
        case kRecordWheelUp:
            return code == kScrollUp;
        case kRecordWheelDown:
            return code == kScrollDown;
        default:
            return false;
    }
}

std::vector<InputStep> keyCombinationSteps(std::uint8_t modifiers, std::uint8_t usage,
                                           const KeyboardLayout& layout) {
    std::vector<InputStep> steps;
    const int key = keyboardVirtualKey(usage, layout);
    // A combination of modifiers alone, with no mappable key, sends nothing at all.
    if (key == 0) return steps;
    constexpr struct {
        std::uint8_t bit;
        int virtualKey;
    } kModifierKeys[] = {{thrymax::kModifierCtrl, kVkControl},
                         {thrymax::kModifierShift, kVkShift},
                         {thrymax::kModifierAlt, kVkAlt},
                         {thrymax::kModifierWin, kVkLeftWin}};
    // Example: Ctrl|Shift gives Ctrl down, Shift down, key down, key up, Shift up, Ctrl up.
    for (const auto& m : kModifierKeys) {
        if (modifiers & m.bit) steps.push_back(step(InputStep::Kind::KeyDown, m.virtualKey));
    }
    addKeyPress(steps, key);
    // The same table is walked backwards, from 3 (Win) to 0 (Ctrl), so the modifiers come up in
    // the reverse of their press order.
    for (int i = 3; i >= 0; --i) {
        if (modifiers & kModifierKeys[i].bit) {
            steps.push_back(step(InputStep::Kind::KeyUp, kModifierKeys[i].virtualKey));
        }
    }
    return steps;
}

std::vector<InputStep> macroSteps(const ButtonRecord& button, const KeyboardLayout& layout) {
    std::vector<InputStep> steps;
    const int count = button.macroEventCount;
    // A count outside 1..kMaximumMacroEvents yields an empty list, which buttonAction turns into a
    // button that does nothing.
    if (count < 1 || count > kMaximumMacroEvents) return steps;
    for (int i = 0; i < count; ++i) {
        thrymax::MacroEvent event;
        // Each event is copied out of the byte buffer at offset i * sizeof(event), so the buffer
        // needs no alignment for MacroEvent.
        std::memcpy(&event, button.macroEvents + i * sizeof(event), sizeof(event));
        const bool press = event.action == thrymax::kMacroActionPress;
        const bool release = event.action == thrymax::kMacroActionRelease;
        MouseButton mouse;
        if (press || release) {
            // Mouse usages are checked first, because keyboardVirtualKey rejects them.
            if (mouseButtonOfUsage(event.usage, mouse)) {
                steps.push_back(
                    step(press ? InputStep::Kind::ButtonDown : InputStep::Kind::ButtonUp,
                         static_cast<int>(mouse)));
            } else if (const int key = keyboardVirtualKey(event.usage, layout)) {
                steps.push_back(
                    step(press ? InputStep::Kind::KeyDown : InputStep::Kind::KeyUp, key));
            }
        }
        // Each positive pause becomes a Delay right after its event, even a skipped one; zero or
        // negative pauses add no step.
        if (event.delayMs > 0) steps.push_back(step(InputStep::Kind::Delay, event.delayMs));
    }
    // A macro whose every event was unusable does nothing, however long its pauses.
    for (const InputStep& s : steps) {
        // The function returns at the first real input step; the list is cleared only when it
        // holds nothing but Delays.
        if (s.kind != InputStep::Kind::Delay) return steps;
    }
    steps.clear();
    return steps;
}

ButtonAction buttonAction(const ProfileRecord& profile, int record, const KeyboardLayout& layout) {
    const std::uint8_t code = effectiveFunctionCode(profile, record);
    // effectiveFunctionCode already yields 0 for such a record, and this check returns Nothing
    // before profile.buttons is indexed.
    if (record < 0 || record >= thrymax::kButtonsPerProfile) return ButtonAction{};
    // Example: the right record on code 2 is Native, while the back record on code 1 falls to the
    // switch below as a held left button.
    if (isNativeFunction(record, code)) {
        ButtonAction action;
        action.kind = ActionKind::Native;
        return action;
    }
    const ButtonRecord& button = profile.buttons[record];
    std::vector<InputStep> steps;
    switch (code) {
        case kLeftClick:
            return holdButton(MouseButton::Left);
        case kRightClick:
            return holdButton(MouseButton::Right);
        case kMiddleClick:
            return holdButton(MouseButton::Middle);
        case kBack:
            return holdButton(MouseButton::Back);
        case kForward:
            return holdButton(MouseButton::Forward);
        case kDoubleClick:
        case kTripleClick:
            // Two full left clicks for a double click, three for a triple, with no pause between
            // them.
            for (int i = 0; i < (code == kDoubleClick ? 2 : 3); ++i)
                addClick(steps, MouseButton::Left);
            return once(std::move(steps));
        case kKeyCombination:
            return once(keyCombinationSteps(button.modifiers, button.keyCode, layout));
        case kScrollUp:
            // A positive vertical wheel value scrolls up and a positive horizontal one scrolls
            // right, so scrolling left sends -1.
            return once({step(InputStep::Kind::Wheel, 1)});
        case kScrollDown:
            return once({step(InputStep::Kind::Wheel, -1)});
        case kScrollLeft:
            return once({step(InputStep::Kind::HorizontalWheel, -1)});
        case kScrollRight:
            return once({step(InputStep::Kind::HorizontalWheel, 1)});
        case kDpiCycle:
            return request(EngineRequest::DpiCycle);
        case kDpiUp:
            return request(EngineRequest::DpiUp);
        case kDpiDown:
            return request(EngineRequest::DpiDown);
        case kProfileCycle:
            return request(EngineRequest::ProfileCycle);
        case kNextProfile:
            return request(EngineRequest::ProfileNext);
        case kPreviousProfile:
            return request(EngineRequest::ProfilePrevious);
        case kSensitivityUp:
            return request(EngineRequest::SensitivityUp);
        case kSensitivityDown:
            return request(EngineRequest::SensitivityDown);
        case kMacro: {
            ButtonAction action;
            action.steps = macroSteps(button, layout);
            if (action.steps.empty()) return action;
            action.kind = ActionKind::Macro;
            // Only the two known modes are kept; any other stored value plays as kPlayCount.
            action.playMode =
                button.macroPlayMode == kPlayWhileHeld || button.macroPlayMode == kPlayToggle
                    ? button.macroPlayMode
                    : kPlayCount;
            // macroParam is clamped to 1..255: 0 gives 1, 300 gives 255, and 5 stays 5.
            action.passes = button.macroParam < 1                     ? 1
                            : button.macroParam > kMaximumMacroPasses ? kMaximumMacroPasses
                                                                      : button.macroParam;
            return action;
        }
        case kStopMacro: {
            ButtonAction action;
            action.kind = ActionKind::StopMacros;
            return action;
        }
        case kFireKey:
        case kBurstFire: {
            ButtonAction action;
            // Fire key repeats one click cycle while held; burst fire plays kBurstClicks cycles
            // once, and with 10 ms down and 40 ms up three clicks take 150 ms.
            action.kind = code == kFireKey ? ActionKind::Repeat : ActionKind::Once;
            for (int i = 0; i < (code == kFireKey ? 1 : kBurstClicks); ++i) {
                action.steps.push_back(step(InputStep::Kind::ButtonDown, 0));
                action.steps.push_back(step(InputStep::Kind::Delay, kFireClickDownMs));
                action.steps.push_back(step(InputStep::Kind::ButtonUp, 0));
                action.steps.push_back(step(InputStep::Kind::Delay, kFireClickUpMs));
            }
            return action;
        }
        case kSniper: {
            ButtonAction action;
            action.kind = ActionKind::Sniper;
            return action;
        }
        default:
            break;
    }
    // kMediaKeys is indexed by code - 25, so code 31 selects the mute key.
    if (code >= kMediaKeyFirstCode && code < kMediaKeyFirstCode + kMediaKeyCount) {
        addKeyPress(steps, kMediaKeys[code - kMediaKeyFirstCode]);
        return once(std::move(steps));
    }
    // Example: code 64 gives Ctrl down, X down, X up, Ctrl up.
    if (code >= kShortcutFirst && code < kShortcutFirst + kShortcutCount) {
        const Shortcut& s = kShortcuts[code - kShortcutFirst];
        steps.push_back(step(InputStep::Kind::KeyDown, s.modifier));
        addKeyPress(steps, s.key);
        steps.push_back(step(InputStep::Kind::KeyUp, s.modifier));
        return once(std::move(steps));
    }
    // Lock is a single step that carries no key; the output side decides how to lock.
    if (code == kLockComputer) return once({step(InputStep::Kind::Lock, 0)});
    // Disabled (6), polling rate (43), lighting (48..52) and codes without a function.
    return ButtonAction{};
}

bool sameButtonRecords(const ProfileRecord& a, const ProfileRecord& b) {
    // Every byte of the button records counts, so a difference even in bytes that buttonAction
    // never reads makes the records unequal.
    return std::memcmp(a.buttons, b.buttons, sizeof(a.buttons)) == 0;
}

}  // namespace monitor
