// Text backups: a file printed as JSON by the inspector and written back from that JSON is the
// same file, byte for byte; JSON that does not describe a whole file is refused with its first
// problem named.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "TestSupport.h"
#include "settings/Defaults.h"
#include "settings/MacroFileCodec.h"
#include "settings/Utf16Text.h"
#include "tools/FileFromJson.h"
#include "tools/Inspector.h"

namespace thrymax {
namespace {

using Kind = Inspector::FileKind;
using Json = nlohmann::ordered_json;

// Copies exactly size raw bytes, including any padding and zero bytes, so whole structs can be
// compared as strings.
std::string bytesOf(const void* data, std::size_t size) {
    return std::string(static_cast<const char*>(data), size);
}

// The block comes from test::zeroBlock before the defaults are filled in. The first test calls
// this twice and compares the two results, so it relies on equal bytes each time.
std::string defaultBlockBytes() {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    return bytesOf(block.get(), sizeof *block);
}

// A fixed seed gives the same bytes on every run, so a failing seed can be reproduced; each byte
// is the low 8 bits of one draw.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Bytes -> JSON -> bytes; fails the test with the refusal when the JSON is not taken back.
std::string roundTrip(Kind kind, const std::string& bytes) {
    // The Report's JSON text is the only thing passed back; nothing else from the inspection
    // reaches FileFromJson.
    const Inspector::Report report = Inspector::inspect(kind, bytes);
    const FileFromJson::Result back = FileFromJson::read(report.json);
    // These are EXPECT checks rather than ASSERT checks, so the helper still returns whatever
    // bytes came back and the caller's comparison adds its own report.
    EXPECT_TRUE(back.ok) << back.problem;
    EXPECT_EQ(back.kind, kind);
    return back.bytes;
}

// The sizes are asserted first because std::mismatch walks actual for the length of expected,
// which would read past the end of a shorter actual.
void expectSameBytes(const std::string& expected, const std::string& actual) {
    ASSERT_EQ(expected.size(), actual.size());
    const auto diff = std::mismatch(expected.begin(), expected.end(), actual.begin());
    EXPECT_TRUE(diff.first == expected.end())
        << "first different byte at offset " << (diff.first - expected.begin());
}

TEST(InspectorJson, SettingsBlocksComeBackByteForByte) {
    expectSameBytes(defaultBlockBytes(), roundTrip(Kind::settingsBlock, defaultBlockBytes()));

    // Every byte set at random: names without terminators, lone surrogates, stale bytes after
    // terminators, event counts past 40 and below 0, colours with a high byte, reserved bytes.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        const std::string bytes = randomBytes(kSettingsBlockSize, seed);
        expectSameBytes(bytes, roundTrip(Kind::settingsBlock, bytes));
    }

    // Defaults with leftovers after the terminators and in the unused event slots.
    auto block = test::zeroBlock();
    fillDefaults(*block);
    // Index 100 lies past the terminator of the default name, 0xD800 is a lone high surrogate, and
    // event 159 sits beyond the two events that macroEventCount admits. All of these must still
    // survive the round trip.
    block->profiles[2].name[100] = u'x';
    block->profiles[4].extraText[499] = 0xD800;
    ButtonRecord& button = block->profiles[1].buttons[7];
    button.macroName[20] = u'q';
    button.macroEventCount = 2;
    button.macroEvents[159] = 0x7F;
    button.reserved226[521] = 1;
    const std::string edited = bytesOf(block.get(), sizeof *block);
    expectSameBytes(edited, roundTrip(Kind::settingsBlock, edited));
}

// A backup saved by a shell: with a byte order mark, or as UTF-16 as Windows PowerShell's ">"
// writes it. Big-endian UTF-16 and a torn last unit are refused.
TEST(InspectorJson, JsonSavedWithAByteOrderMarkOrAsUtf16ComesBackTheSame) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    // Non-ASCII letters make the UTF-16 conversion below produce units that are wider than one
    // byte.
    copyTerminated(block->profiles[3].name, 250, u"Jeu \u00e9t\u00e9");
    const std::string bytes = bytesOf(block.get(), sizeof *block);
    const std::string json = Inspector::inspect(Kind::settingsBlock, bytes).json;
    // Builds UTF-16 little-endian text: the FF FE mark, then each unit written low byte first.
    std::string utf16 = "\xFF\xFE";
    for (const char16_t c : fromUtf8(json)) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    // The same JSON is read plain, behind a UTF-8 byte order mark, and as UTF-16; each form must
    // give the original block.
    for (const std::string& saved : {json, "\xEF\xBB\xBF" + json, utf16}) {
        const FileFromJson::Result read = FileFromJson::read(saved);
        ASSERT_TRUE(read.ok) << read.problem;
        expectSameBytes(bytes, read.bytes);
    }
    // One extra byte gives the UTF-16 text an odd length, which leaves its last unit torn.
    EXPECT_FALSE(FileFromJson::read(utf16 + "x").ok) << "a torn last unit";
    // Only the mark is swapped to FE FF while the body stays little-endian, and that text is
    // refused.
    EXPECT_FALSE(FileFromJson::read("\xFE\xFF" + utf16.substr(2)).ok) << "big-endian";
}

