/*
 * Parses a profile-style description into in-memory sections of entries, so lookups scan vectors
 * instead of bytes. Parse decodes by byte-order mark, splits lines and files each line as a header
 * or as an entry of the section last opened. Names are kept trimmed, cut at any NUL and with A-Z
 * lowered. Find normalises the asked names the same way and returns the first match. Lookup builds
 * on Find to apply the default, the quote stripping and the buffer-size cut.
 */
#include "skin/SkinDescription.h"

#include <algorithm>

namespace {

bool isBlank(char16_t c) { return (c >= 0x09 && c <= 0x0d) || c == 0x1a || c == u' '; }

// Blanks off both ends of [begin, end).
void trim(const char16_t*& begin, const char16_t*& end) {
    while (begin < end && isBlank(*begin)) ++begin;
    while (end > begin && isBlank(end[-1])) --end;
}

void lower(std::u16string& name) {
    for (char16_t& c : name) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
}

// A name or value as the reader keeps it: a NUL character ends it.
std::u16string stored(const char16_t* begin, const char16_t* end) {
    return std::u16string(begin, std::find(begin, end, u'\0'));
}

std::u16string decodeText(std::string_view bytes, const SkinDescription::Decoder& decode) {
    auto byteAt = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The UTF-8 mark is dropped before the decoder sees the rest with `utf8` set.
    if (bytes.size() >= 3 && byteAt(0) == 0xEF && byteAt(1) == 0xBB && byteAt(2) == 0xBF)
        return decode(bytes.substr(3), true);
    if (bytes.size() >= 2) {
        // The first two bytes are read low byte first. FF FE gives 0xFEFF, so the following pairs
        // are taken low byte first. FE FF gives 0xFFFE, and each pair is swapped.
        const unsigned mark = byteAt(0) | (byteAt(1) << 8);
        if (mark == 0xFEFF || mark == 0xFFFE) {
            const bool swapped = mark == 0xFFFE;
            std::u16string text;
            text.reserve(bytes.size() / 2 - 1);
            // The loop stops before a lone trailing byte, which is dropped.
            for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
                const unsigned lo = swapped ? byteAt(i + 1) : byteAt(i);
                const unsigned hi = swapped ? byteAt(i) : byteAt(i + 1);
                text.push_back(static_cast<char16_t>(lo | (hi << 8)));
            }
            return text;
        }
    }
    return decode(bytes, false);
}

}  // namespace

SkinDescription SkinDescription::Parse(std::string_view bytes, const Decoder& decode) {
    SkinDescription description;
    if (bytes.empty()) return description;

    const std::u16string text = decodeText(bytes, decode);
    auto& sections = description.m_sections;
    sections.emplace_back();  // the lines before the first header
    const char16_t* const textEnd = text.data() + text.size();
    const char16_t* next = text.data();
    while (next < textEnd) {
        const char16_t* begin = next;
        while (next < textEnd && *next != u'\n' && *next != u'\r') ++next;
        const char16_t* end = next;
        while (next < textEnd && (*next == u'\n' || *next == u'\r')) ++next;
        trim(begin, end);
        // Empty and all-blank lines add nothing.
        if (begin == end) continue;

        if (*begin == u'[') {
            const char16_t* close = end;
            while (close > begin && close[-1] != u']') --close;
            if (close > begin) {  // close is just past the last ']'
                const char16_t* nameBegin = begin + 1;
                const char16_t* nameEnd = close - 1;
                trim(nameBegin, nameEnd);
                Section section;
                section.name = stored(nameBegin, nameEnd);
                lower(section.name);
                sections.push_back(std::move(section));
                continue;
            }
        }

        Entry entry;
        // Only the first '=' splits the line; later ones stay in the value. A line without '='
        // keeps hasValue false, so Find reports it as missing.
        const char16_t* equals = std::find(begin, end, u'=');
        const char16_t* nameEnd = end;
        if (equals != end) {
            nameEnd = equals;
            while (nameEnd > begin && isBlank(nameEnd[-1])) --nameEnd;
            const char16_t* valueBegin = equals + 1;
            while (valueBegin < end && isBlank(*valueBegin)) ++valueBegin;
            entry.value = stored(valueBegin, end);
            entry.hasValue = true;
        }
        entry.name = stored(begin, nameEnd);
        lower(entry.name);
        // Entries go to the last section pushed, which is the unnamed first one until a header
        // appears.
        sections.back().entries.push_back(std::move(entry));
    }
    return description;
}

const std::u16string* SkinDescription::Find(std::u16string_view section,
                                            std::u16string_view key) const {
    auto lowered = [](std::u16string_view name) {
        const char16_t* begin = name.data();
        const char16_t* end = begin + name.size();
        trim(begin, end);
        std::u16string result = stored(begin, end);
        lower(result);
        return result;
    };
    // Asked names get the same trim, NUL cut and A-Z lowering as stored ones, so " MAIN " finds
    // section "main". An empty section name matches the unnamed first section, since it comes
    // before any "[]" header.
    const std::u16string sectionName = lowered(section);
    const std::u16string keyName = lowered(key);
    for (const Section& s : m_sections) {
        if (s.name != sectionName) continue;
        // Only the first section of the name is searched.
        for (const Entry& e : s.entries) {
            // A matching key without '=' ends the search as a miss, even when a later entry of
            // that name has a value.
            if (e.name == keyName) return e.hasValue ? &e.value : nullptr;
        }
        return nullptr;
    }
    return nullptr;
}

std::u16string SkinDescription::Lookup(std::u16string_view section, std::u16string_view key,
                                       std::u16string_view fallback, size_t room) const {
    // Zero is turned away here because room - 1 below would wrap around.
    if (room == 0) return std::u16string();
    std::u16string value;
    if (const std::u16string* found = Find(section, key)) {
        value = *found;
    } else {
        // The default loses its trailing spaces, all but its first character.
        value = stored(fallback.data(), fallback.data() + fallback.size());
        while (value.size() > 1 && value.back() == u' ') value.pop_back();
    }
    bool quoted = false;
    if (value.size() > 1 && (value[0] == u'"' || value[0] == u'\'') && value.back() == value[0]) {
        quoted = true;
        value.erase(0, 1);
    }
    // Copied like lstrcpyn into `room` characters; the closing quote goes when the buffer holds
    // the rest of the value (and, at exactly its length, one more character with it).
    const size_t length = value.size();
    value.resize(std::min(length, room - 1));
    // Stored 'abc' becomes abc' (length 4). Room 4096 keeps abc. Room 4 cuts it to abc and then
    // drops the c too, giving ab. Room 3 cuts it to ab and, since 3 < 4, drops nothing.
    if (quoted && room >= length && !value.empty()) value.pop_back();
    return value;
}
