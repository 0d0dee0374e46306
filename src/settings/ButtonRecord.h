#pragma once
// One mouse button's assignment inside a profile: 748 bytes, little-endian, shared byte for byte
// with the monitor process and stored in "Config.data".

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace thrymax {

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "The stored records are little-endian and are copied as raw bytes."
#endif

constexpr int kButtonsPerProfile = 20;
constexpr int kButtonMacroNameChars = 24;
constexpr int kButtonMacroEventBytes = 160;

// Modifier bits of a stored key combination (`modifiers`); bits 4..7 are ignored when read.
constexpr std::uint8_t kModifierCtrl = 0x01;
constexpr std::uint8_t kModifierShift = 0x02;
constexpr std::uint8_t kModifierAlt = 0x04;
constexpr std::uint8_t kModifierWin = 0x08;

// Function codes with record fields of their own.
constexpr std::uint8_t kFunctionLeftClick = 1;
constexpr std::uint8_t kFunctionKeyCombination = 5;
constexpr std::uint8_t kFunctionMacro = 16;

struct ButtonRecord {
    std::uint8_t buttonIndex;    // 0: index 0..19 of this record; identifies the button
    std::uint8_t functionCode;   // 1: function assigned to the button
    std::uint8_t modifiers;      // 2: key-combination modifier bits 0..3
    std::uint8_t keyCode;        // 3: key-combination key as HID usage
    std::int32_t macroIndex;     // 4: library position chosen last (only for preselection)
    std::int32_t macroPlayMode;  // 8: play mode 0..2
    char16_t macroName[kButtonMacroNameChars];  // 12: name of the assigned macro, links to it
    std::int32_t macroParam;                    // 60: copy of the macro's repeat count
    std::int16_t macroEventCount;               // 64: low 16 bits of the macro's event count
    std::uint8_t macroEvents[kButtonMacroEventBytes];  // 66: copy of the macro's 40 events
    std::uint8_t reserved226[522];                     // 226: not interpreted here; kept and copied
};

static_assert(sizeof(ButtonRecord) == 748, "ButtonRecord is 748 bytes");
static_assert(std::is_trivially_copyable_v<ButtonRecord> && std::is_standard_layout_v<ButtonRecord>,
              "ButtonRecord is copied as raw bytes");
static_assert(offsetof(ButtonRecord, buttonIndex) == 0);
static_assert(offsetof(ButtonRecord, functionCode) == 1);
static_assert(offsetof(ButtonRecord, modifiers) == 2);
static_assert(offsetof(ButtonRecord, keyCode) == 3);
static_assert(offsetof(ButtonRecord, macroIndex) == 4);
static_assert(offsetof(ButtonRecord, macroPlayMode) == 8);
static_assert(offsetof(ButtonRecord, macroName) == 12);
static_assert(offsetof(ButtonRecord, macroParam) == 60);
static_assert(offsetof(ButtonRecord, macroEventCount) == 64);
static_assert(offsetof(ButtonRecord, macroEvents) == 66);
static_assert(offsetof(ButtonRecord, reserved226) == 226);

}  // namespace thrymax
