#pragma once
// What the shortcut dialog holds: one key (a HID usage) and the four modifier flags, changed by
// every key event the keyboard hook delivers (presses and releases alike: the last event wins)
// and by the four modifier toggles.
#include <array>
#include <cstdint>
#include <string>

#include "settings/KeyboardLayout.h"

namespace thrymax {

class ShortcutCapture {
public:
    enum Modifier { kCtrl = 0, kShift = 1, kAlt = 2, kWin = 3 };

    // The key and flags a button already carries (the dialog shows them when it opens).
    void Preset(std::uint8_t usage, const std::array<std::uint8_t, 4>& flags);
    // The text the key field shows for the preset key: its name, empty for key 0 or a usage
    // without a row.
    std::u16string PresetText(const KeyboardLayout& layout) const;
    // One key event: stores the usage of the virtual key (0 when it has no row) and returns the
    // name of the key as pressed, which the field shows even when the stored key is 0.
    std::u16string OnKeyEvent(std::int32_t virtualKey, const KeyboardLayout& layout);
    // A modifier toggle was flipped to `checked`.
    void SetModifier(Modifier m, bool checked) { m_flags[m] = checked ? 1 : 0; }

    std::uint8_t Key() const { return m_key; }
    const std::array<std::uint8_t, 4>& Flags() const { return m_flags; }
    // The flags as the button record's modifier bits: Ctrl 0x01, Shift 0x02, Alt 0x04, Win 0x08.
    std::uint8_t ModifierBits() const;

private:
    std::uint8_t m_key = 0;
    std::array<std::uint8_t, 4> m_flags{};
};

}  // namespace thrymax
