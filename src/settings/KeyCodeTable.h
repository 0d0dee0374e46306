#pragma once
// Keys are stored as one-byte HID keyboard usages and handled as virtual-key codes. This table
// links the two (with set-1 scan codes as a third column) and names each key. Typing keys (usages
// 4..69) are stored by their physical position and shown by the active layout's character.

#include <cstdint>
#include <string>

#include "settings/KeyboardLayout.h"

namespace thrymax {

struct KeyCodeRow {
    std::int32_t virtualKey;
    std::int32_t usage;     // HID usage; for the mouse pseudo-keys 240..248 the code itself
    std::int32_t scanCode;  // set-1 make code; 0 = none (only usages 4..69 have one)
};

class KeyCodeTable {
public:
    static constexpr int kRowCount = 111;

    // The rows in stored order.
    static const KeyCodeRow* rows();

    // Lookups; nullptr when no row matches. Scan code 0 never matches.
    static const KeyCodeRow* findByVirtualKey(std::int32_t virtualKey);
    static const KeyCodeRow* findByUsage(std::int32_t usage);
    static const KeyCodeRow* findByScanCode(std::int32_t scanCode);

    // True for the layout-aware usages 4..69.
    static bool isTypingUsage(std::int32_t usage) { return usage >= 4 && usage <= 69; }
};

// The HID usage to store for a key event. False (usage 0) when the virtual key has no row.
// A typing key is stored by the usage of its physical position under `layout`.
bool usageFromVirtualKey(std::int32_t virtualKey, std::int32_t& usage,
                         const KeyboardLayout& layout);
bool usageFromVirtualKey(std::int32_t virtualKey, std::int32_t& usage);

// The virtual key to name or show for a stored usage. False (virtual key 0) when the usage has
// no row. For a typing key the result is the key `layout` has at that position (0 for none).
bool virtualKeyFromUsage(std::int32_t usage, std::int32_t& virtualKey,
                         const KeyboardLayout& layout);
bool virtualKeyFromUsage(std::int32_t usage, std::int32_t& virtualKey);

// The short ASCII name of a virtual key; "" when it has none.
const char* keyNameAscii(std::int32_t virtualKey);

// The same name widened to UTF-16 for display.
std::u16string keyName(std::int32_t virtualKey);

// The label of a stored key combination: "Ctrl+", "Shift+", "Alt+", "Win+" for bits 0..3 of
// `modifiers` in this order, then the name of the key (nothing for a usage without a row).
std::u16string keyComboLabel(std::uint8_t modifiers, std::uint8_t usage,
                             const KeyboardLayout& layout);
std::u16string keyComboLabel(std::uint8_t modifiers, std::uint8_t usage);

}  // namespace thrymax
