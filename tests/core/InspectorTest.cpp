// The inspector on files the tool writes and on damaged ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "TestSupport.h"
#include "settings/MacroFileCodec.h"
#include "settings/Defaults.h"
#include "tools/Inspector.h"

namespace thrymax {
namespace {

using Kind = Inspector::FileKind;

// Copies the block's raw in-memory bytes, padding included, so the inspector gets a full-sized
// image of exactly sizeof SettingsBlock bytes; the size tests below cut or extend this image.
std::string bytesOfBlock(const SettingsBlock& block) {
    return std::string(reinterpret_cast<const char*>(&block), sizeof block);
}

// Matches by substring, so a test needs only a stable fragment of an anomaly message and not its
// full wording.
bool mentions(const std::vector<std::string>& anomalies, const std::string& text) {
    return std::any_of(anomalies.begin(), anomalies.end(),
                       [&](const std::string& a) { return a.find(text) != std::string::npos; });
}

// Two events: a press of usage 0x2C held 25 ms, then a release of 0xF0; the MacroData test expects
// the report to name these "Space" (44) and "Left Button".
MacroRecord jump() {
    MacroRecord record{};
    record.setName(u"Jump");
    record.repeatCount = 1;
    record.eventCount = 2;
    record.events[0] = {0x2C, kMacroActionPress, 25};
    record.events[1] = {0xF0, kMacroActionRelease, 0};
    return record;
}

TEST(Inspector, KindFromFileName) {
    // Only the last path part counts, with either separator: Config.data and a .bin name give a
    // settings block, MACRO.DATA gives macro data and a .Macro name gives a macro file.
    EXPECT_EQ(Inspector::kindFromFileName("C:\\x\\Config\\Config.data"), Kind::settingsBlock);
    EXPECT_EQ(Inspector::kindFromFileName("backup.bin"), Kind::settingsBlock);
    EXPECT_EQ(Inspector::kindFromFileName("/tmp/Config/MACRO.DATA"), Kind::macroData);
    EXPECT_EQ(Inspector::kindFromFileName("Jump.Macro"), Kind::macroFile);
    Kind kind = Kind::settingsBlock;
    // parseKind reports success through its return value and writes the kind through the
    // reference.
    EXPECT_TRUE(Inspector::parseKind("macro-data", kind));
    EXPECT_EQ(kind, Kind::macroData);
    EXPECT_FALSE(Inspector::parseKind("other", kind));
}

TEST(Inspector, DefaultBlockIsSoundAndReadable) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    block->profiles[1].buttons[4].functionCode = kFunctionKeyCombination;
    // Per the KeyComboLabel test, bit 0x01 is Ctrl and 0x02 is Shift, and usage 0x04 is A, so the
    // JSON must show "Ctrl+Shift+A".
    block->profiles[1].buttons[4].modifiers = 0x03;
    block->profiles[1].buttons[4].keyCode = 0x04;
    const Inspector::Report report = Inspector::inspect(Kind::settingsBlock, bytesOfBlock(*block));
    // The streamed message is only evaluated when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(report.anomalies.empty()) << report.anomalies.front();
    // Fragments are searched, not a whole document, so key order and spacing elsewhere in the JSON
    // do not matter.
    for (const char* text :
         {"\"name\": \"Default4\"", "\"functionCode\": 13", "\"color\": \"#FF0000\"",
          "\"dpi\": 6200", "\"keyCombination\": \"Ctrl+Shift+A\"", "\"currentProfile\": 0",
          "\"anomalies\": []"}) {
        EXPECT_NE(report.json.find(text), std::string::npos) << text;
    }
}

TEST(Inspector, NamesEveryAnomalyOfABlock) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    block->currentProfile = 7;
    // Filling every unit with 'x' leaves no room for a terminator in the name.
    std::fill(std::begin(block->profiles[2].name), std::end(block->profiles[2].name), u'x');
    block->profiles[0].currentDpiStage = 9;
    block->profiles[1].selectorIndex = 4;
    block->profiles[3].lightEffect = -1;
    block->profiles[4].buttons[2].buttonIndex = 7;
    block->profiles[4].buttons[3].functionCode = 45;
    block->profiles[4].buttons[6].functionCode = kFunctionMacro;
    block->profiles[4].buttons[6].macroName[0] = u'M';
    // The count is one above the forty-event limit; the loop fills the first 40 events (4 bytes
    // each, usage then action) so that they raise nothing themselves.
    block->profiles[4].buttons[6].macroEventCount = 41;
    for (int k = 0; k < 40; ++k) {
        block->profiles[4].buttons[6].macroEvents[4 * k] = 0x04;
        block->profiles[4].buttons[6].macroEvents[4 * k + 1] = kMacroActionPress;
    }
    block->perfChanged[1] = 2;
    const Inspector::Report report = Inspector::inspect(Kind::settingsBlock, bytesOfBlock(*block));
    for (const char* text :
         {"currentProfile is 7", "profiles[2].name has no terminator",
          "profiles[0].currentDpiStage is 9", "profiles[1].selectorIndex is 4",
          "profiles[3].lightEffect is -1", "profiles[4].buttons[2].buttonIndex is 7",
          "profiles[4].buttons[3].functionCode 45", "profiles[4].buttons[6].macroEventCount is 41",
          "perfChanged[1] is 2"}) {
        EXPECT_TRUE(mentions(report.anomalies, text)) << text;
    }
    // Each planted fault must give exactly one message: nine faults, nine anomalies, so a check
    // that reports one fault twice fails here.
    EXPECT_EQ(report.anomalies.size(), 9u) << ::testing::PrintToString(report.anomalies);
}

