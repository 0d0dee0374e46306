/*
 * Reads and writes the program-to-profile links file and answers lookups on the links it holds.
 * `read` checks the whole JSON text in a fixed order: size, syntax, top-level fields, version,
 * switchByProgram, then each link. It stops at the first problem with a one-line reason, and only
 * a text that passes every check replaces `links_` and `enabled_`. `set`, `find` and `forget`
 * match programs through `samePath`, and `read` and `set` both refuse what `absolutePath` rejects,
 * so the list never holds two links for one program. `write` gives back text in the shape `read`
 * accepts.
 */
#include "monitor/core/ProgramLinks.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "settings/Utf16Text.h"

namespace monitor {

namespace {

// Both separators count, so paths written with '/' are accepted and matched like those with '\'.
bool separator(char16_t c) { return c == u'\\' || c == u'/'; }

bool asciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// "." or ".." as a whole part of the path after `from`.
bool hasDotPart(std::u16string_view path, std::size_t from) {
    std::size_t start = from;
    // Running to `path.size()` inclusive closes the last part at the end of the text. For
    // "C:\Games\..\x.exe" from 3 the parts are "Games", ".." and "x.exe", so this returns true;
    // empty parts from doubled separators are not refused.
    for (std::size_t i = from; i <= path.size(); ++i) {
        if (i == path.size() || separator(path[i])) {
            const std::u16string_view part = path.substr(start, i - start);
            if (part == u"." || part == u"..") return true;
            start = i + 1;
        }
    }
    return false;
}

// Index 2 gives "links[2]", the prefix of every reason about that entry.
std::string linkName(std::size_t index) { return "links[" + std::to_string(index) + "]"; }

// A field name from the file as the one-line reason shows it: control characters escaped, and
// cut after 40 bytes at a character's start, so a name made of line breaks or of thousands of
// letters still gives one short line.
std::string shownField(const std::string& key) {
    constexpr std::size_t kShown = 40;
    std::string shown;
    std::size_t i = 0;
    for (; i < key.size() && i < kShown; ++i) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        if (c < 0x20 || c == 0x7f) {
            static const char kHex[] = "0123456789abcdef";
            shown += "\\u00";
            shown += kHex[c >> 4];
            shown += kHex[c & 0xf];
        } else {
            shown += static_cast<char>(c);
        }
    }
    while (i < key.size() && (static_cast<unsigned char>(key[i]) & 0xc0) == 0x80) shown += key[i++];
    // "..." marks a key that was cut, so a shown name is not taken for the whole.
    if (i < key.size()) shown += "...";
    return shown;
}

}  // namespace

bool ProgramLinks::absolutePath(std::u16string_view path) {
    // Any NUL unit refuses the path before its prefix is looked at.
    if (path.find(u'\0') != std::u16string_view::npos) return false;
    std::size_t rest = 0;
    // The drive form needs at least one unit after "C:\" (size 4), so "C:\" alone is refused;
    // `rest` 3 starts the dot check after the prefix.
    if (path.size() >= 4 && asciiLetter(path[0]) && path[1] == u':' && separator(path[2])) {
        rest = 3;
    } else if (path.size() >= 5 && separator(path[0]) && separator(path[1]) &&
               !separator(path[2]) && path[2] != u'?' && path[2] != u'.') {
        // The network form needs two separators and a server name that starts with no separator,
        // '?' or '.', so "\\?\..." and "\\.\..." are refused; at least five units, as in "\\s\a".
        rest = 2;
    } else {
        return false;
    }
    // A folder is no program: the path names a file after its last separator.
    if (separator(path.back())) return false;
    // Dot parts are checked from `rest` on, so a network path's server name is checked too;
    // "C:\a\.\b.exe" is refused.
    return !hasDotPart(path, rest);
}

// Each UTF-16 unit is compared with its counterpart, so lengths must match first;
// "C:/Games/GAME.EXE" and "c:\games\game.exe" are the same program.
bool ProgramLinks::samePath(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = a[i] == u'/' ? u'\\' : a[i];
        const char16_t y = b[i] == u'/' ? u'\\' : b[i];
        if (thrymax::foldCase(x) != thrymax::foldCase(y)) return false;
    }
    return true;
}

// With no separator the whole text is the name. The result views `path`, so it lives no longer
// than that text.
std::u16string_view ProgramLinks::programName(std::u16string_view path) {
    const std::size_t last = path.find_last_of(u"\\/");
    return last == std::u16string_view::npos ? path : path.substr(last + 1);
}

