// Macro files: the text format, what a reader refuses, and reading and writing files on disk
// (through the private-profile calls when built for Windows).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "settings/MacroFileCodec.h"
#include "settings/MacroFileIo.h"
#include "settings/MacroLibrary.h"

namespace thrymax {
namespace {

MacroRecord sampleMacro() {
    MacroRecord record;
    // The record is zeroed byte by byte first, so that padding and the unused name units and event
    // slots are known zero bytes; the byte-for-byte comparisons later in this file depend on that.
    std::memset(&record, 0, sizeof record);
    record.setName(u"Jump");
    record.repeatCount = 5;
    record.eventCount = 2;
    record.events[0] = {0x2C, kMacroActionPress, 30};
    record.events[1] = {0x2C, kMacroActionRelease, 0};
    record.events[39] = {0xFF, 0xEE, 0xDDCC};  // a stale slot is kept
    return record;
}

// The macro file functions take the path as UTF-16 text, so every on-disk test converts its path
// here.
std::u16string pathText(const std::filesystem::path& path) { return path.u16string(); }

// The expected size is 10 for "[Macros]\r\n", 2 for "0=", 434 digits for the value and 2 for the
// final CRLF. The value holds 216 record bytes as 432 digits, followed by 2 checksum digits.
TEST(MacroFileCodec, WritesTheSectionTheKeyAnd434UppercaseDigits) {
    const MacroRecord record = sampleMacro();
    const std::string text = encodeMacroFile(record);
    ASSERT_EQ(text.size(), 10 + 2 + 434 + 2u);
    EXPECT_EQ(text.substr(0, 12), "[Macros]\r\n0=");
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::string value = text.substr(12, 434);
    EXPECT_EQ(value.substr(0, 16), "4A0075006D007000") << "J u m p, low byte first";
    // The name takes 24 UTF-16 units, which is 48 bytes or 96 digits, so the two 32-bit counts
    // start at digit 96 and the events start at digit 112.
    EXPECT_EQ(value.substr(96, 16), "0500000002000000") << "repeat count and event count";
    // For the first event, 2C is the usage, 01 is the press action, and the delay of 30 is stored
    // as 1E 00, low byte first.
    EXPECT_EQ(value.substr(112, 8), "2C011E00") << "usage, action, then the 16-bit delay";
    EXPECT_EQ(value.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    unsigned sum = 0;
    // The checksum is recomputed on its own terms: the 216 record bytes are summed, and only the
    // low 8 bits are kept, written as two uppercase digits.
    for (std::size_t k = 0; k < 216; ++k) sum += reinterpret_cast<const unsigned char*>(&record)[k];
    char checksum[3];
    std::snprintf(checksum, sizeof checksum, "%02X", sum & 0xFF);
    EXPECT_EQ(value.substr(432), checksum);
}

TEST(MacroFileCodec, DecodesWhatItWritesByteForByte) {
    const MacroRecord record = sampleMacro();
    MacroRecord read;
    // Filling the target with 0x99 first means any byte the decoder fails to write shows up in the
    // memcmp.
    std::memset(&read, 0x99, sizeof read);
    ASSERT_EQ(decodeMacroFile(encodeMacroFile(record), read), MacroFileStatus::ok);
    // The whole record must match, including the stale slot 39 beyond eventCount, so the codec
    // carries all 40 event slots and not only the used ones.
    EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0);
}

TEST(MacroFileCodec, RefusesDamagedValues) {
    const MacroRecord record = sampleMacro();
    const std::string value = encodeMacroValue(record);
    std::string changedDigit = value;
    // Flipping a name digit keeps the length and the hex alphabet intact, so only the checksum can
    // catch this change.
    changedDigit[20] = changedDigit[20] == '0' ? '1' : '0';
    std::string changedChecksum = value;
    // Digit 433 is the low digit of the checksum itself.
    changedChecksum[433] = changedChecksum[433] == '0' ? '1' : '0';
    std::string badCharacter = value;
    badCharacter[7] = 'G';
    const struct {
        const char* what;
        std::string file;
        MacroFileStatus status;
    } cases[] = {
        {"one digit short", "[Macros]\r\n0=" + value.substr(0, 433) + "\r\n",
         MacroFileStatus::wrongLength},
        {"one digit too many", "[Macros]\r\n0=" + value + "0\r\n", MacroFileStatus::wrongLength},
        {"one digit changed", "[Macros]\r\n0=" + changedDigit + "\r\n",
         MacroFileStatus::badChecksum},
        {"checksum changed", "[Macros]\r\n0=" + changedChecksum + "\r\n",
         MacroFileStatus::badChecksum},
        {"not a digit", "[Macros]\r\n0=" + badCharacter + "\r\n", MacroFileStatus::notHexadecimal},
        {"no key", "[Macros]\r\n1=" + value + "\r\n", MacroFileStatus::noKey},
        {"no section", "[Other]\r\n0=" + value + "\r\n", MacroFileStatus::noSection},
        {"empty file", "", MacroFileStatus::noSection},
        {"empty value", "[Macros]\r\n0=\r\n", MacroFileStatus::wrongLength},
        {"key only in a second Macros section",
         "[Macros]\r\n[Other]\r\n[Macros]\r\n0=" + value + "\r\n", MacroFileStatus::noKey},
    };
    for (const auto& c : cases) {
        MacroRecord read;
        std::memset(&read, 0x99, sizeof read);
        EXPECT_EQ(decodeMacroFile(c.file, read), c.status) << c.what;
        // In every refused case the untouched 0x99 pattern shows that the decoder writes nothing
        // into the record unless it returns ok.
        EXPECT_EQ(read.repeatCount, static_cast<std::int32_t>(0x99999999)) << "untouched";
    }
}

// The reader also accepts files that differ in ways that do not change the value. It accepts
// lowercase digits, LF-only lines, a missing final newline and leading comments. It accepts other
// sections, even ones with their own key 0, and other keys. It accepts a padded, differently cased
// section name and blanks around the key and value. It accepts a UTF-8 byte order mark, and UTF-16
// little-endian text with its byte order mark.
TEST(MacroFileCodec, AcceptsLowerCaseOtherSectionsBlanksAndUtf16Files) {
    const MacroRecord record = sampleMacro();
    std::string lower = encodeMacroValue(record);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string utf8Bom = "\xEF\xBB\xBF[Macros]\n0=" + lower + "\n";
    std::string utf16 = "\xFF\xFE";
    // Each character is followed by a zero byte to make UTF-16 little-endian text; this works only
    // because the text is all ASCII.
    for (char c : "[macros]\r\n0=" + encodeMacroValue(record) + "\r\n") {
        utf16 += c;
        utf16 += '\0';
    }
    const std::string cases[] = {
        "[Macros]\n0=" + lower + "\n",
        "; exported\r\n[Other]\r\n0=00\r\n[ MACROS ]\r\nname=x\r\n  0 = " + lower + "  \r\n",
        "[Macros]\r\n0=" + encodeMacroValue(record),
        utf8Bom,
        utf16,
    };
    for (const std::string& file : cases) {
        // The target starts zeroed, so it can equal sampleMacro only if every byte is written.
        MacroRecord read{};
        EXPECT_EQ(decodeMacroFile(file, read), MacroFileStatus::ok) << file.substr(0, 40);
        EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0);
    }
}

TEST(MacroFileOnDisk, ExportThenImportGivesTheSameRecord) {
    test::TempFolder folder;
    const auto path = folder / "Jump.macro";
    const MacroRecord record = sampleMacro();
    ASSERT_TRUE(writeMacroFile(pathText(path), record));
    const auto bytes = test::readBytes(path);
    // The file on disk must hold exactly the encoded text, with nothing added.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), encodeMacroFile(record));
    MacroRecord read{};
    ASSERT_TRUE(readMacroFile(pathText(path), read));
    EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0);
}

