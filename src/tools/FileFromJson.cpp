/*
 * Turns the inspector's JSON back into file bytes. read strips a byte order mark or converts
 * UTF-16 input, parses it and dispatches on "kind". Each reader then fills a zeroed record field
 * by field and returns its raw bytes. Fields wraps one JSON object with its path from the root, so
 * every failure throws a Refusal whose text names the field, such as
 * "profiles[2].buttons[5].keyCode". read catches that, or a parse error, and reports the first
 * problem with no bytes. Integers are range-checked against their stored type, and hexadecimal
 * members restore the bytes the inspector prints only when they are set.
 */
#include "tools/FileFromJson.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "settings/MacroFileCodec.h"
#include "settings/MacroRecord.h"
#include "settings/SettingsBlock.h"
#include "settings/Utf16Text.h"
#include "tools/RecordFields.h"

namespace thrymax {

namespace {

using Json = nlohmann::ordered_json;

// Thrown for the first problem found. It is caught only in FileFromJson::read, which turns its
// text into Result::problem.
struct Refusal {
    std::string text;
};

// An empty `where` leaves the message without a field prefix. For example, refuse("size", "...")
// gives "size: ...".
[[noreturn]] void refuse(const std::string& where, const std::string& what) {
    throw Refusal{(where.empty() ? std::string() : where + ": ") + what};
}

// The members of one JSON object, each named by its path from the document's root.
class Fields {
public:
    // Holds a reference, not a copy, so the JSON must outlive the Fields; the parsed document in
    // read does so for every Fields made from it. A non-object is refused at once, so the
    // accessors can look members up directly.
    Fields(const Json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) refuse(where_, "expected an object");
    }

    // Builds dotted paths. At the root "kind" stays "kind"; under "profiles[2]" the key "name"
    // becomes "profiles[2].name".
    std::string path(const std::string& key) const {
        return where_.empty() ? key : where_ + "." + key;
    }

    bool has(const std::string& key) const { return object_.contains(key); }

    // A missing member is refused under its full path. Optional members are tested with has()
    // first, so their absence is not refused.
    const Json& member(const std::string& key) const {
        const auto it = object_.find(key);
        if (it == object_.end()) refuse(path(key), "missing");
        return *it;
    }

    template <typename T>
    T integer(const std::string& key) const {
        return integerValue<T>(member(key), path(key));
    }

    std::string text(const std::string& key) const {
        const Json& value = member(key);
        if (!value.is_string()) refuse(path(key), "expected a string");
        return value.get<std::string>();
    }

    Fields object(const std::string& key) const { return Fields(member(key), path(key)); }

    // The count must match exactly, so a JSON list can neither leave stored entries unset nor add
    // extra ones.
    const Json& array(const std::string& key, std::size_t count) const {
        const Json& value = member(key);
        if (!value.is_array()) refuse(path(key), "expected an array");
        if (value.size() != count) {
            refuse(path(key), "expected " + std::to_string(count) + " items, found " +
                                  std::to_string(value.size()));
        }
        return value;
    }

    // Hexadecimal bytes of an optional member: at most `capacity`, the rest stays zero.
    void optionalHex(const std::string& key, void* bytes, std::size_t capacity) const {
        if (!has(key)) return;
        hexInto(text(key), path(key), bytes, capacity, false);
    }

    // Unlike optionalHex, the member must be present and must give exactly `count` bytes.
    void exactHex(const std::string& key, void* bytes, std::size_t count) const {
        hexInto(text(key), path(key), bytes, count, true);
    }

