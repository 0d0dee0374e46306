/*
 * Prints a settings block, a macro library or a single macro file as ordered JSON and collects
 * anomalies: values outside the ranges this tool expects, texts without terminators and similar.
 * inspect dispatches on the kind, which comes from a file name or a kind word. Each section copies
 * the bytes into a zeroed record, so short input still shows, and writes every stored field. The
 * checks go through a Checker that appends to Report::anomalies, which is placed last in the
 * output. Texts, event lists and hex tails are written in the form FileFromJson reads back, so
 * every stored byte can be restored.
 */
#include "tools/Inspector.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "settings/MacroFileCodec.h"
#include "settings/MacroRecord.h"
#include "settings/KeyCodeTable.h"
#include "settings/UsKeyboardLayout.h"
#include "settings/SettingsBlock.h"
#include "settings/Utf16Text.h"
#include "tools/JsonLayout.h"
#include "tools/RecordFields.h"

namespace thrymax {

namespace {

// Function codes that have a command and a label; any other code is unknown to this tool.
bool isKnownFunctionCode(int code) {
    // Codes 45, 47 and 53 to 63 are among those reported as unknown.
    return (code >= 1 && code <= 44) || code == 46 || (code >= 48 && code <= 52) ||
           (code >= 64 && code <= 76);
}

using Json = nlohmann::ordered_json;

// Holds a reference to the report's anomaly list, so it must not outlive that Report. Checks only
// append lines; they never stop or alter the output.
class Checker {
public:
    explicit Checker(std::vector<std::string>& anomalies) : anomalies_(anomalies) {}

    void add(const std::string& text) { anomalies_.push_back(text); }

    // Bounds are inclusive. range("x", 12, 1, 11) adds "x is 12, outside 1..11".
    void range(const std::string& field, std::int64_t value, std::int64_t low, std::int64_t high) {
        if (value < low || value > high) {
            add(field + " is " + std::to_string(value) + ", outside " + std::to_string(low) + ".." +
                std::to_string(high));
        }
    }

    // Flags must be 0 or 1; a stored 2 gives "<field> is 2, outside 0..1".
    void flag(const std::string& field, std::int64_t value) { range(field, value, 0, 1); }

    void terminated(const std::string& field, const char16_t* text, std::size_t capacity) {
        if (!hasTerminator(text, capacity)) {
            add(field + " has no terminator within its " + std::to_string(capacity) +
                " characters");
        }
    }

