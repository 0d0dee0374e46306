/*
 * Converts a MacroRecord to and from the text of a macro file. Encoding writes the record's 216
 * raw bytes as uppercase hex, appends the low byte of their sum, and wraps the value in a one-key
 * "Macros" section. Decoding first normalizes the file bytes: UTF-16LE with a byte-order mark is
 * narrowed to ASCII, and a UTF-8 mark is dropped. It then scans lines for the first "Macros"
 * section and its key "0", and checks length, digits and checksum before anything reaches the
 * record. The helpers in the anonymous namespace serve only the decoder.
 */
#include "settings/MacroFileCodec.h"

#include <cstring>

namespace thrymax {

namespace {

// Gives the digit's value 0..15, or -1 for any other character, which decodeMacroValue reports as
// notHexadecimal.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lowercases only ASCII A..Z by adding 32, so every other byte, including the '?' from
// narrowUtf16, must match exactly.
bool equalsAsciiIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// Text of a UTF-16LE file with byte-order mark, narrowed: characters above 0x7F become '?',
// which is never part of a name or a digit that matters here.
std::string narrowUtf16(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() / 2);
    // Starts at 2 to skip the byte-order mark; a lone trailing byte is dropped because each step
    // needs a full pair.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Little-endian pair: bytes 0x41 0x00 give c = 0x41, 'A'.
        const unsigned c = static_cast<unsigned char>(bytes[i]) |
                           (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

}  // namespace

const char* describeMacroFileStatus(MacroFileStatus status) {
    switch (status) {
        case MacroFileStatus::ok:
            return "ok";
        case MacroFileStatus::noSection:
            return "no section \"Macros\"";
        case MacroFileStatus::noKey:
            return "no key \"0\" in section \"Macros\"";
        case MacroFileStatus::wrongLength:
            return "value is not 434 characters long";
        case MacroFileStatus::notHexadecimal:
            return "value holds a character that is not a hex digit";
        case MacroFileStatus::badChecksum:
            return "checksum does not match";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "unknown";
}

// Same sum decodeMacroValue computes over decoded bytes, so an encoded record always passes its
// own check; bytes summing to 0x1A3 give 0xA3.
unsigned macroChecksum(const MacroRecord& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    unsigned sum = 0;
    for (std::size_t i = 0; i < kMacroRecordSize; ++i) sum += bytes[i];
    return sum & 0xFF;
}

std::string encodeMacroValue(const MacroRecord& record) {
    static const char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    std::string value;
    value.reserve(kMacroValueDigits);
    for (std::size_t i = 0; i < kMacroRecordSize; ++i) {
        // High nibble first: byte 0x3C becomes "3C".
        value += kDigits[bytes[i] >> 4];
        value += kDigits[bytes[i] & 0x0F];
    }
    // The checksum's two digits complete the 432 data digits to 434.
    const unsigned sum = macroChecksum(record);
    value += kDigits[sum >> 4];
    value += kDigits[sum & 0x0F];
    return value;
}

std::string encodeMacroFile(const MacroRecord& record) {
    return "[Macros]\r\n0=" + encodeMacroValue(record) + "\r\n";
}

MacroFileStatus decodeMacroValue(std::string_view value, MacroRecord& record) {
    // Checking length first keeps value[2 * i + 1] within the 434 characters in the loop below.
    if (value.size() != kMacroValueDigits) return MacroFileStatus::wrongLength;
    // One extra slot takes the checksum byte from the last two digits, which is why the loop runs
    // to kMacroRecordSize inclusive.
    unsigned char bytes[kMacroRecordSize + 1];
    for (std::size_t i = 0; i <= kMacroRecordSize; ++i) {
        const int high = hexValue(value[2 * i]);
        const int low = hexValue(value[2 * i + 1]);
        if (high < 0 || low < 0) return MacroFileStatus::notHexadecimal;
        bytes[i] = static_cast<unsigned char>(high * 16 + low);
    }
    unsigned sum = 0;
    for (std::size_t i = 0; i < kMacroRecordSize; ++i) sum += bytes[i];
    if ((sum & 0xFF) != bytes[kMacroRecordSize]) return MacroFileStatus::badChecksum;
    // Copying only after every check passes leaves the record untouched on any refusal.
    std::memcpy(&record, bytes, kMacroRecordSize);
    return MacroFileStatus::ok;
}

MacroFileStatus decodeMacroFile(std::string_view fileBytes, MacroRecord& record) {
    std::string converted;
    // FF FE marks UTF-16LE; `converted` must outlive the loop because fileBytes now views it.
    if (fileBytes.size() >= 2 && static_cast<unsigned char>(fileBytes[0]) == 0xFF &&
        static_cast<unsigned char>(fileBytes[1]) == 0xFE) {
        converted = narrowUtf16(fileBytes);
        fileBytes = converted;
    } else if (fileBytes.size() >= 3 && fileBytes.substr(0, 3) == "\xEF\xBB\xBF") {
        fileBytes.remove_prefix(3);
    }

    bool sectionFound = false;
    bool inSection = false;
    while (!fileBytes.empty()) {
        // On a last line without '\n' find gives npos, substr takes the rest, and the whole
        // remainder is consumed, ending the loop.
        const std::size_t end = fileBytes.find('\n');
        // Trimming also strips the CR of a CR LF line ending.
        std::string_view line = trim(fileBytes.substr(0, end));
        fileBytes.remove_prefix(end == std::string_view::npos ? fileBytes.size() : end + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Text between '[' and ']', or the rest of the line when ']' is missing; "[ macros ]"
            // yields "macros", which matches.
            const std::string_view name =
                trim(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            // Only the first section of that name counts, as with the platform's reader.
            if (sectionFound) break;
            // Before the section is found, a header of another name turns inSection off; after it
            // is found, any header already stopped the scan above.
            inSection = equalsAsciiIgnoringCase(name, "Macros");
            sectionFound = inSection;
            continue;
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // " 0 = ..." matches after trimming; keys like "00" do not.
        if (trim(line.substr(0, equals)) != "0") continue;
        // The first key "0" decides the result, even when its value is refused; later lines are
        // not read.
        return decodeMacroValue(trim(line.substr(equals + 1)), record);
    }
    // noKey also covers a "Macros" section that ended at the next header without key "0".
    return sectionFound ? MacroFileStatus::noKey : MacroFileStatus::noSection;
}

}  // namespace thrymax