    // Checks the number against T's range before casting. The unsigned branch serves numbers the
    // parser holds as unsigned (non-negative ones); the signed branch serves the rest. For T =
    // std::uint8_t, 300 is refused as "300 does not fit, expected 0..255", and -1 fails the signed
    // test against a minimum of 0. Fractions fail the whole-number test first.
    template <typename T>
    static T integerValue(const Json& value, const std::string& where) {
        if (!value.is_number_integer()) refuse(where, "expected a whole number");
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <=
                                    static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                              : value.get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                                    value.get<std::int64_t>() <= std::numeric_limits<T>::max();
        if (!fits) {
            refuse(where, value.dump() + " does not fit, expected " +
                              std::to_string(std::numeric_limits<T>::min()) + ".." +
                              std::to_string(std::numeric_limits<T>::max()));
        }
        return value.is_number_unsigned() ? static_cast<T>(value.get<std::uint64_t>())
                                          : static_cast<T>(value.get<std::int64_t>());
    }

private:
    static void hexInto(const std::string& digits, const std::string& where, void* bytes,
                        std::size_t capacity, bool exact) {
        // Decodes into a scratch buffer and copies only the decoded count of bytes. With exact
        // false, a shorter string leaves the rest of the destination as it was; every caller has
        // zeroed it beforehand.
        std::vector<std::uint8_t> buffer(capacity);
        const auto count = readHexText(digits, buffer.data(), capacity);
        if (!count) {
            refuse(where, "expected pairs of hexadecimal digits, " +
                              std::string(exact ? "" : "at most ") + std::to_string(capacity) +
                              " bytes");
        }
        if (exact && *count != capacity) {
            refuse(where, "expected " + std::to_string(capacity) + " bytes, found " +
                              std::to_string(*count));
        }
        std::memcpy(bytes, buffer.data(), *count);
    }

