#pragma once
// A skin description file parsed once, answering lookups the way the platform's profile reader
// (GetPrivateProfileString) answers them for the same bytes:
// - the text is UTF-8 after a UTF-8 byte-order mark, UTF-16 (either byte order) after a UTF-16
//   mark, and the ANSI code page otherwise;
// - lines end at any run of CR and LF; blanks (tab to CR, ^Z and space) around a line, a section
//   name, a key and a value do not count;
// - "[name]" starts a section (up to the last ']' of the line); a line without '=' is a key with
//   no value (a lookup gives the default), otherwise the key ends at the first '=';
// - section and key names match without regard to the case of A-Z (other letters must match
//   exactly); only the first section of a name is searched, and in it the first key of the name
//   wins;
// - a value in matching single or double quotes loses them.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SkinDescription {
public:
    // Turns bytes without a byte-order mark into UTF-16 (the ANSI code page), or, when `utf8`,
    // bytes after a UTF-8 mark.
    using Decoder = std::function<std::u16string(std::string_view bytes, bool utf8)>;

    SkinDescription() = default;

    // Parses the bytes of a description file.
    static SkinDescription Parse(std::string_view bytes, const Decoder& decode);

    // The value as stored (quotes kept); nullptr when the section or key is missing or the key
    // has no '='.
    const std::u16string* Find(std::u16string_view section, std::u16string_view key) const;

    // The value the platform's reader copies into a buffer of `room` characters (room > 0):
    // quotes stripped, `fallback` (trailing spaces removed) when missing, at most room - 1
    // characters.
    std::u16string Lookup(std::u16string_view section, std::u16string_view key,
                          std::u16string_view fallback, size_t room) const;

private:
    struct Entry {
        std::u16string name;  // A-Z lowered
        std::u16string value;
        bool hasValue = false;
    };
    struct Section {
        std::u16string name;  // A-Z lowered
        std::vector<Entry> entries;
    };
    std::vector<Section> m_sections;  // the first one holds the lines before any header
};