    void colour(const std::string& field, Colour value) {
        // Only the top byte is checked. 0x01FF0000 >> 24 is 1, so that colour is reported, while
        // 0x00FF0000 passes.
        if ((value >> 24) != 0) add(field + " " + colourText(value) + " has a nonzero high byte");
    }

private:
    std::vector<std::string>& anomalies_;
};

// The name of a stored key usage under a US layout (the physical key), "" when it has none.
std::string usageName(int usage) {
    // Built once on the first call and shared by every later call.
    static const UsKeyboardLayout layout;
    std::int32_t virtualKey = 0;
    // A usage with no virtual key gets an empty name rather than an anomaly. checkEvents reports
    // unknown usages on its own.
    if (!virtualKeyFromUsage(usage, virtualKey, layout)) return "";
    return keyNameAscii(virtualKey);
}

// A UTF-16 text field: its text, the bytes after its terminator when any is set, and every unit
// when the text is not valid UTF-16.
void putText(Json& out, const std::string& key, const char16_t* text, std::size_t capacity) {
    const std::u16string_view shown = fieldText(text, capacity);
    out[key] = toUtf8(shown);
    // When the shown text is shorter than the field, the unit after it is its terminator and the
    // tail starts one unit further. For 32 units holding "Fire", the tail is units 5 to 31, 54
    // bytes. It is written only when some byte is set; FileFromJson treats an absent tail as
    // zeros.
    if (shown.size() < capacity) {
        const char16_t* tail = text + shown.size() + 1;
        const std::size_t tailBytes = (capacity - shown.size() - 1) * sizeof(char16_t);
        if (!allZero(tail, tailBytes)) out[key + "Tail"] = hexText(tail, tailBytes);
    }
    // Invalid UTF-16 cannot survive conversion to UTF-8, so every unit of the field is also
    // written in hex. FileFromJson then reads those units instead of the text.
    if (!isValidUtf16(shown)) out[key + "Units"] = hexText(text, capacity * sizeof(char16_t));
}

// Events in use, then the unused rest of the array when any byte of it is set.
void putEvents(Json& out, const std::string& key, const MacroEvent* events, int used) {
    // The list holds exactly `used` events, the count FileFromJson requires when it reads the list
    // back.
    Json list = Json::array();
    for (int k = 0; k < used; ++k) {
        const MacroEvent& event = events[k];
        Json item;
        item["key"] = usageName(event.usage);
        item["usage"] = event.usage;
        if (event.action == kMacroActionPress) {
            item["action"] = "down";
        } else if (event.action == kMacroActionRelease) {
            item["action"] = "up";
        } else {
            // Any other action is written as its number, so it reads back unchanged.
            item["action"] = event.action;
        }
        item["delayMs"] = event.delayMs;
        list.push_back(std::move(item));
    }
    out[key] = std::move(list);
    // The unused slots follow the used ones. With 3 used, the tail is the bytes of slots 3 up to
    // kMacroMaxEvents - 1.
    const std::size_t restBytes =
        static_cast<std::size_t>(kMacroMaxEvents - used) * sizeof(MacroEvent);
    if (!allZero(events + used, restBytes)) out[key + "Tail"] = hexText(events + used, restBytes);
}

void checkEvents(Checker& check, const std::string& where, const MacroEvent* events, int count) {
    for (int k = 0; k < count; ++k) {
        const std::string field = where + ".events[" + std::to_string(k) + "]";
        if (events[k].action != kMacroActionPress && events[k].action != kMacroActionRelease) {
            check.add(field + ".action is " + std::to_string(events[k].action) +
                      ", expected 1 (down) or 2 (up)");
        }
        // Usage 0 is accepted as no key; any other usage must be found in KeyCodeTable.
        if (events[k].usage != 0 && KeyCodeTable::findByUsage(events[k].usage) == nullptr) {
            check.add(field + ".usage " + std::to_string(events[k].usage) + " names no key");
        }
    }
}

// The checks come first and do not change what is written. The same usedEventCount bounds both the
// checks and the list, as it does on the reading side.
void putMacro(Json& out, Checker& check, const std::string& where, const MacroRecord& macro) {
    check.terminated(where + ".name", macro.macroName, kMacroNameChars);
    check.range(where + ".eventCount", macro.eventCount, 0, kMacroMaxEvents);
    check.range(where + ".repeatCount", macro.repeatCount, 0, 255);
    checkEvents(check, where, macro.events, macro.usedEventCount());

    putText(out, "name", macro.macroName, kMacroNameChars);
    out["repeatCount"] = macro.repeatCount;
    out["eventCount"] = macro.eventCount;
    putEvents(out, "events", macro.events, macro.usedEventCount());
}

Json buttonJson(Checker& check, const std::string& where, int j, const ButtonRecord& button) {
    Json out;
    out["button"] = j;
    out["buttonIndex"] = button.buttonIndex;
    out["functionCode"] = button.functionCode;
    out["modifiers"] = button.modifiers;
    out["keyCode"] = button.keyCode;
    out["keyCombination"] =
        toUtf8(keyComboLabel(button.modifiers & 0x0F, button.keyCode, UsKeyboardLayout()));
    out["macroIndex"] = button.macroIndex;
    out["macroPlayMode"] = button.macroPlayMode;
    putText(out, "macroName", button.macroName, kButtonMacroNameChars);
    out["macroParam"] = button.macroParam;
    out["macroEventCount"] = button.macroEventCount;
    // Works on a local copy of the events, as the reader does, and clamps the stored count for
    // display. A stored -3 shows no events, and a count above kMacroMaxEvents shows them all.
    MacroEvent events[kMacroMaxEvents];
    std::memcpy(events, button.macroEvents, sizeof events);
    const int shown = std::clamp<int>(button.macroEventCount, 0, kMacroMaxEvents);
    putEvents(out, "macroEvents", events, shown);
    // Written only when nonzero, matching the optional "reserved226" member on the reading side.
    if (!allZero(button.reserved226, sizeof button.reserved226)) {
        out["reserved226"] = hexText(button.reserved226, sizeof button.reserved226);
    }

    if (button.buttonIndex != j) {
        check.add(where + ".buttonIndex is " + std::to_string(button.buttonIndex) + ", expected " +
                  std::to_string(j));
    }
    if (!isKnownFunctionCode(button.functionCode)) {
        check.add(where + ".functionCode " + std::to_string(button.functionCode) +
                  " is not a known function");
    }
    if (button.modifiers & 0xF0) {
        check.add(where + ".modifiers " + std::to_string(button.modifiers) +
                  " has bits above bit 3");
    }
    if (button.functionCode == kFunctionKeyCombination &&
        KeyCodeTable::findByUsage(button.keyCode) == nullptr) {
        check.add(where + ".keyCode " + std::to_string(button.keyCode) + " names no key");
    }
    check.terminated(where + ".macroName", button.macroName, kButtonMacroNameChars);
    // Name, count, play mode and events are checked only for buttons whose function is
    // kFunctionMacro. Other buttons may hold leftover macro data without any anomaly.
    if (button.functionCode == kFunctionMacro) {
        if (button.macroName[0] == u'\0') check.add(where + " carries a macro without a name");
        check.range(where + ".macroEventCount", button.macroEventCount, 0, kMacroMaxEvents);
        check.range(where + ".macroPlayMode", button.macroPlayMode, 0, 2);
        checkEvents(check, where + ".macro", events, shown);
    }
    return out;
}

template <typename T, std::size_t N>
Json listOf(const T (&values)[N]) {
    Json list = Json::array();
    for (const T& value : values) list.push_back(value);
    return list;
}

Json profileJson(Checker& check, int i, const ProfileRecord& p) {
    const std::string where = "profiles[" + std::to_string(i) + "]";
    Json out;
    out["profile"] = i;
    putText(out, "name", p.name, kProfileNameChars);
    putText(out, "extraText", p.extraText, kProfileExtraTextChars);
    out["doubleClickLevel"] = p.doubleClickLevel;
    out["wheelLines"] = p.wheelLines;
    out["wheelByPage"] = p.wheelByPage;
    out["pointerSpeedLevel"] = p.pointerSpeedLevel;
    out["accelValue"] = p.accelValue;
    out["enhancePrecision"] = p.enhancePrecision;
    out["perfParam"] = p.perfParam;
    out["sensitivityX"] = p.sensitivityX;
    out["sensitivityY"] = p.sensitivityY;
    out["sensitivityLinked"] = p.sensitivityLinked;
    out["currentDpiStage"] = p.currentDpiStage;
    Json stages = Json::array();
    for (int k = 0; k < kDpiStages; ++k) {
        Json stage;
        stage["stage"] = k;
        stage["enabled"] = p.dpiEnabled[k];
        stage["value"] = p.dpiValues[k];
        // Widened to 64 bits before multiplying, so no stored value overflows; a stored 16 shows
        // as 1600. Only "value" is read back.
        stage["dpi"] = static_cast<std::int64_t>(p.dpiValues[k]) * 100;
        stage["valueAlt"] = p.dpiValuesAlt[k];
        stage["color"] = colourText(p.dpiColors[k]);
        stages.push_back(std::move(stage));
    }
    out["dpiStages"] = std::move(stages);
    out["dpiAltFlag"] = p.dpiAltFlag;
    out["perfByte"] = p.perfByte;
    out["perfParam2"] = p.perfParam2;
    out["selectorIndex"] = p.selectorIndex;
    out["lightEffect"] = p.lightEffect;
    out["lightValue"] = p.lightValue;
    out["lightRate"] = p.lightRate;
    out["lightColorIndex"] = p.lightColorIndex;
    out["lightColor"] = colourText(p.lightColor);
    out["lightColorFlags"] = listOf(p.lightColorFlags);
    Json colours = Json::array();
    for (Colour c : p.lightColors) colours.push_back(colourText(c));
    out["lightColors"] = std::move(colours);
    out["lightExtra"] = listOf(p.lightExtra);
    out["tailValue"] = p.tailValue;
    // Always written, even when zero, because FileFromJson requires them as exact-length members.
    out["unwrittenBytes1613"] = hexText(p.reserved1613, sizeof p.reserved1613);
    out["unwrittenBytes1653"] = hexText(p.reserved1653, sizeof p.reserved1653);
    Json buttons = Json::array();
    for (int j = 0; j < kButtonsPerProfile; ++j) {
        buttons.push_back(
            buttonJson(check, where + ".buttons[" + std::to_string(j) + "]", j, p.buttons[j]));
    }
    out["buttons"] = std::move(buttons);

    // The checks run after the output is built; their order decides only the order of the anomaly
    // lines.
    check.terminated(where + ".name", p.name, kProfileNameChars);
    check.terminated(where + ".extraText", p.extraText, kProfileExtraTextChars);
    check.flag(where + ".wheelByPage", p.wheelByPage);
    check.flag(where + ".enhancePrecision", p.enhancePrecision);
    check.flag(where + ".sensitivityLinked", p.sensitivityLinked);
    check.range(where + ".pointerSpeedLevel", p.pointerSpeedLevel, 1, 11);
    check.range(where + ".currentDpiStage", p.currentDpiStage, 0, kDpiStages - 1);
    for (int k = 0; k < kDpiStages; ++k) {
        check.range(where + ".dpiValues[" + std::to_string(k) + "]", p.dpiValues[k], 1, 124);
        check.colour(where + ".dpiColors[" + std::to_string(k) + "]", p.dpiColors[k]);
    }
    check.range(where + ".selectorIndex", p.selectorIndex, 0, 3);
    check.range(where + ".lightEffect", p.lightEffect, 0, 5);
    // Any rate outside 0, 1, 2 and 4 is reported; 3, for example, is.
    if (p.lightRate != 0 && p.lightRate != 1 && p.lightRate != 2 && p.lightRate != 4) {
        check.add(where + ".lightRate is " + std::to_string(p.lightRate) +
                  ", expected 0, 1, 2 or 4");
    }
    check.range(where + ".lightColorIndex", p.lightColorIndex, 0, 10);
    check.colour(where + ".lightColor", p.lightColor);
    for (int k = 0; k < 8; ++k) {
        check.colour(where + ".lightColors[" + std::to_string(k) + "]", p.lightColors[k]);
    }
    return out;
}

void inspectBlock(Json& out, Checker& check, std::string_view bytes) {
    // A zeroed heap copy. Input shorter than the block shows its missing bytes as zero, and longer
    // input is cut at the block's size.
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    std::memcpy(block.get(), bytes.data(), std::min(bytes.size(), sizeof *block));
    if (bytes.size() != kSettingsBlockSize) {
        check.add("size is " + std::to_string(bytes.size()) + " bytes, expected " +
                  std::to_string(kSettingsBlockSize) +
                  (bytes.size() < kSettingsBlockSize ? " (missing bytes shown as zero)"
                                                     : " (bytes after the block ignored)"));
    }
    check.range("currentProfile", block->currentProfile, 0, kProfileCount - 1);
    check.flag("allChanged", block->allChanged);

    out["kind"] = "settings block";
    // The real file size is written, so FileFromJson refuses to write back the JSON of a block
    // whose size was wrong.
    out["size"] = bytes.size();
    out["headerWord"] = block->headerWord;
    out["currentProfile"] = block->currentProfile;
    out["allChanged"] = block->allChanged;
    // The three per-profile flag groups are handled alike: kProfileCount values each, shown as
    // numbers and checked as flags.
    const struct {
        const char* name;
        const std::uint8_t* flags;
    } groups[] = {{"perfChanged", block->perfChanged},
                  {"selectorChanged", block->selectorChanged},
                  {"lightChanged", block->lightChanged}};
    for (const auto& group : groups) {
        Json flags = Json::array();
        for (int i = 0; i < kProfileCount; ++i) {
            flags.push_back(group.flags[i]);
            check.flag(std::string(group.name) + "[" + std::to_string(i) + "]", group.flags[i]);
        }
        out[group.name] = std::move(flags);
    }
    Json buttonChanged = Json::array();
    for (int i = 0; i < kProfileCount; ++i) {
        buttonChanged.push_back(listOf(block->buttonChanged[i]));
        for (int j = 0; j < kButtonsPerProfile; ++j) {
            check.flag("buttonChanged[" + std::to_string(i) + "][" + std::to_string(j) + "]",
                       block->buttonChanged[i][j]);
        }
    }
    out["buttonChanged"] = std::move(buttonChanged);
    Json profiles = Json::array();
    for (int i = 0; i < kProfileCount; ++i)
        profiles.push_back(profileJson(check, i, block->profiles[i]));
    out["profiles"] = std::move(profiles);
}

void inspectMacroData(Json& out, Checker& check, std::string_view bytes) {
    // With 216-byte records, 500 bytes give records at offsets 0, 216 and 432; the last holds 68
    // bytes followed by zeros.
    if (bytes.size() % kMacroRecordSize != 0) {
        check.add("size is " + std::to_string(bytes.size()) +
                  " bytes, not a multiple of 216 (the last record has " +
                  std::to_string(bytes.size() % kMacroRecordSize) +
                  " bytes; missing bytes shown as zero)");
    }
    out["kind"] = "macro data";
    out["size"] = bytes.size();
    Json macros = Json::array();
    int index = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kMacroRecordSize, ++index) {
        MacroRecord macro{};
        std::memcpy(&macro, bytes.data() + offset,
                    std::min(kMacroRecordSize, bytes.size() - offset));
        Json item;
        item["index"] = index;
        putMacro(item, check, "macros[" + std::to_string(index) + "]", macro);
        macros.push_back(std::move(item));
    }
    out["macros"] = std::move(macros);
}

void inspectMacroFile(Json& out, Checker& check, std::string_view bytes) {
    MacroRecord macro{};
    const MacroFileStatus status = decodeMacroFile(bytes, macro);
    out["kind"] = "macro file";
    out["size"] = bytes.size();
    out["status"] = describeMacroFileStatus(status);
    // A refused file shows no "macro" member. FileFromJson will not write such JSON back, because
    // its status is not the ok text.
    if (status != MacroFileStatus::ok) {
        check.add(std::string("macro file refused: ") + describeMacroFileStatus(status));
        return;
    }
    // Re-encoding the decoded record gives different bytes, so writing this JSON back would
    // produce the re-encoded file. The member is left out when the bytes match.
    if (bytes != encodeMacroFile(macro)) out["writtenByTool"] = false;
    Json item;
    putMacro(item, check, "macro", macro);
    out["macro"] = std::move(item);
}

}  // namespace