    const Json& object_;
    std::string where_;
};

// For example, itemPath("macros", 3) gives "macros[3]".
std::string itemPath(const std::string& arrayPath, std::size_t index) {
    return arrayPath + "[" + std::to_string(index) + "]";
}

// Fills a fixed array from a JSON list of exactly N whole numbers, each checked against T. A bad
// item is named like "lightExtra[4]" under the object's path.
template <typename T, std::size_t N>
void readList(const Fields& fields, const std::string& key, T (&values)[N]) {
    const Json& list = fields.array(key, N);
    for (std::size_t i = 0; i < N; ++i) {
        values[i] = Fields::integerValue<T>(list[i], itemPath(fields.path(key), i));
    }
}

// Accepts only a string that readColourText understands. Anything else, a number included, is
// refused under `where`.
Colour readColour(const Json& value, const std::string& where) {
    if (!value.is_string()) refuse(where, "expected a colour \"#RRGGBB\" or \"0xAABBGGRR\"");
    const auto colour = readColourText(value.get<std::string>());
    if (!colour) refuse(where, "expected a colour \"#RRGGBB\" or \"0xAABBGGRR\"");
    return *colour;
}

// A UTF-16 text field; see RecordFields.h for its spelling.
void readText(const Fields& fields, const std::string& key, char16_t* field, std::size_t capacity) {
    // Clears the whole field first, so the terminator and any unit not restored below are zero.
    std::fill(field, field + capacity, u'\0');
    // A "<key>Units" member is written by the inspector when the text is not valid UTF-16. It
    // replaces the text entirely: every unit comes from its hex, and the "<key>" string is not
    // read at all.
    if (fields.has(key + "Units")) {
        fields.exactHex(key + "Units", field, capacity * sizeof(char16_t));
        return;
    }
    const std::u16string text = fromUtf8(fields.text(key));
    // An embedded NUL would act as an early terminator and shift the tail, so it is refused. Such
    // content has to come back through "<key>Units".
    if (text.find(u'\0') != std::u16string::npos) {
        refuse(fields.path(key), "holds a NUL character");
    }
    if (text.size() > capacity) {
        refuse(fields.path(key), "has " + std::to_string(text.size()) + " UTF-16 units, room for " +
                                     std::to_string(capacity));
    }
    std::copy(text.begin(), text.end(), field);
    // Room is the number of units after the terminator. For a 32-unit field holding "Fire", room
    // is 27 and the tail starts at unit 5, just past the terminator at unit 4. A text that fills
    // the whole field has no terminator and no tail.
    const std::size_t room = text.size() < capacity ? capacity - text.size() - 1 : 0;
    fields.optionalHex(key + "Tail", field + capacity - room, room * sizeof(char16_t));
}

// Mirrors the inspector's event output. "down" and "up" become the press and release constants;
// any other action must be a number that fits a byte. The displayed "key" name is not read.
MacroEvent readEvent(const Json& value, const std::string& where) {
    const Fields fields(value, where);
    MacroEvent event{};
    event.usage = fields.integer<std::uint8_t>("usage");
    const Json& action = fields.member("action");
    if (action.is_string()) {
        const std::string name = action.get<std::string>();
        if (name == "down") {
            event.action = kMacroActionPress;
        } else if (name == "up") {
            event.action = kMacroActionRelease;
        } else {
            refuse(fields.path("action"), "expected \"down\", \"up\" or a number");
        }
    } else {
        event.action = Fields::integerValue<std::uint8_t>(action, fields.path("action"));
    }
    event.delayMs = fields.integer<std::uint16_t>("delayMs");
    return event;
}

// The `used` events listed under `key`, then the unused rest of the array from "<key>Tail".
void readEvents(const Fields& fields, const std::string& key, MacroEvent* events, int used) {
    // The list must hold exactly `used` events. The hex tail covers the remaining kMacroMaxEvents
    // - used slots byte for byte and may be absent, in which case they stay zero.
    const Json& list = fields.array(key, static_cast<std::size_t>(used));
    for (int k = 0; k < used; ++k) {
        events[k] = readEvent(list[k], itemPath(fields.path(key), static_cast<std::size_t>(k)));
    }
    fields.optionalHex(key + "Tail", events + used,
                       static_cast<std::size_t>(kMacroMaxEvents - used) * sizeof(MacroEvent));
}

void readMacro(const Fields& fields, MacroRecord& macro) {
    // Zeroes the whole record first, so any byte no member restores comes out as zero.
    std::memset(&macro, 0, sizeof macro);
    readText(fields, "name", macro.macroName, kMacroNameChars);
    macro.repeatCount = fields.integer<std::int32_t>("repeatCount");
    macro.eventCount = fields.integer<std::int32_t>("eventCount");
    // usedEventCount is called only after eventCount has been stored, so the number of events
    // expected follows the record being read.
    readEvents(fields, "events", macro.events, macro.usedEventCount());
}

void readButton(const Fields& fields, ButtonRecord& button) {
    button.buttonIndex = fields.integer<std::uint8_t>("buttonIndex");
    button.functionCode = fields.integer<std::uint8_t>("functionCode");
    button.modifiers = fields.integer<std::uint8_t>("modifiers");
    button.keyCode = fields.integer<std::uint8_t>("keyCode");
    button.macroIndex = fields.integer<std::int32_t>("macroIndex");
    button.macroPlayMode = fields.integer<std::int32_t>("macroPlayMode");
    readText(fields, "macroName", button.macroName, kButtonMacroNameChars);
    button.macroParam = fields.integer<std::int32_t>("macroParam");
    button.macroEventCount = fields.integer<std::int16_t>("macroEventCount");
    // The events are read into a zeroed local array and copied whole into the record. Slots past
    // the clamped count come from "macroEventsTail" or stay zero.
    MacroEvent events[kMacroMaxEvents] = {};
    // The stored count is clamped only for the length of the list. A stored -3 expects an empty
    // list and a count above kMacroMaxEvents expects every slot, while macroEventCount itself
    // keeps the stored number.
    readEvents(fields, "macroEvents", events,
               std::clamp<int>(button.macroEventCount, 0, kMacroMaxEvents));
    std::memcpy(button.macroEvents, events, sizeof button.macroEvents);
    fields.optionalHex("reserved226", button.reserved226, sizeof button.reserved226);
}

void readProfile(const Fields& fields, ProfileRecord& p) {
    readText(fields, "name", p.name, kProfileNameChars);
    readText(fields, "extraText", p.extraText, kProfileExtraTextChars);
    p.doubleClickLevel = fields.integer<std::int32_t>("doubleClickLevel");
    p.wheelLines = fields.integer<std::int32_t>("wheelLines");
    p.wheelByPage = fields.integer<std::int32_t>("wheelByPage");
    p.pointerSpeedLevel = fields.integer<std::int32_t>("pointerSpeedLevel");
    p.accelValue = fields.integer<std::int32_t>("accelValue");
    p.enhancePrecision = fields.integer<std::int32_t>("enhancePrecision");
    p.perfParam = fields.integer<std::int32_t>("perfParam");
    p.sensitivityX = fields.integer<std::int32_t>("sensitivityX");
    p.sensitivityY = fields.integer<std::int32_t>("sensitivityY");
    p.sensitivityLinked = fields.integer<std::int32_t>("sensitivityLinked");
    p.currentDpiStage = fields.integer<std::int32_t>("currentDpiStage");
    // Each DPI stage is its own object. Its "stage" index and "dpi" value are shown only and are
    // not read.
    const Json& stages = fields.array("dpiStages", kDpiStages);
    for (int k = 0; k < kDpiStages; ++k) {
        const Fields stage(stages[k], itemPath(fields.path("dpiStages"), k));
        p.dpiEnabled[k] = stage.integer<std::uint8_t>("enabled");
        p.dpiValues[k] = stage.integer<std::int32_t>("value");
        p.dpiValuesAlt[k] = stage.integer<std::int32_t>("valueAlt");
        p.dpiColors[k] = readColour(stage.member("color"), stage.path("color"));
    }
    p.dpiAltFlag = fields.integer<std::uint8_t>("dpiAltFlag");
    p.perfByte = fields.integer<std::uint8_t>("perfByte");
    p.perfParam2 = fields.integer<std::int32_t>("perfParam2");
    p.selectorIndex = fields.integer<std::int32_t>("selectorIndex");
    p.lightEffect = fields.integer<std::int32_t>("lightEffect");
    p.lightValue = fields.integer<std::int32_t>("lightValue");
    p.lightRate = fields.integer<std::int32_t>("lightRate");
    p.lightColorIndex = fields.integer<std::int32_t>("lightColorIndex");
    p.lightColor = readColour(fields.member("lightColor"), fields.path("lightColor"));
    readList(fields, "lightColorFlags", p.lightColorFlags);
    const Json& colours = fields.array("lightColors", 8);
    for (std::size_t k = 0; k < 8; ++k) {
        p.lightColors[k] = readColour(colours[k], itemPath(fields.path("lightColors"), k));
    }
    readList(fields, "lightExtra", p.lightExtra);
    p.tailValue = fields.integer<std::int32_t>("tailValue");
    // These are required members of exact length, unlike the optional tails and reserved226.
    fields.exactHex("unwrittenBytes1613", p.reserved1613, sizeof p.reserved1613);
    fields.exactHex("unwrittenBytes1653", p.reserved1653, sizeof p.reserved1653);
    const Json& buttons = fields.array("buttons", kButtonsPerProfile);
    for (int j = 0; j < kButtonsPerProfile; ++j) {
        readButton(Fields(buttons[j], itemPath(fields.path("buttons"), j)), p.buttons[j]);
    }
}

void expectSize(const Fields& fields, std::uint64_t size, const std::string& what) {
    // The stated size must equal what the rest of the JSON produces. The inspector writes a file's
    // real size, so the JSON of a short or over-long block is refused here rather than written
    // back at full size.
    const auto given = fields.integer<std::int64_t>("size");
    if (static_cast<std::uint64_t>(given) != size) {
        refuse("size", std::to_string(given) + " bytes, " + what);
    }
}

std::string readBlock(const Fields& fields) {
    expectSize(fields, kSettingsBlockSize,
               "expected a settings block of " + std::to_string(kSettingsBlockSize));
    // The block is built on the heap and zeroed, so every byte not set below is zero when its raw
    // bytes are copied out.
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    block->headerWord = fields.integer<std::int32_t>("headerWord");
    block->currentProfile = fields.integer<std::int32_t>("currentProfile");
    block->allChanged = fields.integer<std::uint8_t>("allChanged");
    readList(fields, "perfChanged", block->perfChanged);
    readList(fields, "selectorChanged", block->selectorChanged);
    readList(fields, "lightChanged", block->lightChanged);
    const Json& changed = fields.array("buttonChanged", kProfileCount);
    for (int i = 0; i < kProfileCount; ++i) {
        // Paths here start at the root, where the member name alone is the full path.
        const std::string where = itemPath("buttonChanged", i);
        // Each row is checked directly because it is an array inside an array, not an object
        // member that Fields could look up.
        if (!changed[i].is_array() || changed[i].size() != kButtonsPerProfile) {
            refuse(where, "expected an array of " + std::to_string(kButtonsPerProfile) + " flags");
        }
        for (int j = 0; j < kButtonsPerProfile; ++j) {
            block->buttonChanged[i][j] =
                Fields::integerValue<std::uint8_t>(changed[i][j], itemPath(where, j));
        }
    }
    const Json& profiles = fields.array("profiles", kProfileCount);
    for (int i = 0; i < kProfileCount; ++i) {
        readProfile(Fields(profiles[i], itemPath("profiles", i)), block->profiles[i]);
    }
    return std::string(reinterpret_cast<const char*>(block.get()), sizeof *block);
}

std::string readMacroData(const Fields& fields) {
    const Json& list = fields.member("macros");
    if (!list.is_array()) refuse("macros", "expected an array");
    // The size must equal the record count times the record size. With 216-byte records, as the
    // message states, three records need 648 bytes.
    expectSize(fields, list.size() * kMacroRecordSize,
               "expected " + std::to_string(list.size()) + " whole records of 216");
    std::string bytes;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // readMacro clears the record itself before filling it.
        MacroRecord macro;
        readMacro(Fields(list[i], itemPath("macros", i)), macro);
        bytes.append(reinterpret_cast<const char*>(&macro), sizeof macro);
    }
    return bytes;
}

