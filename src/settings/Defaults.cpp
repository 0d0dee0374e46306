/*
 * Writes the factory settings field by field: a fixed function code for each button index, and for
 * every profile the name "Default" plus its number, fixed pointer, DPI and light values from the
 * tables below, and default button records. Only the named fields and the button array are
 * written, so other bytes of the block keep what they held.
 */
#include "settings/Defaults.h"

#include <cstring>

namespace thrymax {

namespace {

// The same eight values fill both dpiValues and dpiValuesAlt.
constexpr std::int32_t kDefaultDpiValues[kDpiStages] = {8, 12, 24, 32, 62, 9, 10, 11};
constexpr Colour kDefaultDpiColors[kDpiStages] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFF00FF,
                                                  0x00FFFF, 0xFFFF00, 0x00FFFF, 0x0080FF};
constexpr Colour kDefaultLightColors[8] = {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF,
                                           0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x808080};
constexpr std::int32_t kDefaultLightExtra[6] = {0, 2, 0, 2, 4, 255};

// memcpy writes the four bytes of a little-endian word into a byte array without alignment
// concerns; 0x01010101 sets four bytes to 1.
void put32(void* field, std::uint32_t value) { std::memcpy(field, &value, sizeof value); }

// Writes "Default<number>" and its terminator; characters after the terminator stay as they were.
void writeDefaultName(char16_t* name, int number) {
    const char prefix[] = "Default";
    int n = 0;
    for (const char* p = prefix; *p; ++p) name[n++] = static_cast<char16_t>(*p);
    char digits[12];
    int count = 0;
    unsigned value = static_cast<unsigned>(number);
    // Digits are collected lowest first and written in reverse, so 3 gives "Default3"; numbers
    // 1..5 need nine characters with the terminator.
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) name[n++] = static_cast<char16_t>(digits[--count]);
    name[n] = u'\0';
}

}  // namespace

std::uint8_t defaultFunctionCode(int buttonIndex) {
    switch (buttonIndex) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 7;
        case 4:
            return 8;
        case 5:
            return 13;
        case 18:
            return 9;
        case 19:
            return 10;
        default:
            // Indexes 6..17 share code 6; any index outside 0..19 gets 0.
            return (buttonIndex >= 6 && buttonIndex <= 17) ? 6 : 0;
    }
}

void fillDefaultButtons(ProfileRecord& profile) {
    // Zeroing the whole array first clears the macro fields and reserved226 before each record
    // gets its index and code.
    std::memset(profile.buttons, 0, sizeof profile.buttons);
    for (int j = 0; j < kButtonsPerProfile; ++j) {
        ButtonRecord& button = profile.buttons[j];
        button.buttonIndex = static_cast<std::uint8_t>(j);
        button.functionCode = defaultFunctionCode(j);
    }
}

void fillDefaults(SettingsBlock& block) {
    block.currentProfile = 0;
    for (int i = 0; i < kProfileCount; ++i) {
        ProfileRecord& p = block.profiles[i];
        writeDefaultName(p.name, i + 1);
        p.extraText[0] = u'\0';
        p.doubleClickLevel = 6;
        p.wheelLines = 3;
        p.wheelByPage = 0;
        p.pointerSpeedLevel = 6;
        p.accelValue = 10;
        p.enhancePrecision = 0;
        p.perfParam = 10;
        p.sensitivityX = 10;
        p.sensitivityY = 10;
        p.sensitivityLinked = 1;
        put32(&p.dpiEnabled[0], 0x01010101u);
        // Bytes 0..3 get 1, and byte 4 gets 1 with bytes 5..7 zero, so of the eight dpiEnabled
        // bytes the first five are set.
        put32(&p.dpiEnabled[4], 1u);
        std::memcpy(p.dpiValues, kDefaultDpiValues, sizeof p.dpiValues);
        std::memcpy(p.dpiValuesAlt, kDefaultDpiValues, sizeof p.dpiValuesAlt);
        p.dpiAltFlag = 1;
        p.currentDpiStage = 1;
        std::memcpy(p.dpiColors, kDefaultDpiColors, sizeof p.dpiColors);
        p.perfByte = 0;
        p.perfParam2 = 2;
        p.selectorIndex = 2;
        p.lightEffect = 2;
        p.lightValue = 0;
        p.lightRate = 2;
        p.lightColorIndex = 10;
        p.lightColor = 0x0000FF;
        put32(&p.lightColorFlags[0], 0x01010101u);
        put32(&p.lightColorFlags[4], 0x01010101u);
        std::memcpy(p.lightColors, kDefaultLightColors, sizeof p.lightColors);
        std::memcpy(p.lightExtra, kDefaultLightExtra, sizeof p.lightExtra);
        p.tailValue = 2;
        fillDefaultButtons(p);
    }
}

}  // namespace thrymax