TEST(Inspector, WrongSizedBlocks) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    const std::string image = bytesOfBlock(*block);
    const auto shortReport = Inspector::inspect(Kind::settingsBlock, image.substr(0, 100));
    // A 100-byte prefix; the message carries both the real size and the expected one.
    EXPECT_TRUE(mentions(shortReport.anomalies, "size is 100 bytes, expected 83684"));
    const auto longReport = Inspector::inspect(Kind::settingsBlock, image + "xyz");
    EXPECT_TRUE(mentions(longReport.anomalies, "size is 83687 bytes"));
    // Three trailing bytes give only the size anomaly; the full-sized defaults before them raise
    // nothing.
    EXPECT_EQ(longReport.anomalies.size(), 1u);
    const auto empty = Inspector::inspect(Kind::settingsBlock, "");
    EXPECT_TRUE(mentions(empty.anomalies, "size is 0 bytes"));
}

TEST(Inspector, MacroData) {
    MacroRecord records[2] = {jump(), jump()};
    records[1].setName(u"Wild");
    records[1].eventCount = 50;
    records[1].repeatCount = 300;
    const std::string bytes(reinterpret_cast<const char*>(records), sizeof records);

    // The first 216 bytes are exactly the first record, the sound Jump macro.
    const auto sound = Inspector::inspect(Kind::macroData, bytes.substr(0, 216));
    EXPECT_TRUE(sound.anomalies.empty());
    EXPECT_NE(sound.json.find("\"key\": \"Space\", \"usage\": 44, \"action\": \"down\", "
                              "\"delayMs\": 25"),
              std::string::npos)
        << sound.json;
    EXPECT_NE(sound.json.find("\"key\": \"Left Button\""), std::string::npos);

    // 84 extra zero bytes make 516 bytes, two records and a fragment, so the length is no multiple
    // of 216 and record 1 still has its planted faults.
    const auto bad = Inspector::inspect(Kind::macroData, bytes + std::string(84, '\0'));
    EXPECT_TRUE(mentions(bad.anomalies, "not a multiple of 216"));
    EXPECT_TRUE(mentions(bad.anomalies, "macros[1].eventCount is 50"));
    EXPECT_TRUE(mentions(bad.anomalies, "macros[1].repeatCount is 300"));
    // With eventCount 50, events 2 onward are zero bytes, so event 2 has action 0.
    EXPECT_TRUE(mentions(bad.anomalies, "macros[1].events[2].action is 0"));
    // The partial third record is still reported, under index 2.
    EXPECT_NE(bad.json.find("\"index\": 2"), std::string::npos) << "the fragment is shown";
}

TEST(Inspector, MacroFiles) {
    const std::string file = encodeMacroFile(jump());
    const auto sound = Inspector::inspect(Kind::macroFile, file);
    EXPECT_TRUE(sound.anomalies.empty());
    EXPECT_NE(sound.json.find("\"name\": \"Jump\""), std::string::npos);
    EXPECT_EQ(sound.json.find("writtenByTool"), std::string::npos);

    std::string damaged = file;
    // Flipping one character between '0' and '1' keeps the length, so the damage is caught by the
    // checksum and not by the length rule.
    damaged[20] = damaged[20] == '0' ? '1' : '0';
    const auto bad = Inspector::inspect(Kind::macroFile, damaged);
    EXPECT_TRUE(mentions(bad.anomalies, "checksum"));
    const auto cut = Inspector::inspect(Kind::macroFile, file.substr(0, 100));
    // A 100-character prefix breaks the fixed length of an encoded macro file.
    EXPECT_TRUE(mentions(cut.anomalies, "not 434 characters"));
}

TEST(Inspector, NamesAreEscapedAsJson) {
    MacroRecord record = jump();
    // The name holds a quote, a backslash, control unit 0x01, é and a lone high surrogate 0xD800.
    record.setName(u"a\"b\\c\x01\u00E9\xD800");
    const auto report = Inspector::inspect(
        Kind::macroData, std::string(reinterpret_cast<const char*>(&record), sizeof record));
    // A lone surrogate cannot travel in JSON text: it reads as U+FFFD, and the field's units
    // follow in full.
    EXPECT_NE(report.json.find("\"name\": \"a\\\"b\\\\c\\u0001\xC3\xA9\xEF\xBF\xBD\""),
              std::string::npos)
        << report.json;
    // Each UTF-16 unit is shown as its two bytes in stored order: 'a' (0x0061) gives 6100, the
    // surrogate 0xD800 gives 00D8.
    EXPECT_NE(report.json.find("\"nameUnits\": \"6100220062005C0063000100E90000D8"),
              std::string::npos)
        << report.json;
}

}  // namespace
}  // namespace thrymax