// Writing over a file that has other sections and keys leaves only the new text, so the old
// content is replaced, not merged.
TEST(MacroFileOnDisk, ExportReplacesTheWholeFile) {
    test::TempFolder folder;
    const auto path = folder / "old.macro";
    test::writeBytes(path, std::string("[Other]\r\nkey=value\r\n[Macros]\r\n1=x\r\n"));
    const MacroRecord record = sampleMacro();
    ASSERT_TRUE(writeMacroFile(pathText(path), record));
    const auto bytes = test::readBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), encodeMacroFile(record));
}

// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted before comparison.
    std::sort(names.begin(), names.end());
    return names;
}

// When the target is a folder, the write fails, and the folder and its file survive. Only the one
// entry remains, so no partial or temporary file is left behind.
TEST(MacroFileOnDisk, AFailedExportKeepsWhatHasTheNameAndLeavesNoFileOfItsOwn) {
    test::TempFolder folder;
    // What has the chosen name cannot be replaced: a folder, with a file in it.
    const auto path = folder / "Jump.macro";
    std::filesystem::create_directory(path);
    test::writeBytes(path / "inside.txt", std::string("kept"));
    EXPECT_FALSE(writeMacroFile(pathText(path), sampleMacro()));
    EXPECT_TRUE(std::filesystem::is_directory(path));
    const auto kept = test::readBytes(path / "inside.txt");
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "kept");
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Jump.macro"});

    // A folder that does not exist takes no file: nothing is written anywhere.
    EXPECT_FALSE(writeMacroFile(pathText(folder / "missing" / "Run.macro"), sampleMacro()));
    EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"Jump.macro"});
}