TEST(InspectorJson, MacroLibrariesAndMacroFilesComeBackByteForByte) {
    // Empty macro data is zero records, and it comes back empty.
    EXPECT_EQ(roundTrip(Kind::macroData, ""), "");
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        // Sizes run from one to six whole records.
        const std::string bytes = randomBytes(kMacroRecordSize * seed, seed);
        expectSameBytes(bytes, roundTrip(Kind::macroData, bytes));

        MacroRecord record;
        // Only the first record of the random bytes is encoded as a macro file.
        std::memcpy(&record, bytes.data(), sizeof record);
        const std::string file = encodeMacroFile(record);
        EXPECT_EQ(roundTrip(Kind::macroFile, file), file);
    }
}

#ifdef _WIN32
const char kSeeds[] = "Z:" THRYMAX_SEEDS;
#else
const char kSeeds[] = THRYMAX_SEEDS;
#endif

// The fuzz corpus kept in the repository: each well-formed file comes back unchanged; each
// damaged one is refused, naming its size.
TEST(InspectorJson, FuzzSeedsComeBackOrAreRefused) {
    // Counts the files that must round-trip, so the test fails if the corpus folders hold none.
    int wellFormed = 0;
    for (const char* folder : {"config_data", "macro_data", "macro_file"}) {
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(kSeeds) + "/" + folder)) {
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            const Kind kind = std::string(folder) == "config_data"  ? Kind::settingsBlock
                              : std::string(folder) == "macro_data" ? Kind::macroData
                                                                    : Kind::macroFile;
            const Inspector::Report report = Inspector::inspect(kind, bytes);
            const FileFromJson::Result back = FileFromJson::read(report.json);
            // Being well formed is judged by size alone. A settings block must be exactly
            // kSettingsBlockSize, macro data a whole number of records, and every macro file
            // counts.
            const bool sized = kind == Kind::settingsBlock ? bytes.size() == kSettingsBlockSize
                               : kind == Kind::macroData   ? bytes.size() % kMacroRecordSize == 0
                                                           : true;
            if (sized) {
                ++wellFormed;
                ASSERT_TRUE(back.ok) << back.problem;
                // A file whose report contains "writtenByTool" may be spelled differently once
                // rewritten, so for those files the decoded records are compared instead of the
                // raw bytes.
                if (kind == Kind::macroFile &&
                    report.json.find("writtenByTool") != std::string::npos) {
                    // Another writer's spelling of the same record comes back as the tool writes
                    // it.
                    MacroRecord before{}, after{};
                    ASSERT_EQ(decodeMacroFile(bytes, before), MacroFileStatus::ok);
                    ASSERT_EQ(decodeMacroFile(back.bytes, after), MacroFileStatus::ok);
                    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
                } else {
                    expectSameBytes(bytes, back.bytes);
                }
            } else {
                EXPECT_FALSE(back.ok);
                // rfind with position 0 checks that the problem text starts with "size: ".
                EXPECT_EQ(back.problem.rfind("size: ", 0), 0u) << back.problem;
            }
        }
    }
    EXPECT_GT(wellFormed, 0);
}

// The readable fields are the ones read: a name or a DPI stage edited in the text is what the
// written file holds.
TEST(InspectorJson, EditedFieldsAreWritten) {
    // The JSON is parsed, edited as a document, dumped back to text, and then read.
    Json doc = Json::parse(Inspector::inspect(Kind::settingsBlock, defaultBlockBytes()).json);
    doc["profiles"][3]["name"] = "Sniper \xC3\xA9";
    doc["profiles"][3]["dpiStages"][2]["value"] = 16;
    // The colour text "#102030" is stored with red in the low byte, giving 0x302010.
    doc["profiles"][3]["dpiStages"][2]["color"] = "#102030";
    doc["profiles"][0]["buttons"][5]["functionCode"] = 5;
    doc["profiles"][0]["buttons"][5]["keyCode"] = 4;
    doc["currentProfile"] = 3;
    const FileFromJson::Result back = FileFromJson::read(doc.dump());
    ASSERT_TRUE(back.ok) << back.problem;
    SettingsBlock block;
    std::memcpy(&block, back.bytes.data(), sizeof block);
    EXPECT_EQ(std::u16string(block.profiles[3].name), u"Sniper \u00E9");
    EXPECT_EQ(block.profiles[3].dpiValues[2], 16);
    EXPECT_EQ(block.profiles[3].dpiColors[2], 0x302010u);
    EXPECT_EQ(block.profiles[0].buttons[5].functionCode, 5);
    EXPECT_EQ(block.profiles[0].buttons[5].keyCode, 4);
    EXPECT_EQ(block.currentProfile, 3);
}

// One refusal case: a label for the trace, an edit that damages a sound document, and the prefix
// the problem text must start with.
struct Refusal {
    const char* what;
    void (*edit)(Json& doc);
    const char* problem;  // the start of the one-line problem
};