Inspector::FileKind Inspector::kindFromFileName(std::string_view fileName) {
    // Only the name after the last slash or backslash counts, lowered in ASCII.
    // "C:\Data\Fire.MACRO" ends in ".macro" and is a macro file, "macro.data" must be the whole
    // name, and anything else is taken as a settings block.
    const std::size_t slash = fileName.find_last_of("\\/");
    std::string base(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
    for (char& c : base) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    if (base.size() >= 6 && base.compare(base.size() - 6, 6, ".macro") == 0) {
        return FileKind::macroFile;
    }
    if (base == "macro.data") return FileKind::macroData;
    return FileKind::settingsBlock;
}

// Leaves `kind` untouched and returns false for any other word.
bool Inspector::parseKind(std::string_view text, FileKind& kind) {
    if (text == "block") {
        kind = FileKind::settingsBlock;
    } else if (text == "macro-data") {
        kind = FileKind::macroData;
    } else if (text == "macro-file") {
        kind = FileKind::macroFile;
    } else {
        return false;
    }
    return true;
}

Inspector::Report Inspector::inspect(FileKind kind, std::string_view bytes) {
    Report report;
    Checker check(report.anomalies);
    Json out = Json::object();
    switch (kind) {
        case FileKind::settingsBlock:
            inspectBlock(out, check, bytes);
            break;
        case FileKind::macroData:
            inspectMacroData(out, check, bytes);
            break;
        case FileKind::macroFile:
            inspectMacroFile(out, check, bytes);
            break;
    }
    // Added after the section so it holds every anomaly found, and so it comes last in the ordered
    // object.
    out["anomalies"] = report.anomalies;
    report.json = layOutJson(out, {"anomalies"});
    return report;
}

}  // namespace thrymax
