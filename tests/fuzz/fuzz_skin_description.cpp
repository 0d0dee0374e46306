// Fuzzes the skin description parser: any bytes parse, and every lookup of a section and key taken
// from the input gives a value that fits the buffer it is read into.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "skin/SkinDescription.h"

namespace {

// Bytes as Latin-1 (the ANSI page) or, after a UTF-8 mark, one character per byte as well: the
// parser must cope with whatever a decoder gives.
std::u16string decode(std::string_view bytes, bool) {
    return std::u16string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const SkinDescription description = SkinDescription::Parse(bytes, decode);
    // Names to look up: the first line's halves around its first '='.
    const std::string_view line = bytes.substr(0, bytes.find('\n'));
    const size_t equals = line.find('=');
    const std::u16string section(line.begin(), line.begin() + (equals == line.npos ? 0 : equals));
    const std::u16string key(line.begin() + (equals == line.npos ? 0 : equals + 1), line.end());
    for (size_t room : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, size_t{4096}}) {
        const std::u16string value = description.Lookup(section, key, u" 'd' ", room);
        if (room == 0 ? !value.empty() : value.size() > room - 1) std::abort();
        if (value.find(u'\0') != value.npos) std::abort();
    }
    return 0;
}
