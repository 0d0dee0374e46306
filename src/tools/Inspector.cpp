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
#include "tools/JsonWriter.h"

namespace thrymax {

namespace {

// Function codes that have a command and a label; any other code is unknown to this tool.
bool isKnownFunctionCode(int code) {
    return (code >= 1 && code <= 44) || code == 46 || (code >= 48 && code <= 52) ||
           (code >= 64 && code <= 76);
}

std::string colourText(Colour colour) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    std::string text = buffer;
    if ((colour >> 24) != 0) {
        std::snprintf(buffer, sizeof buffer, "0x%08X", colour);
        text = buffer;
    }
    return text;
}

std::string hexBytes(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    char buffer[4];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(buffer, sizeof buffer, "%02X", bytes[i]);
        text += buffer;
    }
    return text;
}

bool allZero(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != 0) return false;
    }
    return true;
}

class Checker {
public:
    explicit Checker(std::vector<std::string>& anomalies) : anomalies_(anomalies) {}

    void add(const std::string& text) { anomalies_.push_back(text); }

    void range(const std::string& field, std::int64_t value, std::int64_t low, std::int64_t high) {
        if (value < low || value > high) {
            add(field + " is " + std::to_string(value) + ", outside " + std::to_string(low) + ".." +
                std::to_string(high));
        }
    }

    void flag(const std::string& field, std::int64_t value) { range(field, value, 0, 1); }

    void terminated(const std::string& field, const char16_t* text, std::size_t capacity) {
        if (!hasTerminator(text, capacity)) {
            add(field + " has no terminator within its " + std::to_string(capacity) +
                " characters");
        }
    }

    void colour(const std::string& field, Colour value) {
        if ((value >> 24) != 0) add(field + " " + colourText(value) + " has a nonzero high byte");
    }

private:
    std::vector<std::string>& anomalies_;
};

// The name of a stored key usage under a US layout (the physical key), "" when it has none.
std::string usageName(int usage) {
    static const UsKeyboardLayout layout;
    std::int32_t virtualKey = 0;
    if (!virtualKeyFromUsage(usage, virtualKey, layout)) return "";
    return keyNameAscii(virtualKey);
}

void writeEvent(JsonWriter& w, const MacroEvent& event) {
    w.beginObject(true);
    w.key("key").string(usageName(event.usage));
    w.key("usage").number(event.usage);
    if (event.action == kMacroActionPress) {
        w.key("action").string("down");
    } else if (event.action == kMacroActionRelease) {
        w.key("action").string("up");
    } else {
        w.key("action").number(event.action);
    }
    w.key("delayMs").number(event.delayMs);
    w.endObject();
}

void checkEvents(Checker& check, const std::string& where, const MacroEvent* events, int count) {
    for (int k = 0; k < count; ++k) {
        const std::string field = where + ".events[" + std::to_string(k) + "]";
        if (events[k].action != kMacroActionPress && events[k].action != kMacroActionRelease) {
            check.add(field + ".action is " + std::to_string(events[k].action) +
                      ", expected 1 (down) or 2 (up)");
        }
        if (events[k].usage != 0 && KeyCodeTable::findByUsage(events[k].usage) == nullptr) {
            check.add(field + ".usage " + std::to_string(events[k].usage) + " names no key");
        }
    }
}

void writeMacro(JsonWriter& w, Checker& check, const std::string& where, const MacroRecord& macro) {
    check.terminated(where + ".name", macro.macroName, kMacroNameChars);
    check.range(where + ".eventCount", macro.eventCount, 0, kMacroMaxEvents);
    check.range(where + ".repeatCount", macro.repeatCount, 0, 255);
    checkEvents(check, where, macro.events, macro.usedEventCount());

    w.key("name").string(macro.name());
    w.key("repeatCount").number(macro.repeatCount);
    w.key("eventCount").number(macro.eventCount);
    w.key("events").beginArray();
    for (int k = 0; k < macro.usedEventCount(); ++k) writeEvent(w, macro.events[k]);
    w.endArray();
}

