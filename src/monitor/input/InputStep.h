#pragma once
// The input the engine produces, without windows: one abstract step of an action (a key or a
// mouse button going down or up, a wheel notch, a pause, the lock call) and the requests it
// hands to the monitor (DPI stage, profile, sensitivity).

#include <cstdint>

namespace monitor {

// The mouse buttons Windows reports, by their button record in the active profile.
enum class MouseButton : int { Left = 0, Right = 1, Middle = 2, Back = 3, Forward = 4 };
constexpr int kRecordLeft = 0;
constexpr int kRecordRight = 1;
constexpr int kRecordMiddle = 2;
constexpr int kRecordBack = 3;
constexpr int kRecordForward = 4;
constexpr int kRecordWheelUp = 18;
constexpr int kRecordWheelDown = 19;

struct InputStep {
    enum class Kind : std::uint8_t {
        KeyDown,          // value: virtual key
        KeyUp,            // value: virtual key
        ButtonDown,       // value: MouseButton
        ButtonUp,         // value: MouseButton
        Wheel,            // value: notches, positive away from the user (up)
        HorizontalWheel,  // value: notches, positive to the right
        Delay,            // value: milliseconds
        Lock,             // the platform's lock call
    };
    Kind kind;
    std::int32_t value;

    friend bool operator==(const InputStep& a, const InputStep& b) {
        return a.kind == b.kind && a.value == b.value;
    }
    friend bool operator!=(const InputStep& a, const InputStep& b) { return !(a == b); }
};

// What a button asks of the monitor; posted as wParam of kInputRequest (InputEngine.h).
enum class EngineRequest : int {
    None = 0,
    DpiCycle = 1,
    DpiUp,
    DpiDown,
    ProfileCycle,
    ProfileNext,
    ProfilePrevious,
    SensitivityUp,
    SensitivityDown
};

}  // namespace monitor
