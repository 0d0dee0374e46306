// What both platforms' macro file writers share.

#include "settings/MacroFileIo.h"

namespace thrymax {

namespace {

// Appends value in lowercase hex without leading zeros: nibbles are collected least significant
// first, then pushed in reverse; 0 gives "0", 0x2F gives "2f".
void appendHex(std::u16string& text, unsigned long value) {
    char16_t digits[2 * sizeof value];
    int n = 0;
    do {
        const unsigned digit = static_cast<unsigned>(value & 0xF);
        digits[n++] = static_cast<char16_t>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        value >>= 4;
    } while (value != 0);
    while (n > 0) text.push_back(digits[--n]);
}

}  // namespace

// Path "a.macro", stamp 0x1f and attempt 2 give "a.macro.1f-2.tmp".
std::u16string macroFileScratchName(const std::u16string& path, unsigned long stamp,
                                    unsigned attempt) {
    std::u16string name = path;
    name.push_back(u'.');
    appendHex(name, stamp);
    name.push_back(u'-');
    appendHex(name, attempt);
    name += u".tmp";
    return name;
}

}  // namespace thrymax