void writeButton(JsonWriter& w, Checker& check, const std::string& where, int j,
                 const ButtonRecord& button) {
    w.beginObject();
    w.key("button").number(j);
    w.key("buttonIndex").number(button.buttonIndex);
    w.key("functionCode").number(button.functionCode);
    w.key("modifiers").number(button.modifiers);
    w.key("keyCode").number(button.keyCode);
    w.key("keyCombination")
        .string(toUtf8(keyComboLabel(button.modifiers & 0x0F, button.keyCode, UsKeyboardLayout())));
    w.key("macroIndex").number(button.macroIndex);
    w.key("macroPlayMode").number(button.macroPlayMode);
    w.key("macroName").string(fieldText(button.macroName, kButtonMacroNameChars));
    w.key("macroParam").number(button.macroParam);
    w.key("macroEventCount").number(button.macroEventCount);
    MacroEvent events[kMacroMaxEvents];
    std::memcpy(events, button.macroEvents, sizeof events);
    int shown = button.macroEventCount;
    if (shown < 0) shown = 0;
    if (shown > kMacroMaxEvents) shown = kMacroMaxEvents;
    w.key("macroEvents").beginArray();
    for (int k = 0; k < shown; ++k) writeEvent(w, events[k]);
    w.endArray();
    if (!allZero(button.reserved226, sizeof button.reserved226)) {
        w.key("reserved226").string(hexBytes(button.reserved226, sizeof button.reserved226));
    }
    w.endObject();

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
    if (button.functionCode == kFunctionMacro) {
        if (button.macroName[0] == u'\0') check.add(where + " carries a macro without a name");
        check.range(where + ".macroEventCount", button.macroEventCount, 0, kMacroMaxEvents);
        check.range(where + ".macroPlayMode", button.macroPlayMode, 0, 2);
        checkEvents(check, where + ".macro", events, shown);
    }
}

void writeProfile(JsonWriter& w, Checker& check, int i, const ProfileRecord& p) {
    const std::string where = "profiles[" + std::to_string(i) + "]";
    w.beginObject();
    w.key("profile").number(i);
    w.key("name").string(fieldText(p.name, kProfileNameChars));
    w.key("extraText").string(fieldText(p.extraText, kProfileExtraTextChars));
    w.key("doubleClickLevel").number(p.doubleClickLevel);
    w.key("wheelLines").number(p.wheelLines);
    w.key("wheelByPage").number(p.wheelByPage);
    w.key("pointerSpeedLevel").number(p.pointerSpeedLevel);
    w.key("accelValue").number(p.accelValue);
    w.key("enhancePrecision").number(p.enhancePrecision);
    w.key("perfParam").number(p.perfParam);
    w.key("sensitivityX").number(p.sensitivityX);
    w.key("sensitivityY").number(p.sensitivityY);
    w.key("sensitivityLinked").number(p.sensitivityLinked);
    w.key("currentDpiStage").number(p.currentDpiStage);
    w.key("dpiStages").beginArray();
    for (int k = 0; k < kDpiStages; ++k) {
        w.beginObject(true);
        w.key("stage").number(k);
        w.key("enabled").number(p.dpiEnabled[k]);
        w.key("value").number(p.dpiValues[k]);
        w.key("dpi").number(static_cast<std::int64_t>(p.dpiValues[k]) * 100);
        w.key("valueAlt").number(p.dpiValuesAlt[k]);
        w.key("color").string(colourText(p.dpiColors[k]));
        w.endObject();
    }
    w.endArray();
    w.key("dpiAltFlag").number(p.dpiAltFlag);
    w.key("perfByte").number(p.perfByte);
    w.key("perfParam2").number(p.perfParam2);
    w.key("selectorIndex").number(p.selectorIndex);
    w.key("lightEffect").number(p.lightEffect);
    w.key("lightValue").number(p.lightValue);
    w.key("lightRate").number(p.lightRate);
    w.key("lightColorIndex").number(p.lightColorIndex);
    w.key("lightColor").string(colourText(p.lightColor));
    w.key("lightColorFlags").beginArray(true);
    for (std::uint8_t f : p.lightColorFlags) w.number(f);
    w.endArray();
    w.key("lightColors").beginArray(true);
    for (Colour c : p.lightColors) w.string(colourText(c));
    w.endArray();
    w.key("lightExtra").beginArray(true);
    for (std::int32_t v : p.lightExtra) w.number(v);
    w.endArray();
    w.key("tailValue").number(p.tailValue);
    w.key("unwrittenBytes1613").string(hexBytes(p.reserved1613, 3));
    w.key("unwrittenBytes1653").string(hexBytes(p.reserved1653, 3));
    w.key("buttons").beginArray();
    for (int j = 0; j < kButtonsPerProfile; ++j) {
        writeButton(w, check, where + ".buttons[" + std::to_string(j) + "]", j, p.buttons[j]);
    }
    w.endArray();
    w.endObject();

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
    if (p.lightRate != 0 && p.lightRate != 1 && p.lightRate != 2 && p.lightRate != 4) {
        check.add(where + ".lightRate is " + std::to_string(p.lightRate) +
                  ", expected 0, 1, 2 or 4");
    }
    check.range(where + ".lightColorIndex", p.lightColorIndex, 0, 10);
    check.colour(where + ".lightColor", p.lightColor);
    for (int k = 0; k < 8; ++k) {
        check.colour(where + ".lightColors[" + std::to_string(k) + "]", p.lightColors[k]);
    }
}

