/*
 * Holds a fixed table of key rows, each linking a virtual-key code, a one-byte HID usage and a
 * set-1 scan code, plus a separate table of ASCII key names keyed by virtual key. Every lookup
 * scans its table linearly and returns the first match. The conversions between virtual keys and
 * usages send typing keys through a KeyboardLayout, so a stored usage stands for a physical
 * position. Going in, the layout gives the pressed key's scan code and the scan-code column picks
 * the usage. Going out, the row's scan code is handed back to the layout. keyComboLabel builds on
 * the outward conversion and the name table; the overloads without a layout use
 * systemKeyboardLayout().
 */
#include "settings/KeyCodeTable.h"

#include "settings/SystemPlatform.h"

namespace thrymax {

namespace {

// The rows in stored order: virtual key, HID usage, scan code.
constexpr KeyCodeRow kRows[KeyCodeTable::kRowCount] = {
    {0x41, 0x04, 0x1E},  // A
    {0x42, 0x05, 0x30},  // B
    {0x43, 0x06, 0x2E},  // C
    {0x44, 0x07, 0x20},  // D
    {0x45, 0x08, 0x12},  // E
    {0x46, 0x09, 0x21},  // F
    {0x47, 0x0A, 0x22},  // G
    {0x48, 0x0B, 0x23},  // H
    {0x49, 0x0C, 0x17},  // I
    {0x4A, 0x0D, 0x24},  // J
    {0x4B, 0x0E, 0x25},  // K
    {0x4C, 0x0F, 0x26},  // L
    {0x4D, 0x10, 0x32},  // M
    {0x4E, 0x11, 0x31},  // N
    {0x4F, 0x12, 0x18},  // O
    {0x50, 0x13, 0x19},  // P
    {0x51, 0x14, 0x10},  // Q
    {0x52, 0x15, 0x13},  // R
    {0x53, 0x16, 0x1F},  // S
    {0x54, 0x17, 0x14},  // T
    {0x55, 0x18, 0x16},  // U
    {0x56, 0x19, 0x2F},  // V
    {0x57, 0x1A, 0x11},  // W
    {0x58, 0x1B, 0x2D},  // X
    {0x59, 0x1C, 0x15},  // Y
    {0x5A, 0x1D, 0x2C},  // Z
    {0x31, 0x1E, 0x02},  // 1
    {0x32, 0x1F, 0x03},  // 2
    {0x33, 0x20, 0x04},  // 3
    {0x34, 0x21, 0x05},  // 4
    {0x35, 0x22, 0x06},  // 5
    {0x36, 0x23, 0x07},  // 6
    {0x37, 0x24, 0x08},  // 7
    {0x38, 0x25, 0x09},  // 8
    {0x39, 0x26, 0x0A},  // 9
    {0x30, 0x27, 0x0B},  // 0
    {0x0D, 0x28, 0x1C},  // Enter
    {0x1B, 0x29, 0x01},  // Esc
    {0x08, 0x2A, 0x0E},  // BkSpac
    {0x09, 0x2B, 0x0F},  // Tab
    {0x20, 0x2C, 0x39},  // Space
    {0xBD, 0x2D, 0x0C},  // -
    {0xBB, 0x2E, 0x0D},  // =
    {0xDB, 0x2F, 0x1A},  // [
    {0xDD, 0x30, 0x1B},  // ]
    {0xDC, 0x31, 0x2B},  // backslash
    {0xBA, 0x33, 0x27},  // ;
    {0xDE, 0x34, 0x28},  // '
    {0xC0, 0x35, 0x29},  // `
    {0xBC, 0x36, 0x33},  // ,
    {0xBE, 0x37, 0x34},  // .
    {0xBF, 0x38, 0x35},  // /
    {0x14, 0x39, 0x3A},  // CapsLk
    {0x70, 0x3A, 0x3B},  // F1
    {0x71, 0x3B, 0x3C},  // F2
    {0x72, 0x3C, 0x3D},  // F3
    {0x73, 0x3D, 0x3E},  // F4
    {0x74, 0x3E, 0x3F},  // F5
    {0x75, 0x3F, 0x40},  // F6
    {0x76, 0x40, 0x41},  // F7
    {0x77, 0x41, 0x42},  // F8
    {0x78, 0x42, 0x43},  // F9
    {0x79, 0x43, 0x44},  // F10
    {0x7A, 0x44, 0x57},  // F11
    {0x7B, 0x45, 0x58},  // F12
    {0x2C, 0x46, 0},     // PrtSc
    {0x91, 0x47, 0},     // ScrLk
    {0x13, 0x48, 0},     // Pause
    {0x2D, 0x49, 0},     // Insert
    {0x24, 0x4A, 0},     // Home
    {0x21, 0x4B, 0},     // PgUp
    {0x2E, 0x4C, 0},     // Delete
    {0x23, 0x4D, 0},     // End
    {0x22, 0x4E, 0},     // PgDn
    {0x27, 0x4F, 0},     // Right
    {0x25, 0x50, 0},     // Left
    {0x28, 0x51, 0},     // Down
    {0x26, 0x52, 0},     // Up
    {0x90, 0x53, 0},     // NmLk
    {0x6F, 0x54, 0},     // Num_/
    {0x6A, 0x55, 0},     // Num_*
    {0x6D, 0x56, 0},     // Num_-
    {0x6B, 0x57, 0},     // Num_+
    {0x6C, 0x58, 0},     // "Num_ " (keypad Enter)
    {0x61, 0x59, 0},     // Num_1
    {0x62, 0x5A, 0},     // Num_2
    {0x63, 0x5B, 0},     // Num_3
    {0x64, 0x5C, 0},     // Num_4
    {0x65, 0x5D, 0},     // Num_5
    {0x67, 0x5F, 0},     // Num_7
    {0x66, 0x5E, 0},     // Num_6
    {0x68, 0x60, 0},     // Num_8
    {0x69, 0x61, 0},     // Num_9
    {0x60, 0x62, 0},     // Num_0
    {0x6E, 0x63, 0},     // Num_.
    {0x5D, 0x65, 0},     // APP
    {0xA2, 0xE0, 0},     // L_Ctrl
    {0xA0, 0xE1, 0},     // L_Shift
    {0xA4, 0xE2, 0},     // L_Alt
    {0x5B, 0xE3, 0},     // L_WIN
    {0xA3, 0xE4, 0},     // R_Ctrl
    {0xA1, 0xE5, 0},     // R_Shift
    {0xA5, 0xE6, 0},     // R_Alt
    {0x5C, 0xE7, 0},     // R_WIN
    {0xF0, 0xF0, 0},     // Left Button
    {0xF1, 0xF1, 0},     // Right Button
    {0xF2, 0xF2, 0},     // Wheel
    {0xF3, 0xF3, 0},     // Side Button 1
    {0xF4, 0xF4, 0},     // Side Button 2
    {0xF7, 0xF7, 0},     // (no name)
    {0xF8, 0xF8, 0},     // (no name)
};

// One entry of the name table: a virtual key and the ASCII name shown for it. The names are
// widened to UTF-16 one byte at a time by keyName.
struct KeyNameEntry {
    std::int32_t virtualKey;
    const char* name;
};

// Names belong to virtual keys; three of them have no table row.
constexpr KeyNameEntry kNames[] = {
    {0x41, "A"},
    {0x42, "B"},
    {0x43, "C"},
    {0x44, "D"},
    {0x45, "E"},
    {0x46, "F"},
    {0x47, "G"},
    {0x48, "H"},
    {0x49, "I"},
    {0x4A, "J"},
    {0x4B, "K"},
    {0x4C, "L"},
    {0x4D, "M"},
    {0x4E, "N"},
    {0x4F, "O"},
    {0x50, "P"},
    {0x51, "Q"},
    {0x52, "R"},
    {0x53, "S"},
    {0x54, "T"},
    {0x55, "U"},
    {0x56, "V"},
    {0x57, "W"},
    {0x58, "X"},
    {0x59, "Y"},
    {0x5A, "Z"},
    {0x31, "1"},
    {0x32, "2"},
    {0x33, "3"},
    {0x34, "4"},
    {0x35, "5"},
    {0x36, "6"},
    {0x37, "7"},
    {0x38, "8"},
    {0x39, "9"},
    {0x30, "0"},
    {0x0D, "Enter"},
    {0x1B, "Esc"},
    {0x08, "BkSpac"},
    {0x09, "Tab"},
    {0x20, "Space"},
    {0xBD, "-"},
    {0xBB, "="},
    {0xDB, "["},
    {0xDD, "]"},
    {0xDC, "\\"},
    {0xBA, ";"},
    {0xDE, "'"},
    {0xC0, "`"},
    {0xBC, ","},
    {0xBE, "."},
    {0xBF, "/"},
    {0x14, "CapsLk"},
    {0x70, "F1"},
    {0x71, "F2"},
    {0x72, "F3"},
    {0x73, "F4"},
    {0x74, "F5"},
    {0x75, "F6"},
    {0x76, "F7"},
    {0x77, "F8"},
    {0x78, "F9"},
    {0x79, "F10"},
    {0x7A, "F11"},
    {0x7B, "F12"},
    {0x2C, "PrtSc"},
    {0x91, "ScrLk"},
    {0x13, "Pause"},
    {0x2D, "Insert"},
    {0x24, "Home"},
    {0x21, "PgUp"},
    {0x2E, "Delete"},
    {0x23, "End"},
    {0x22, "PgDn"},
    {0x27, "Right"},
    {0x25, "Left"},
    {0x28, "Down"},
    {0x26, "Up"},
    {0x90, "NmLk"},
    {0x6F, "Num_/"},
    {0x6A, "Num_*"},
    {0x6D, "Num_-"},
    {0x6B, "Num_+"},
    {0x6C, "Num_ "},
    {0x61, "Num_1"},
    {0x62, "Num_2"},
    {0x63, "Num_3"},
    {0x64, "Num_4"},
    {0x65, "Num_5"},
    {0x67, "Num_7"},
    {0x66, "Num_6"},
    {0x68, "Num_8"},
    {0x69, "Num_9"},
    {0x60, "Num_0"},
    {0x6E, "Num_."},
    {0x5D, "APP"},
    {0xA2, "L_Ctrl"},
    {0xA0, "L_Shift"},
    {0xA4, "L_Alt"},
    {0x5B, "L_WIN"},
    {0xA3, "R_Ctrl"},
    {0xA1, "R_Shift"},
    {0xA5, "R_Alt"},
    {0x5C, "R_WIN"},
    {0xF0, "Left Button"},
    {0xF1, "Right Button"},
    {0xF2, "Wheel"},
    {0xF3, "Side Button 1"},
    {0xF4, "Side Button 2"},
    {0x29, "Select"},
    {0x2B, "Execute"},
    {0x2F, "Help"},
};

}  // namespace

// Points at the kRowCount rows in the order of the list above. Callers must stay within that
// count.
const KeyCodeRow* KeyCodeTable::rows() { return kRows; }

// Returns the first row with this virtual key, or nullptr when none has it.
const KeyCodeRow* KeyCodeTable::findByVirtualKey(std::int32_t virtualKey) {
    for (const KeyCodeRow& row : kRows) {
        if (row.virtualKey == virtualKey) return &row;
    }
    return nullptr;
}

// Returns the first row with this usage. For the mouse rows, usage and virtual key are the same
// code.
const KeyCodeRow* KeyCodeTable::findByUsage(std::int32_t usage) {
    for (const KeyCodeRow& row : kRows) {
        if (row.usage == usage) return &row;
    }
    return nullptr;
}

const KeyCodeRow* KeyCodeTable::findByScanCode(std::int32_t scanCode) {
    // Scan code 0 means "none" in the table, and many rows carry it. Without this check, a layout
    // that gives 0 for an unknown key would match the first such row.
    if (scanCode == 0) return nullptr;
    for (const KeyCodeRow& row : kRows) {
        if (row.scanCode == scanCode) return &row;
    }
    return nullptr;
}

bool usageFromVirtualKey(std::int32_t virtualKey, std::int32_t& usage,
                         const KeyboardLayout& layout) {
    // The output is cleared first, so a caller that ignores the false result still sees usage 0.
    usage = 0;
    const KeyCodeRow* row = KeyCodeTable::findByVirtualKey(virtualKey);
    if (row == nullptr) return false;
    usage = row->usage;
    // Keys outside usages 4..69 do not depend on the layout and keep the usage of their own row.
    if (!KeyCodeTable::isTypingUsage(usage)) return true;
    // Example: a layout that gives scan code 0x15 for virtual key 0x5A lands on the row {0x59,
    // 0x1C, 0x15}, so usage 0x1C is stored instead of the row's own 0x1D.
    const KeyCodeRow* position =
        KeyCodeTable::findByScanCode(layout.scanCodeFromVirtualKey(virtualKey));
    // When the layout gives no scan code, or one with no row, the usage found by virtual key is
    // kept, and the function still reports success.
    if (position != nullptr) usage = position->usage;
    return true;
}

bool usageFromVirtualKey(std::int32_t virtualKey, std::int32_t& usage) {
    return usageFromVirtualKey(virtualKey, usage, systemKeyboardLayout());
}

bool virtualKeyFromUsage(std::int32_t usage, std::int32_t& virtualKey,
                         const KeyboardLayout& layout) {
    // Cleared first for the same reason as in usageFromVirtualKey: a failed lookup leaves virtual
    // key 0.
    virtualKey = 0;
    const KeyCodeRow* row = KeyCodeTable::findByUsage(usage);
    if (row == nullptr) return false;
    if (KeyCodeTable::isTypingUsage(usage)) {
        // Every row with a typing usage has a nonzero scan code, so the layout is always asked.
        // Its answer may be 0, which keyName turns into an empty name.
        virtualKey = layout.virtualKeyFromScanCode(row->scanCode);
    } else {
        virtualKey = row->virtualKey;
    }
    return true;
}

bool virtualKeyFromUsage(std::int32_t usage, std::int32_t& virtualKey) {
    return virtualKeyFromUsage(usage, virtualKey, systemKeyboardLayout());
}

// A virtual key with no entry, 0 included, gets the empty literal. Its pointer stays valid because
// it points at static storage.
const char* keyNameAscii(std::int32_t virtualKey) {
    for (const KeyNameEntry& entry : kNames) {
        if (entry.virtualKey == virtualKey) return entry.name;
    }
    return "";
}

std::u16string keyName(std::int32_t virtualKey) {
    std::u16string name;
    for (const char* p = keyNameAscii(virtualKey); *p != '\0'; ++p) {
        // The names are plain ASCII. The cast through unsigned char keeps each byte's value when
        // it is widened.
        name += static_cast<char16_t>(static_cast<unsigned char>(*p));
    }
    return name;
}

std::u16string keyComboLabel(std::uint8_t modifiers, std::uint8_t usage,
                             const KeyboardLayout& layout) {
    std::u16string label;
    // The modifier prefixes are tested in a fixed order, so the label always reads Ctrl, Shift,
    // Alt, Win whatever the bit order. Example: modifiers 0x03 with usage 0x04, under a layout
    // that gives virtual key 0x41 for scan code 0x1E, yields "Ctrl+Shift+A".
    if (modifiers & 0x01) label += u"Ctrl+";
    if (modifiers & 0x02) label += u"Shift+";
    if (modifiers & 0x04) label += u"Alt+";
    if (modifiers & 0x08) label += u"Win+";
    std::int32_t virtualKey = 0;
    // The success flag is not needed here. An unknown usage leaves virtualKey at 0, and the label
    // then ends with the modifiers alone.
    virtualKeyFromUsage(usage, virtualKey, layout);
    return label + keyName(virtualKey);
}

std::u16string keyComboLabel(std::uint8_t modifiers, std::uint8_t usage) {
    return keyComboLabel(modifiers, usage, systemKeyboardLayout());
}

}  // namespace thrymax
