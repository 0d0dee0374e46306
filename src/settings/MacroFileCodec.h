#pragma once
// The text of a macro file ("*.macro"): an INI file whose key "0" of section "Macros" holds the
// 216 bytes of one MacroRecord as 432 uppercase hexadecimal digits followed by two digits of the
// checksum (the sum of the 216 bytes modulo 256). The files the tool writes hold nothing else:
// "[Macros]" CR LF "0=" digits CR LF, plain ASCII.
//
// This codec reads and writes exactly what the platform's private-profile struct calls do; the
// Windows program itself uses those calls (MacroFileIo), the inspector and the tests use this.

#include <string>
#include <string_view>

#include "settings/MacroRecord.h"

namespace thrymax {

constexpr std::size_t kMacroValueDigits = 2 * kMacroRecordSize + 2;  // 434

enum class MacroFileStatus {
    ok,
    noSection,       // no section "Macros"
    noKey,           // the section has no key "0"
    wrongLength,     // the value is not 434 characters long
    notHexadecimal,  // a character of the value is not a hexadecimal digit
    badChecksum,     // the checksum does not match the 216 bytes
};

// A short English description of a status, for tools and messages in logs.
const char* describeMacroFileStatus(MacroFileStatus status);

// The sum of the record's 216 bytes modulo 256.
unsigned macroChecksum(const MacroRecord& record);

// The 434-character value of key "0".
std::string encodeMacroValue(const MacroRecord& record);

// The whole file as the tool writes it.
std::string encodeMacroFile(const MacroRecord& record);

// Decodes a value of key "0": exactly 434 hexadecimal digits (either letter case) whose checksum
// matches. On success the record receives the 216 bytes unchanged; otherwise it is untouched.
MacroFileStatus decodeMacroValue(std::string_view value, MacroRecord& record);

// Finds key "0" of section "Macros" in the file's text (ANSI/UTF-8, or UTF-16LE with a byte-order
// mark; section and key names without regard to letter case, blanks around names and values
// ignored, lines starting with ';' are comments, other sections and keys ignored; only the first
// section "Macros" and its first key "0" count) and decodes it.
MacroFileStatus decodeMacroFile(std::string_view fileBytes, MacroRecord& record);

}  // namespace thrymax
