#pragma once
// One event of a macro: a 32-bit little-endian word (byte 0 the key, byte 1 the action, bytes 2..3
// the pause after the event in milliseconds).

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace thrymax {

constexpr std::uint8_t kMacroActionPress = 1;
constexpr std::uint8_t kMacroActionRelease = 2;

// Mouse pseudo-keys used as `usage` of a macro event.
constexpr std::uint8_t kMouseLeftButton = 240;
constexpr std::uint8_t kMouseRightButton = 241;
constexpr std::uint8_t kMouseWheelButton = 242;
constexpr std::uint8_t kMouseSideButton1 = 243;
constexpr std::uint8_t kMouseSideButton2 = 244;

struct MacroEvent {
    std::uint8_t usage;     // bits 0..7: HID usage of the key, or a mouse pseudo-key; 0 = unknown
    std::uint8_t action;    // bits 8..15: 1 press, 2 release
    std::uint16_t delayMs;  // bits 16..31: pause after this event; 0 = none
};

static_assert(sizeof(MacroEvent) == 4, "MacroEvent is one 32-bit word");
static_assert(std::is_trivially_copyable_v<MacroEvent> && std::is_standard_layout_v<MacroEvent>,
              "MacroEvent is copied as raw bytes");
static_assert(offsetof(MacroEvent, usage) == 0);
static_assert(offsetof(MacroEvent, action) == 1);
static_assert(offsetof(MacroEvent, delayMs) == 2);

}  // namespace thrymax