// Builds into locals and assigns the members only at the end, so every early return leaves the
// links and the switch as they were, with `ok` false.
ProgramLinks::ReadResult ProgramLinks::read(std::string_view text) {
    ReadResult result;
    if (text.size() > kMaxFileSize) {
        result.reason = "the file is larger than " + std::to_string(kMaxFileSize) + " bytes";
        return result;
    }
    // Exceptions are off, so bad syntax gives a discarded value instead of throwing.
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        result.reason = "not JSON";
        return result;
    }
    if (!root.is_object()) {
        result.reason = "not a JSON object";
        return result;
    }
    // Unknown top-level keys are checked before any value, so a misspelled field is the reason
    // even when other fields are wrong too.
    for (const auto& item : root.items()) {
        if (item.key() != "version" && item.key() != "links" && item.key() != "switchByProgram") {
            result.reason = shownField(item.key()) + ": not a field of this file";
            return result;
        }
    }
    const auto version = root.find("version");
    if (version == root.end()) {
        result.reason = "version: missing";
        return result;
    }
    if (!version->is_number_integer()) {
        result.reason = "version: not a whole number";
        return result;
    }
    // Compared as JSON, so a huge integer is refused without any conversion to int; `dump` shows
    // the value found.
    if (*version != kVersion) {
        result.reason = "version " + version->dump() + " is not known (this monitor reads " +
                        std::to_string(kVersion) + ")";
        return result;
    }
    // A missing switchByProgram keeps switching on; when present it must be a boolean.
    bool enabled = true;
    const auto switching = root.find("switchByProgram");
    if (switching != root.end()) {
        if (!switching->is_boolean()) {
            result.reason = "switchByProgram: not true or false";
            return result;
        }
        enabled = switching->get<bool>();
    }
    const auto list = root.find("links");
    if (list == root.end()) {
        result.reason = "links: missing";
        return result;
    }
    if (!list->is_array()) {
        result.reason = "links: not a list";
        return result;
    }
    std::vector<ProgramLink> links;
    // Each entry in turn must be an object with only "program" and "profile", hold a full program
    // path and an integer profile 1..5, and name no program of an earlier link.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        const std::string name = linkName(i);
        if (!entry.is_object()) {
            result.reason = name + ": not an object";
            return result;
        }
        for (const auto& item : entry.items()) {
            if (item.key() != "program" && item.key() != "profile") {
                result.reason = name + "." + shownField(item.key()) + ": not a field of a link";
                return result;
            }
        }
        const auto program = entry.find("program");
        const auto profile = entry.find("profile");
        if (program == entry.end()) {
            result.reason = name + ".program: missing";
            return result;
        }
        if (!program->is_string()) {
            result.reason = name + ".program: not text";
            return result;
        }
        ProgramLink link;
        // Converted to UTF-16 before the path check, so paths read from the file meet the same
        // rule as those given to `set`.
        link.program = thrymax::fromUtf8(program->get_ref<const std::string&>());
        if (!absolutePath(link.program)) {
            result.reason = name + ".program: not the full path of a program";
            return result;
        }
        if (profile == entry.end()) {
            result.reason = name + ".profile: missing";
            return result;
        }
        if (!profile->is_number_integer()) {
            result.reason = name + ".profile: not a whole number";
            return result;
        }
        // The range is checked on the JSON value before `get<int>`, so that conversion cannot
        // overflow.
        if (*profile < 1 || *profile > 5) {
            result.reason = name + ".profile: " + profile->dump() + " is not a profile 1..5";
            return result;
        }
        link.profile = profile->get<int>();
        // "C:\A.exe" and "c:/a.exe" count as one program; the reason names the earlier index, as
        // in "links[3].program: the same program as links[0]".
        for (std::size_t j = 0; j < links.size(); ++j) {
            if (samePath(links[j].program, link.program)) {
                result.reason = name + ".program: the same program as " + linkName(j);
                return result;
            }
        }
        links.push_back(std::move(link));
    }
    links_ = std::move(links);
    enabled_ = enabled;
    result.ok = true;
    return result;
}

std::string ProgramLinks::write() const {
    // ordered_json keeps insertion order, so the file lists version, switchByProgram, then links,
    // and switchByProgram is written even when true.
    nlohmann::ordered_json root;
    root["version"] = kVersion;
    root["switchByProgram"] = enabled_;
    root["links"] = nlohmann::ordered_json::array();
    for (const ProgramLink& link : links_) {
        nlohmann::ordered_json entry;
        entry["program"] = thrymax::toUtf8(link.program);
        entry["profile"] = link.profile;
        root["links"].push_back(std::move(entry));
    }
    // Indented by two spaces; the replace handler puts U+FFFD in place of invalid UTF-8, so such a
    // path does not make the dump throw.
    return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// A linear search; the pointer is into `links_`, so `set`, `forget` or `read` can invalidate it.
const ProgramLink* ProgramLinks::find(std::u16string_view program) const {
    for (const ProgramLink& link : links_) {
        if (samePath(link.program, program)) return &link;
    }
    return nullptr;
}

// Same checks as `read`; an existing link keeps its place and only its profile changes, a new one
// goes at the end.
bool ProgramLinks::set(std::u16string_view program, int profile) {
    if (!absolutePath(program) || profile < 1 || profile > 5) return false;
    for (ProgramLink& link : links_) {
        if (samePath(link.program, program)) {
            link.profile = profile;
            return true;
        }
    }
    links_.push_back(ProgramLink{std::u16string(program), profile});
    return true;
}

// Links hold no duplicates, so erasing the first match removes the program's only link.
bool ProgramLinks::forget(std::u16string_view program) {
    const auto found = std::find_if(links_.begin(), links_.end(), [&](const ProgramLink& link) {
        return samePath(link.program, program);
    });
    if (found == links_.end()) return false;
    links_.erase(found);
    return true;
}

}  // namespace monitor