void inspectBlock(JsonWriter& w, Checker& check, std::string_view bytes) {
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

    w.key("kind").string("settings block");
    w.key("size").number(static_cast<std::int64_t>(bytes.size()));
    w.key("headerWord").number(block->headerWord);
    w.key("currentProfile").number(block->currentProfile);
    w.key("allChanged").number(block->allChanged);
    const struct {
        const char* name;
        const std::uint8_t* flags;
    } groups[] = {{"perfChanged", block->perfChanged},
                  {"selectorChanged", block->selectorChanged},
                  {"lightChanged", block->lightChanged}};
    for (const auto& group : groups) {
        w.key(group.name).beginArray(true);
        for (int i = 0; i < kProfileCount; ++i) {
            w.number(group.flags[i]);
            check.flag(std::string(group.name) + "[" + std::to_string(i) + "]", group.flags[i]);
        }
        w.endArray();
    }
    w.key("buttonChanged").beginArray();
    for (int i = 0; i < kProfileCount; ++i) {
        w.beginArray(true);
        for (int j = 0; j < kButtonsPerProfile; ++j) {
            w.number(block->buttonChanged[i][j]);
            check.flag("buttonChanged[" + std::to_string(i) + "][" + std::to_string(j) + "]",
                       block->buttonChanged[i][j]);
        }
        w.endArray();
    }
    w.endArray();
    w.key("profiles").beginArray();
    for (int i = 0; i < kProfileCount; ++i) writeProfile(w, check, i, block->profiles[i]);
    w.endArray();
}

void inspectMacroData(JsonWriter& w, Checker& check, std::string_view bytes) {
    if (bytes.size() % kMacroRecordSize != 0) {
        check.add("size is " + std::to_string(bytes.size()) +
                  " bytes, not a multiple of 216 (the last record has " +
                  std::to_string(bytes.size() % kMacroRecordSize) +
                  " bytes; missing bytes shown as zero)");
    }
    w.key("kind").string("macro data");
    w.key("size").number(static_cast<std::int64_t>(bytes.size()));
    w.key("macros").beginArray();
    int index = 0;
    for (std::size_t offset = 0; offset < bytes.size(); offset += kMacroRecordSize, ++index) {
        MacroRecord macro{};
        std::memcpy(&macro, bytes.data() + offset,
                    std::min(kMacroRecordSize, bytes.size() - offset));
        w.beginObject();
        w.key("index").number(index);
        writeMacro(w, check, "macros[" + std::to_string(index) + "]", macro);
        w.endObject();
    }
    w.endArray();
}

void inspectMacroFile(JsonWriter& w, Checker& check, std::string_view bytes) {
    MacroRecord macro{};
    const MacroFileStatus status = decodeMacroFile(bytes, macro);
    w.key("kind").string("macro file");
    w.key("size").number(static_cast<std::int64_t>(bytes.size()));
    w.key("status").string(describeMacroFileStatus(status));
    if (status != MacroFileStatus::ok) {
        check.add(std::string("macro file refused: ") + describeMacroFileStatus(status));
        return;
    }
    if (bytes != encodeMacroFile(macro)) {
        w.key("writtenByTool").boolean(false);
    }
    w.key("macro").beginObject();
    writeMacro(w, check, "macro", macro);
    w.endObject();
}

}  // namespace

Inspector::FileKind Inspector::kindFromFileName(std::string_view fileName) {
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
    JsonWriter w;
    w.beginObject();
    switch (kind) {
        case FileKind::settingsBlock:
            inspectBlock(w, check, bytes);
            break;
        case FileKind::macroData:
            inspectMacroData(w, check, bytes);
            break;
        case FileKind::macroFile:
            inspectMacroFile(w, check, bytes);
            break;
    }
    w.key("anomalies").beginArray();
    for (const std::string& anomaly : report.anomalies) w.string(anomaly);
    w.endArray();
    w.endObject();
    report.json = w.text();
    return report;
}

}  // namespace thrymax
