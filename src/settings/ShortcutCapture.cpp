/*
 * Holds the shortcut dialog's key and modifier flags, translating between virtual keys and HID
 * usages through the key-code table and the given layout.
 */
#include "settings/ShortcutCapture.h"

#include "settings/KeyCodeTable.h"

namespace thrymax {

void ShortcutCapture::Preset(std::uint8_t usage, const std::array<std::uint8_t, 4>& flags) {
    m_key = usage;
    // Any nonzero flag is stored as 1.
    for (size_t i = 0; i < m_flags.size(); ++i) m_flags[i] = flags[i] ? 1 : 0;
}

std::u16string ShortcutCapture::PresetText(const KeyboardLayout& layout) const {
    std::int32_t virtualKey = 0;
    if (m_key == 0 || !virtualKeyFromUsage(m_key, virtualKey, layout)) return std::u16string();
    return keyName(virtualKey);
}

std::u16string ShortcutCapture::OnKeyEvent(std::int32_t virtualKey, const KeyboardLayout& layout) {
    std::int32_t usage = 0;
    usageFromVirtualKey(virtualKey, usage, layout);
    // When the key has no usage, usage stays 0 and the stored key becomes 0.
    m_key = static_cast<std::uint8_t>(usage & 0xFF);
    return keyName(virtualKey);
}

std::uint8_t ShortcutCapture::ModifierBits() const {
    std::uint8_t bits = 0;
    // Flag i sets bit i, so Ctrl and Alt give 0x05.
    for (size_t i = 0; i < m_flags.size(); ++i)
        if (m_flags[i]) bits |= static_cast<std::uint8_t>(1u << i);
    return bits;
}

}  // namespace thrymax