TEST(InspectorJson, RefusesJsonThatDescribesNoWholeFile) {
    // A settings block holds 83684 bytes, so a size of 83683 is refused before any field is read.
    const Refusal cases[] = {
        {"wrong size", [](Json& d) { d["size"] = 83683; },
         "size: 83683 bytes, expected a settings block of 83684"},
        {"missing field", [](Json& d) { d["profiles"][2]["buttons"][7].erase("macroParam"); },
         "profiles[2].buttons[7].macroParam: missing"},
        {"wrong type", [](Json& d) { d["profiles"][1]["wheelLines"] = "3"; },
         "profiles[1].wheelLines: expected a whole number"},
        {"fraction", [](Json& d) { d["headerWord"] = 1.5; }, "headerWord: expected a whole number"},
        {"too big for a byte", [](Json& d) { d["perfChanged"][4] = 256; },
         "perfChanged[4]: 256 does not fit"},
        {"too big for 32 bits", [](Json& d) { d["currentProfile"] = 4294967296ll; },
         "currentProfile: 4294967296 does not fit"},
        {"bad hex", [](Json& d) { d["profiles"][0]["unwrittenBytes1613"] = "00G000"; },
         "profiles[0].unwrittenBytes1613: expected pairs of hexadecimal digits"},
        {"short hex", [](Json& d) { d["profiles"][0]["unwrittenBytes1653"] = "0000"; },
         "profiles[0].unwrittenBytes1653: expected 3 bytes, found 2"},
        {"tail longer than the room",
         [](Json& d) { d["profiles"][0]["buttons"][0]["macroNameTail"] = std::string(94, '1'); },
         "profiles[0].buttons[0].macroNameTail: expected pairs of hexadecimal digits, at most 46 "
         "bytes"},
        {"name too long", [](Json& d) { d["profiles"][4]["name"] = std::string(251, 'n'); },
         "profiles[4].name: has 251 UTF-16 units, room for 250"},
        {"NUL in a name", [](Json& d) { d["profiles"][4]["name"] = std::string("a\0b", 3); },
         "profiles[4].name: holds a NUL character"},
        {"bad colour", [](Json& d) { d["profiles"][0]["dpiStages"][1]["color"] = "red"; },
         "profiles[0].dpiStages[1].color: expected a colour"},
        {"seven DPI stages", [](Json& d) { d["profiles"][0]["dpiStages"].erase(7); },
         "profiles[0].dpiStages: expected 8 items, found 7"},
        {"events and count differ",
         [](Json& d) { d["profiles"][0]["buttons"][2]["macroEventCount"] = 1; },
         "profiles[0].buttons[2].macroEvents: expected 1 items, found 0"},
        {"unknown kind", [](Json& d) { d["kind"] = "photo"; }, "kind: \"photo\" is not"},
        {"not an object", [](Json& d) { d = Json::array(); }, "expected an object"},
    };
    // The sound document is parsed once and copied for every case, so each case carries only its
    // own edit.
    const Json sound =
        Json::parse(Inspector::inspect(Kind::settingsBlock, defaultBlockBytes()).json);
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.what);
        Json doc = sound;
        c.edit(doc);
        const FileFromJson::Result back = FileFromJson::read(doc.dump());
        EXPECT_FALSE(back.ok);
        // A refusal returns no bytes, and its problem is one line that starts with the expected
        // prefix.
        EXPECT_TRUE(back.bytes.empty());
        EXPECT_EQ(back.problem.rfind(c.problem, 0), 0u) << back.problem;
        EXPECT_EQ(back.problem.find('\n'), std::string::npos);
    }
}

// Here the problem is only required to contain the phrase, not to start with it, since parser
// messages can carry other text before it. A size of 300 is not a whole number of records, an
// empty macro object is missing its name, and a macro file whose value has the wrong length is
// reported through its status field.
TEST(InspectorJson, RefusesBrokenTextAndDamagedMacroFiles) {
    const struct {
        std::string json;
        const char* problem;
    } cases[] = {
        {"{\"kind\": \"settings block\",", "syntax error while parsing object"},
        {"", "syntax error while parsing value"},
        {"{\"kind\": \"macro data\", \"size\": 300, \"macros\": []}",
         "size: 300 bytes, expected 0 whole records"},
        {"{\"kind\": \"macro data\", \"size\": 216, \"macros\": [{}]}", "macros[0].name: missing"},
        {Inspector::inspect(Kind::macroFile, "[Macros]\r\n0=00\r\n").json,
         "status: the macro file was not readable (value is not 434 characters long)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // Each case is raw text that never passes through a sound document, so broken syntax
        // reaches the reader unchanged.
        const FileFromJson::Result back = FileFromJson::read(c.json);
        EXPECT_FALSE(back.ok);
        EXPECT_NE(back.problem.find(c.problem), std::string::npos) << back.problem;
    }
}

}  // namespace
}  // namespace thrymax
