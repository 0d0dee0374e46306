// The key-code table, its conversions under a US and a French-style layout, names and labels.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "settings/KeyCodeTable.h"
#include "settings/UsKeyboardLayout.h"
#include "settings/Utf16Text.h"

namespace thrymax {
namespace {

// One table row as the test expects it, together with the name keyNameAscii must give for its
// virtual key.
struct ExpectedRow {
    const char* name;
    std::int32_t virtualKey;
    std::int32_t usage;
    std::int32_t scanCode;
};

// The whole table in stored order, with each virtual key's name.
const ExpectedRow kExpected[] = {
    {"A", 0x41, 0x04, 0x1E},
    {"B", 0x42, 0x05, 0x30},
    {"C", 0x43, 0x06, 0x2E},
    {"D", 0x44, 0x07, 0x20},
    {"E", 0x45, 0x08, 0x12},
    {"F", 0x46, 0x09, 0x21},
    {"G", 0x47, 0x0A, 0x22},
    {"H", 0x48, 0x0B, 0x23},
    {"I", 0x49, 0x0C, 0x17},
    {"J", 0x4A, 0x0D, 0x24},
    {"K", 0x4B, 0x0E, 0x25},
    {"L", 0x4C, 0x0F, 0x26},
    {"M", 0x4D, 0x10, 0x32},
    {"N", 0x4E, 0x11, 0x31},
    {"O", 0x4F, 0x12, 0x18},
    {"P", 0x50, 0x13, 0x19},
    {"Q", 0x51, 0x14, 0x10},
    {"R", 0x52, 0x15, 0x13},
    {"S", 0x53, 0x16, 0x1F},
    {"T", 0x54, 0x17, 0x14},
    {"U", 0x55, 0x18, 0x16},
    {"V", 0x56, 0x19, 0x2F},
    {"W", 0x57, 0x1A, 0x11},
    {"X", 0x58, 0x1B, 0x2D},
    {"Y", 0x59, 0x1C, 0x15},
    {"Z", 0x5A, 0x1D, 0x2C},
    {"1", 0x31, 0x1E, 0x02},
    {"2", 0x32, 0x1F, 0x03},
    {"3", 0x33, 0x20, 0x04},
    {"4", 0x34, 0x21, 0x05},
    {"5", 0x35, 0x22, 0x06},
    {"6", 0x36, 0x23, 0x07},
    {"7", 0x37, 0x24, 0x08},
    {"8", 0x38, 0x25, 0x09},
    {"9", 0x39, 0x26, 0x0A},
    {"0", 0x30, 0x27, 0x0B},
    {"Enter", 0x0D, 0x28, 0x1C},
    {"Esc", 0x1B, 0x29, 0x01},
    {"BkSpac", 0x08, 0x2A, 0x0E},
    {"Tab", 0x09, 0x2B, 0x0F},
    {"Space", 0x20, 0x2C, 0x39},
    {"-", 0xBD, 0x2D, 0x0C},
    {"=", 0xBB, 0x2E, 0x0D},
    {"[", 0xDB, 0x2F, 0x1A},
    {"]", 0xDD, 0x30, 0x1B},
    {"\\", 0xDC, 0x31, 0x2B},
    {";", 0xBA, 0x33, 0x27},
    {"'", 0xDE, 0x34, 0x28},
    {"`", 0xC0, 0x35, 0x29},
    {",", 0xBC, 0x36, 0x33},
    {".", 0xBE, 0x37, 0x34},
    {"/", 0xBF, 0x38, 0x35},
    {"CapsLk", 0x14, 0x39, 0x3A},
    {"F1", 0x70, 0x3A, 0x3B},
    {"F2", 0x71, 0x3B, 0x3C},
    {"F3", 0x72, 0x3C, 0x3D},
    {"F4", 0x73, 0x3D, 0x3E},
    {"F5", 0x74, 0x3E, 0x3F},
    {"F6", 0x75, 0x3F, 0x40},
    {"F7", 0x76, 0x40, 0x41},
    {"F8", 0x77, 0x41, 0x42},
    {"F9", 0x78, 0x42, 0x43},
    {"F10", 0x79, 0x43, 0x44},
    {"F11", 0x7A, 0x44, 0x57},
    {"F12", 0x7B, 0x45, 0x58},
    {"PrtSc", 0x2C, 0x46, 0},
    {"ScrLk", 0x91, 0x47, 0},
    {"Pause", 0x13, 0x48, 0},
    {"Insert", 0x2D, 0x49, 0},
    {"Home", 0x24, 0x4A, 0},
    {"PgUp", 0x21, 0x4B, 0},
    {"Delete", 0x2E, 0x4C, 0},
    {"End", 0x23, 0x4D, 0},
    {"PgDn", 0x22, 0x4E, 0},
    {"Right", 0x27, 0x4F, 0},
    {"Left", 0x25, 0x50, 0},
    {"Down", 0x28, 0x51, 0},
    {"Up", 0x26, 0x52, 0},
    {"NmLk", 0x90, 0x53, 0},
    {"Num_/", 0x6F, 0x54, 0},
    {"Num_*", 0x6A, 0x55, 0},
    {"Num_-", 0x6D, 0x56, 0},
    {"Num_+", 0x6B, 0x57, 0},
    {"Num_ ", 0x6C, 0x58, 0},
    {"Num_1", 0x61, 0x59, 0},
    {"Num_2", 0x62, 0x5A, 0},
    {"Num_3", 0x63, 0x5B, 0},
    {"Num_4", 0x64, 0x5C, 0},
    {"Num_5", 0x65, 0x5D, 0},
    {"Num_7", 0x67, 0x5F, 0},
    {"Num_6", 0x66, 0x5E, 0},
    {"Num_8", 0x68, 0x60, 0},
    {"Num_9", 0x69, 0x61, 0},
    {"Num_0", 0x60, 0x62, 0},
    {"Num_.", 0x6E, 0x63, 0},
    {"APP", 0x5D, 0x65, 0},
    {"L_Ctrl", 0xA2, 0xE0, 0},
    {"L_Shift", 0xA0, 0xE1, 0},
    {"L_Alt", 0xA4, 0xE2, 0},
    {"L_WIN", 0x5B, 0xE3, 0},
    {"R_Ctrl", 0xA3, 0xE4, 0},
    {"R_Shift", 0xA1, 0xE5, 0},
    {"R_Alt", 0xA5, 0xE6, 0},
    {"R_WIN", 0x5C, 0xE7, 0},
    {"Left Button", 0xF0, 0xF0, 0},
    {"Right Button", 0xF1, 0xF1, 0},
    {"Wheel", 0xF2, 0xF2, 0},
    {"Side Button 1", 0xF3, 0xF3, 0},
    {"Side Button 2", 0xF4, 0xF4, 0},
    {"", 0xF7, 0xF7, 0},
    {"", 0xF8, 0xF8, 0},
};

// A French-style (AZERTY) layout: A and Q, Z and W trade places, M sits where a US keyboard
// has the semicolon and the comma where a US keyboard has M.
class FrenchKeyboardLayout : public KeyboardLayout {
public:
    // Swapped keys get their new scan code first; a virtual key that the US layout keeps on a scan
    // code a swap has taken gives 0, meaning this layout has no such key; all else falls through
    // to US. Order matters: for A (0x41) the second loop alone would find scan 0x1E, which US maps
    // to A, and return 0. Example: 0xBA is on scan 0x27 under US, which the M swap takes, so 0xBA
    // gives 0.
    int scanCodeFromVirtualKey(int virtualKey) const override {
        for (const auto& swap : kSwaps) {
            if (swap.virtualKey == virtualKey) return swap.scanCode;
        }
        for (const auto& swap : kSwaps) {
            if (us_.virtualKeyFromScanCode(swap.scanCode) == virtualKey) return 0;
        }
        return us_.scanCodeFromVirtualKey(virtualKey);
    }
    // Scan codes named in a swap map to their new virtual keys; every other scan code maps as
    // under US.
    int virtualKeyFromScanCode(int scanCode) const override {
        for (const auto& swap : kSwaps) {
            if (swap.scanCode == scanCode) return swap.virtualKey;
        }
        return us_.virtualKeyFromScanCode(scanCode);
    }

private:
    // A virtual key and the scan code this layout puts it on.
    struct Swap {
        int virtualKey;
        int scanCode;
    };
    // A on 0x10 (US Q), Q on 0x1E (US A), Z on 0x11 (US W), W on 0x2C (US Z), M on 0x27 (US
    // semicolon) and comma on 0x32 (US M).
    static constexpr Swap kSwaps[] = {
        {0x41, 0x10}, {0x51, 0x1E}, {0x5A, 0x11}, {0x57, 0x2C}, {0x4D, 0x27}, {0xBC, 0x32},
    };
    // Supplies every mapping the swaps do not override.
    UsKeyboardLayout us_;
};

// Converts the UTF-16 label to UTF-8 so it compares against plain string literals.
std::string label(std::uint8_t modifiers, std::uint8_t usage, const KeyboardLayout& layout) {
    return toUtf8(keyComboLabel(modifiers, usage, layout));
}

TEST(KeyCodeTable, EveryRowInStoredOrder) {
    // A row added to or removed from the table fails to compile until kExpected is changed to
    // match.
    static_assert(sizeof kExpected / sizeof kExpected[0] == KeyCodeTable::kRowCount);
    for (int i = 0; i < KeyCodeTable::kRowCount; ++i) {
        const KeyCodeRow& row = KeyCodeTable::rows()[i];
        const ExpectedRow& expected = kExpected[i];
        // Attaches the row index and expected name to any failure inside this iteration.
        SCOPED_TRACE("row " + std::to_string(i) + " " + expected.name);
        EXPECT_EQ(row.virtualKey, expected.virtualKey);
        EXPECT_EQ(row.usage, expected.usage);
        EXPECT_EQ(row.scanCode, expected.scanCode);
        EXPECT_STREQ(keyNameAscii(row.virtualKey), expected.name);
        // The UTF-16 name must agree with the ASCII one, including the empty names of 0xF7 and
        // 0xF8.
        EXPECT_EQ(toUtf8(keyName(row.virtualKey)), expected.name);
    }
}

TEST(KeyCodeTable, Invariants) {
    std::set<int> virtualKeys, usages, scanCodes;
    int withScanCode = 0;
    for (int i = 0; i < KeyCodeTable::kRowCount; ++i) {
        const KeyCodeRow& row = KeyCodeTable::rows()[i];
        // Virtual keys and usages are unique over all rows; scan codes only over the rows that
        // have one.
        EXPECT_TRUE(virtualKeys.insert(row.virtualKey).second) << row.virtualKey;
        EXPECT_TRUE(usages.insert(row.usage).second) << row.usage;
        // A nonzero scan code marks exactly the rows isTypingUsage accepts, and a zero one the
        // rows it rejects.
        if (row.scanCode != 0) {
            EXPECT_TRUE(scanCodes.insert(row.scanCode).second) << row.scanCode;
            EXPECT_TRUE(KeyCodeTable::isTypingUsage(row.usage)) << row.usage;
            ++withScanCode;
        } else {
            EXPECT_FALSE(KeyCodeTable::isTypingUsage(row.usage)) << row.usage;
        }
    }
    // 26 letters, 10 digits, Enter, Esc, BkSpac, Tab and Space (5), 11 punctuation keys, CapsLk
    // and F1 to F12 (12): 26+10+5+11+1+12 = 65.
    EXPECT_EQ(withScanCode, 65);
    // The generic Shift, Ctrl and Alt virtual keys have no rows; only the left and right variants
    // do.
    for (int vk : {0x10, 0x11, 0x12}) EXPECT_EQ(KeyCodeTable::findByVirtualKey(vk), nullptr);
    // Usage 50 lies in the gap between the rows for 0x31 and 0x33.
    EXPECT_EQ(KeyCodeTable::findByUsage(50), nullptr);
    // Zero marks "no scan code" in many rows, so a lookup by 0 must find none of them.
    EXPECT_EQ(KeyCodeTable::findByScanCode(0), nullptr);
}

TEST(KeyCodeTable, EveryRowConvertsBothWaysUnderAUsLayout) {
    const UsKeyboardLayout us;
    for (int i = 0; i < KeyCodeTable::kRowCount; ++i) {
        const KeyCodeRow& row = KeyCodeTable::rows()[i];
        // Preset to -1 so that a conversion which leaves its output unwritten cannot pass by
        // accident.
        std::int32_t usage = -1, virtualKey = -1;
        EXPECT_TRUE(usageFromVirtualKey(row.virtualKey, usage, us));
        EXPECT_EQ(usage, row.usage);
        EXPECT_TRUE(virtualKeyFromUsage(row.usage, virtualKey, us));
        EXPECT_EQ(virtualKey, row.virtualKey);
    }
}

TEST(KeyCodeTable, TrickyRows) {
    const UsKeyboardLayout us;
    const struct {
        std::int32_t virtualKey, usage;
        const char* name;
    } cases[] = {
        {0x6C, 0x58, "Num_ "},
        {0x0D, 0x28, "Enter"},
        {0x67, 0x5F, "Num_7"},
        {0x66, 0x5E, "Num_6"},
        {0x7A, 0x44, "F11"},
        {0x7B, 0x45, "F12"},
        {0xA2, 0xE0, "L_Ctrl"},
        {0xA3, 0xE4, "R_Ctrl"},
        {0x5B, 0xE3, "L_WIN"},
        {0x5C, 0xE7, "R_WIN"},
        {0xF0, 0xF0, "Left Button"},
        {0xF4, 0xF4, "Side Button 2"},
        {0xF7, 0xF7, ""},
        {0xF8, 0xF8, ""},
    };
    // Each case converts both ways under US and checks the name, including the two rows whose name
    // is empty.
    for (const auto& c : cases) {
        std::int32_t usage = 0, virtualKey = 0;
        EXPECT_TRUE(usageFromVirtualKey(c.virtualKey, usage, us)) << c.name;
        EXPECT_EQ(usage, c.usage) << c.name;
        EXPECT_TRUE(virtualKeyFromUsage(c.usage, virtualKey, us)) << c.name;
        EXPECT_EQ(virtualKey, c.virtualKey) << c.name;
        EXPECT_STREQ(keyNameAscii(c.virtualKey), c.name);
    }
    // Numeric keypad 7 is stored before 6; F11 and F12 sit at 0x57 and 0x58.
    EXPECT_EQ(KeyCodeTable::findByVirtualKey(0x67) + 1, KeyCodeTable::findByVirtualKey(0x66));
    EXPECT_EQ(KeyCodeTable::findByVirtualKey(0x7A)->scanCode, 0x57);
    EXPECT_EQ(KeyCodeTable::findByVirtualKey(0x7B)->scanCode, 0x58);
}

TEST(KeyCodeTable, NamesWithoutRowsAndKeysWithoutNames) {
    const UsKeyboardLayout us;
    const struct {
        std::int32_t virtualKey;
        const char* name;
    } names[] = {{0x29, "Select"}, {0x2B, "Execute"}, {0x2F, "Help"}, {0x10, ""},
                 {0x00, ""},       {0xFF, ""},        {-1, ""},       {0x1000, ""}};
    for (const auto& n : names) {
        EXPECT_STREQ(keyNameAscii(n.virtualKey), n.name);
        // Preset to 77 to show that a failed conversion writes 0 rather than leaving the old
        // value.
        std::int32_t usage = 77;
        EXPECT_FALSE(usageFromVirtualKey(n.virtualKey, usage, us)) << n.virtualKey;
        EXPECT_EQ(usage, 0);
    }
    // Rejected usages: 0, gaps inside the table (50, 0x64), values near its ends (1, 3, 0xE8 after
    // R_WIN, 0xF5 after Side Button 2) and values past the byte range (0xFF, 256, -1).
    for (std::int32_t usage : {0, 50, 1, 3, 0x64, 0xE8, 0xF5, 0xFF, 256, -1}) {
        std::int32_t virtualKey = 77;
        EXPECT_FALSE(virtualKeyFromUsage(usage, virtualKey, us)) << usage;
        EXPECT_EQ(virtualKey, 0);
    }
}

// A typing key's usage follows its scan code under the given layout. Trace for A under French:
// 0x41 gives scan 0x10, the table row with scan 0x10 is Q, so usage 0x14. Keys with scan code 0
// keep their fixed usage under any layout.
TEST(KeyCodeTable, TypingKeysFollowThePhysicalPositionUnderAFrenchLayout) {
    const UsKeyboardLayout us;
    const FrenchKeyboardLayout french;
    const struct {
        std::int32_t virtualKey;
        std::int32_t usUsage;
        std::int32_t frenchUsage;
    } cases[] = {
        {0x41, 0x04, 0x14},  // A sits where a US keyboard has Q
        {0x51, 0x14, 0x04}, {0x5A, 0x1D, 0x1A},
        {0x57, 0x1A, 0x1D}, {0x4D, 0x10, 0x33},  // M on the semicolon key
        {0xBC, 0x36, 0x10},                      // comma on the M key
        {0x42, 0x05, 0x05},                      // B stays
        {0x70, 0x3A, 0x3A},                      // F1
        {0x25, 0x50, 0x50},                      // Left arrow: fixed pair
        {0xA0, 0xE1, 0xE1},                      // L_Shift: fixed pair
    };
    for (const auto& c : cases) {
        std::int32_t usage = 0;
        EXPECT_TRUE(usageFromVirtualKey(c.virtualKey, usage, us));
        EXPECT_EQ(usage, c.usUsage) << c.virtualKey;
        EXPECT_TRUE(usageFromVirtualKey(c.virtualKey, usage, french));
        EXPECT_EQ(usage, c.frenchUsage) << c.virtualKey;
        std::int32_t virtualKey = 0;
        // Converting the French usage back must return the original virtual key, so a stored key
        // is shown as the same key again.
        EXPECT_TRUE(virtualKeyFromUsage(c.frenchUsage, virtualKey, french));
        EXPECT_EQ(virtualKey, c.virtualKey) << "shown as the same key again";
    }
    // The label takes its key name from the layout: usage 0x14 reads "A" under French and "Q"
    // under US.
    EXPECT_EQ(label(0, 0x14, french), "A");
    EXPECT_EQ(label(0, 0x14, us), "Q");
    EXPECT_EQ(label(0, 0x33, french), "M");
    EXPECT_EQ(label(0, 0x33, us), ";");
}

TEST(KeyCodeTable, ATypingKeyTheLayoutDoesNotPlaceKeepsItsOwnUsage) {
    const FrenchKeyboardLayout french;
    std::int32_t usage = 0;
    // The French layout has no key for VK_OEM_1 (the US semicolon position holds M).
    EXPECT_TRUE(usageFromVirtualKey(0xBA, usage, french));
    EXPECT_EQ(usage, 0x33);
}

// Bits 0x01, 0x02, 0x04 and 0x08 add Ctrl, Shift, Alt and Win in that order; higher bits add
// nothing (0xF0 gives just "Enter"). A usage without a row or name still gets its prefixes, so
// 0x00, 50 and 0xF7 end in "+" or give "".
TEST(KeyComboLabel, ModifierPrefixesInFixedOrder) {
    const UsKeyboardLayout us;
    const struct {
        std::uint8_t modifiers;
        std::uint8_t usage;
        const char* label;
    } cases[] = {
        {0x03, 0x04, "Ctrl+Shift+A"},
        {0x00, 0x04, "A"},
        {0x01, 0x00, "Ctrl+"},
        {0x01, 50, "Ctrl+"},
        {0x00, 0x00, ""},
        {0x0F, 0x3A, "Ctrl+Shift+Alt+Win+F1"},
        {0xF0, 0x28, "Enter"},
        {0xFF, 0x29, "Ctrl+Shift+Alt+Win+Esc"},
        {0x04, 0x58, "Alt+Num_ "},
        {0x08, 0xE7, "Win+R_WIN"},
        {0x02, 0xF0, "Shift+Left Button"},
        {0x02, 0xF7, "Shift+"},
        {0x0A, 0x2C, "Shift+Win+Space"},
        {0x05, 0x31, "Ctrl+Alt+\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(label(c.modifiers, c.usage, us), c.label)
            << int(c.modifiers) << " " << int(c.usage);
    }
}

}  // namespace
}  // namespace thrymax