std::string readMacroFile(const Fields& fields) {
    // Only a macro file that the inspector could decode can be written back. Any other status is
    // refused, with the status text quoted.
    const std::string status = fields.text("status");
    if (status != describeMacroFileStatus(MacroFileStatus::ok)) {
        refuse("status", "the macro file was not readable (" + status + ")");
    }
    MacroRecord macro;
    readMacro(fields.object("macro"), macro);
    // The file is encoded afresh from the record. A file the inspector marked "writtenByTool":
    // false therefore comes back as the re-encoded bytes.
    return encodeMacroFile(macro);
}

// The text of a saved JSON file as UTF-8, its byte order mark taken off.
std::string textOf(std::string_view bytes) {
    // A UTF-8 mark is dropped. Input with no mark at all passes through unchanged as UTF-8.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(bytes.substr(3));
    if (bytes.size() < 2 || bytes.substr(0, 2) != "\xFF\xFE") return std::string(bytes);
    std::u16string text;
    // Pairs the bytes low byte first, so the bytes 41 00 give U+0041. The loop stops before a last
    // unpaired byte.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(low | high << 8);
    }
    if (bytes.size() % 2 != 0) text += u'\uFFFD';  // a torn last unit: the reader names it
    return toUtf8(text);
}

}  // namespace