TEST(MacroFileOnDisk, ExportLeavesOtherFilesBesideTheTargetAlone) {
    test::TempFolder folder;
    const auto path = folder / "Jump.macro";
    test::writeBytes(path, std::string("[Macros]\r\n0=old\r\n"));
    // Files the tool did not make, named as a writer might name its own.
    const std::string theirs = "[Notes]\r\nkey=theirs\r\n";
    // Files named as a temporary file might be named are planted next to the target. After two
    // writes they still hold their own text, and no new names appear.
    for (const char* name : {"Jump.macro.new", "Jump.macro.tmp", "Jump.macro.0-0.tmp"})
        test::writeBytes(folder / name, theirs);
    const MacroRecord record = sampleMacro();
    ASSERT_TRUE(writeMacroFile(pathText(path), record));
    ASSERT_TRUE(writeMacroFile(pathText(path), record));  // twice: no leftover of the first
    const auto bytes = test::readBytes(path);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), encodeMacroFile(record));
    for (const char* name : {"Jump.macro.new", "Jump.macro.tmp", "Jump.macro.0-0.tmp"}) {
        const auto left = test::readBytes(folder / name);
        EXPECT_EQ(std::string(left.begin(), left.end()), theirs) << name;
    }
    EXPECT_EQ(namesIn(folder.path()),
              (std::vector<std::string>{"Jump.macro", "Jump.macro.0-0.tmp", "Jump.macro.new",
                                        "Jump.macro.tmp"}));
}

TEST(MacroFileOnDisk, RefusedFilesImportNothing) {
    test::TempFolder folder;
    const std::string value = encodeMacroValue(sampleMacro());
    std::string changed = value;
    // The value begins with '4', so this swaps its first digit, which is enough to break the
    // checksum.
    changed[0] = changed[0] == '4' ? '5' : '4';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"one digit short", "[Macros]\r\n0=" + value.substr(1) + "\r\n"},
        {"one digit changed", "[Macros]\r\n0=" + changed + "\r\n"},
        {"no key", "[Macros]\r\n"},
    };
    for (const auto& c : cases) {
        const auto path = folder / "bad.macro";
        test::writeBytes(path, c.text);
        MacroRecord read;
        std::memset(&read, 0x33, sizeof read);
        EXPECT_FALSE(readMacroFile(pathText(path), read)) << c.what;
        // The unchanged 0x33 pattern shows that a refused file leaves the target record untouched.
        EXPECT_EQ(read.eventCount, 0x33333333) << c.what;
    }
    MacroRecord read{};
    // A file that does not exist is refused as well.
    EXPECT_FALSE(readMacroFile(pathText(folder / "missing.macro"), read));
}

TEST(MacroFileOnDisk, ImportedRecordsAreMadeSafe) {
    test::TempFolder folder;
    MacroRecord wild;
    // The wild record is encoded with a valid checksum, so decoding succeeds, and it is the read
    // step that repairs the values.
    std::memset(&wild, 0x4A, sizeof wild);  // 24 characters, no terminator
    wild.eventCount = 1000;
    const auto path = folder / "wild.macro";
    test::writeBytes(path, encodeMacroFile(wild));
    MacroRecord read{};
    ASSERT_TRUE(readMacroFile(pathText(path), read));
    // An event count of 1000 is clamped to 40. The 24-unit name is cut to 23 units, while the
    // repeat count and all event bytes pass through unchanged.
    EXPECT_EQ(read.eventCount, 40);
    EXPECT_EQ(read.name().size(), 23u);
    EXPECT_EQ(read.repeatCount, wild.repeatCount);
    EXPECT_EQ(std::memcmp(read.events, wild.events, sizeof wild.events), 0);
}

// The first import finds "Jump" taken and gets "Jump1". The second finds both taken and gets
// "Jump2". Each imported name is set before append, so the next lookup sees it.
TEST(MacroFileOnDisk, ImportingTheSameExportTwiceNumbersTheName) {
    test::TempFolder folder;
    const auto path = folder / "Jump.macro";
    MacroLibrary library;
    library.append(sampleMacro());
    ASSERT_TRUE(writeMacroFile(pathText(path), *library.macroAt(0)));
    for (const char16_t* expected : {u"Jump1", u"Jump2"}) {
        MacroRecord imported{};
        ASSERT_TRUE(readMacroFile(pathText(path), imported));
        imported.setName(library.uniqueImportName(imported.name()));
        library.append(imported);
        EXPECT_EQ(library.macroAt(library.count() - 1)->name(), expected);
    }
}

}  // namespace
}  // namespace thrymax