FileFromJson::Result FileFromJson::read(std::string_view fileBytes) {
    Result result;
    const std::string jsonText = textOf(fileBytes);
    try {
        // Parse errors throw the library's exceptions, caught below; Refusals come from the
        // readers.
        const Json document = Json::parse(jsonText.begin(), jsonText.end());
        const Fields fields(document, "");
        // These kind strings are the ones the inspector writes. Result::kind is set before
        // reading, but bytes and ok are set only once the reader returns.
        const std::string kind = fields.text("kind");
        if (kind == "settings block") {
            result.kind = Inspector::FileKind::settingsBlock;
            result.bytes = readBlock(fields);
        } else if (kind == "macro data") {
            result.kind = Inspector::FileKind::macroData;
            result.bytes = readMacroData(fields);
        } else if (kind == "macro file") {
            result.kind = Inspector::FileKind::macroFile;
            result.bytes = readMacroFile(fields);
        } else {
            refuse("kind",
                   "\"" + kind + "\" is not \"settings block\", \"macro data\" or \"macro file\"");
        }
        result.ok = true;
    } catch (const Refusal& refusal) {
        result.problem = refusal.text;
    } catch (const nlohmann::json::exception& error) {
        // The library's message names the line and column; its own prefix is left out.
        std::string text = error.what();
        // When no "] " is found, the whole message is kept.
        const std::size_t close = text.find("] ");
        result.problem = close == std::string::npos ? text : text.substr(close + 2);
    }
    // Result::bytes is empty whenever ok is false.
    if (!result.ok) result.bytes.clear();
    return result;
}

}  // namespace thrymax
