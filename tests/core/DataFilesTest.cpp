// "Config.data" and "macro.data" in the data folder beside the executable.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "settings/MacroLibrary.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"

namespace thrymax {
namespace {

using test::bytesOf;

// Tests for where the data files live and how the settings block and macro library are loaded and
// saved through FileSystemAccess. The fixture points file access at a temporary folder and
// supplies a fake pointer registry. After reading the block, loadSettingsFile reads the registry
// into the active profile, in memory only. The settings file is one raw block of
// kSettingsBlockSize bytes; macro data is a run of 216-byte records, with a trailing fragment kept
// and its missing bytes zero. Cases cover first start, round trips, odd file lengths, names taken
// by a file or folder, writes that fail, and how loaded macro records are limited.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = test::fileSystemIn(folder.path());
        registry.mouse = {{u"DoubleClickSpeed", u"500"}, {u"MouseSensitivity", u"20"}};
        registry.desktop = {{u"WheelScrollLines", u"-1"}};
    }

    std::filesystem::path configFolder() const { return folder / "Config"; }
    std::filesystem::path configFile() const { return configFolder() / "Config.data"; }
    std::filesystem::path macroFile() const { return configFolder() / "macro.data"; }

    test::TempFolder folder;
    std::unique_ptr<FileSystemAccess> files;
    test::FakePointerRegistry registry;
};

MacroRecord namedMacro(const std::u16string& name, int events) {
    MacroRecord record{};
    record.setName(name);
    record.repeatCount = 3;
    record.eventCount = events;
    for (int k = 0; k < kMacroMaxEvents; ++k) {
        record.events[k] = {static_cast<std::uint8_t>(4 + k), kMacroActionPress,
                            static_cast<std::uint16_t>(k * 10)};
    }
    return record;
}

TEST(ProgramFolder, KeepsDriveAndDirectoryWithTheTrailingSeparator) {
    EXPECT_EQ(folderOfPath(u"C:\\Tools\\Thrymax 2\\Thrymax2.exe"), u"C:\\Tools\\Thrymax 2\\");
    EXPECT_EQ(folderOfPath(u"C:\\Thrymax2.exe"), u"C:\\");
    EXPECT_EQ(folderOfPath(u"C:Thrymax2.exe"), u"C:");
    EXPECT_EQ(folderOfPath(u"/opt/thrymax/Thrymax2"), u"/opt/thrymax/");
    EXPECT_EQ(folderOfPath(u"Thrymax2.exe"), u"");
    EXPECT_EQ(folderOfPath(u""), u"");
}

TEST_F(DataFilesTest, PathsLieInTheConfigFolderBesideTheExecutable) {
    const std::u16string program = programFolder(*files);
    ASSERT_FALSE(program.empty());
    const char16_t last = program.back();
    EXPECT_TRUE(last == u'\\' || last == u'/');
    EXPECT_EQ(dataFolder(*files), program + u"Config");
    // What the monitor and the main window are given: the same folder, with its backslash.
    EXPECT_EQ(dataFolderIn(program), dataFolder(*files) + u"\\");
    EXPECT_EQ(dataFolderIn(u"C:\\Tools\\"), u"C:\\Tools\\Config\\");
    EXPECT_EQ(settingsFilePath(*files), program + u"Config\\Config.data");
    EXPECT_EQ(macroDataFilePath(*files), program + u"Config\\macro.data");
}

TEST_F(DataFilesTest, FirstStartWritesDefaultsThenReadsPointerSettingsIntoProfileZero) {
    auto block = test::zeroBlock();
    EXPECT_TRUE(loadSettingsFile(*block, *files, registry));
    ASSERT_TRUE(std::filesystem::is_directory(configFolder()));

    auto defaults = test::zeroBlock();
    fillDefaults(*defaults);
    const auto saved = test::readBytes(configFile());
    ASSERT_EQ(saved.size(), kSettingsBlockSize);
    EXPECT_EQ(std::memcmp(saved.data(), defaults.get(), kSettingsBlockSize), 0)
        << "the file holds the defaults from before the pointer settings were read";

    EXPECT_EQ(block->profiles[0].doubleClickLevel, 5);
    EXPECT_EQ(block->profiles[0].pointerSpeedLevel, 11);
    EXPECT_EQ(block->profiles[0].wheelLines, 3);
    EXPECT_EQ(block->profiles[0].wheelByPage, 1);
    EXPECT_EQ(block->profiles[1].doubleClickLevel, 6) << "other profiles keep their defaults";
}

TEST_F(DataFilesTest, SavedBlockLoadsBackByteForByte) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    block->headerWord = 0x0BADF00D;
    block->currentProfile = 2;
    block->profiles[4].buttons[19].reserved226[521] = 0xEE;
    EXPECT_TRUE(saveSettingsFile(*block, *files));

    auto loaded = test::zeroBlock();
    EXPECT_TRUE(loadSettingsFile(*loaded, *files, registry));
    // Only the pointer fields of the active profile come from the registry: 500 ms is level
    // (900 - 500) / 70 = 5, sensitivity 20 is level 11, no acceleration value means no
    // precision, and -1 wheel lines means by page with 3 lines.
    auto expected = test::zeroBlock();
    std::memcpy(expected.get(), block.get(), sizeof *block);
    expected->profiles[2].doubleClickLevel = 5;
    expected->profiles[2].pointerSpeedLevel = 11;
    expected->profiles[2].enhancePrecision = 0;
    expected->profiles[2].wheelLines = 3;
    expected->profiles[2].wheelByPage = 1;
    ASSERT_NE(std::memcmp(expected.get(), block.get(), sizeof *block), 0)
        << "the registry's values differ from the saved ones, so reading them shows";
    EXPECT_EQ(std::memcmp(loaded.get(), expected.get(), sizeof *block), 0);
}

TEST_F(DataFilesTest, ShortAndOverlongFiles) {
    std::filesystem::create_directory(configFolder());
    std::vector<std::uint8_t> image(kSettingsBlockSize + 500);
    for (std::size_t k = 0; k < image.size(); ++k) image[k] = static_cast<std::uint8_t>(k * 7 + 1);
    image[4] = 9;  // currentProfile 9: no pointer settings are read
    image[5] = image[6] = image[7] = 0;

    const struct {
        std::size_t size;
    } cases[] = {{100}, {kSettingsBlockSize}, {kSettingsBlockSize + 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        test::writeBytes(configFile(), image.data(), c.size);
        auto block = test::zeroBlock();
        EXPECT_TRUE(loadSettingsFile(*block, *files, registry));
        const std::size_t read = std::min(c.size, kSettingsBlockSize);
        EXPECT_EQ(std::memcmp(block.get(), image.data(), read), 0);
        for (std::size_t k = read; k < kSettingsBlockSize; ++k) {
            ASSERT_EQ(bytesOf(block.get())[k], 0) << "byte " << k;
        }
        EXPECT_EQ(block->currentProfile, 9);
        EXPECT_EQ(test::readBytes(configFile()).size(), c.size) << "loading never writes";
    }
}

TEST_F(DataFilesTest, ShortFileLeavesTheRestOfTheTargetAsItWas) {
    std::filesystem::create_directory(configFolder());
    const std::uint8_t head[8] = {1, 2, 3, 4, 0, 0, 0, 0};
    test::writeBytes(configFile(), head, sizeof head);
    auto block = test::zeroBlock();
    std::memset(block.get(), 0x11, sizeof *block);
    loadSettingsFile(*block, *files, registry);
    EXPECT_EQ(block->headerWord, 0x04030201);
    EXPECT_EQ(block->currentProfile, 0);
    EXPECT_EQ(block->profiles[4].tailValue, 0x11111111);
    EXPECT_EQ(block->profiles[0].doubleClickLevel, 5);
}

TEST_F(DataFilesTest, OutOfRangeCurrentProfileIsKeptAndSkipsThePointerSettings) {
    for (std::int32_t stored : {-1, 5, 1 << 30}) {
        auto block = test::zeroBlock();
        fillDefaults(*block);
        block->currentProfile = stored;
        saveSettingsFile(*block, *files);
        auto loaded = test::zeroBlock();
        loadSettingsFile(*loaded, *files, registry);
        EXPECT_EQ(loaded->currentProfile, stored);
        EXPECT_EQ(std::memcmp(loaded.get(), block.get(), sizeof *block), 0) << stored;
    }
}

TEST_F(DataFilesTest, AFileNamedConfigBlocksTheFolderAndDefaultsAreUsed) {
    test::writeBytes(configFolder(), std::string("not a folder"));
    auto block = test::zeroBlock();
    EXPECT_TRUE(loadSettingsFile(*block, *files, registry));
    EXPECT_EQ(std::u16string(block->profiles[2].name), u"Default3");
    EXPECT_EQ(block->profiles[0].doubleClickLevel, 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(configFolder()));
    EXPECT_FALSE(saveSettingsFile(*block, *files)) << "nothing could be saved";

    MacroLibrary library;
    library.append(namedMacro(u"Jump", 2));
    EXPECT_FALSE(saveMacroFile(library, *files));
    loadMacroFile(library, *files);
    EXPECT_EQ(library.count(), 1);
    EXPECT_EQ(test::readBytes(configFolder()).size(), 12u) << "the file is left alone";
}

// The platform's files, except that a file opened for writing takes no bytes (as on a full disk
// or a lost network share): the open succeeds and every write fails.
class UnwritableFiles : public FileSystemAccess {
public:
    explicit UnwritableFiles(FileSystemAccess& real) : real_(real) {}
    std::u16string executablePath() override { return real_.executablePath(); }
    bool isDirectory(const std::u16string& path) override { return real_.isDirectory(path); }
    bool exists(const std::u16string& path) override { return real_.exists(path); }
    bool createDirectory(const std::u16string& path) override {
        return real_.createDirectory(path);
    }
    std::FILE* openShared(const std::u16string& path, const char* mode) override {
        if (std::strcmp(mode, "wb") != 0) return real_.openShared(path, mode);
        std::FILE* created = real_.openShared(path, "wb");
        if (created) std::fclose(created);
        return real_.openShared(path, "rb");
    }

private:
    FileSystemAccess& real_;
};

TEST_F(DataFilesTest, SavesThatFailSayNotSavedAndLeaveTheDataInMemory) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    block->currentProfile = 3;
    auto kept = test::zeroBlock();
    std::memcpy(kept.get(), block.get(), sizeof *block);
    MacroLibrary library;
    library.append(namedMacro(u"Jump", 2));
    library.append(namedMacro(u"Run", 40));

    // (what stands in the way, how it is set up, the file system the saves go through)
    UnwritableFiles unwritable(*files);
    const struct {
        const char* name;
        void (*prepare)(const std::filesystem::path& config);
        bool throughUnwritable;
    } cases[] = {
        {"each file's name is taken by a folder",
         [](const std::filesystem::path& config) {
             std::filesystem::create_directories(config / "Config.data");
             std::filesystem::create_directories(config / "macro.data");
         },
         false},
        {"the data folder's name is taken by a file",
         [](const std::filesystem::path& config) { test::writeBytes(config, std::string("x")); },
         false},
        {"the files open but take no bytes",
         [](const std::filesystem::path& config) { std::filesystem::create_directory(config); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no data folder, so what one case leaves behind cannot affect the
        // next.
        std::filesystem::remove_all(configFolder());
        c.prepare(configFolder());
        // Only the third case saves through UnwritableFiles; the first two fail on the real file
        // system.
        FileSystemAccess& through = c.throughUnwritable ? unwritable : *files;
        EXPECT_FALSE(saveSettingsFile(*block, through));
        EXPECT_FALSE(saveMacroFile(library, through));
        // A failed save changes neither the block nor the library in memory.
        EXPECT_EQ(std::memcmp(block.get(), kept.get(), sizeof *block), 0);
        ASSERT_EQ(library.count(), 2);
        EXPECT_EQ(library.macroAt(1)->name(), u"Run");
    }

    // Once the way is clear, both saves succeed and say so.
    std::filesystem::remove_all(configFolder());
    EXPECT_TRUE(saveSettingsFile(*block, *files));
    EXPECT_TRUE(saveMacroFile(library, *files));
    // Saving an empty library counts as success; it writes an empty file.
    EXPECT_TRUE(saveMacroFile(MacroLibrary(), *files)) << "an empty library is an empty file";
    EXPECT_EQ(test::readBytes(configFile()).size(), kSettingsBlockSize);
}

// loadMacroFile returns true when there is no file and false when something that cannot be read
// stands at its path. In both cases it adds nothing.
TEST_F(DataFilesTest, AMacroFileThatIsThereButCannotBeReadSaysSo) {
    std::filesystem::create_directory(configFolder());
    MacroLibrary library;
    EXPECT_TRUE(loadMacroFile(library, *files)) << "no file: nothing to lose";
    EXPECT_EQ(library.count(), 0);

    std::filesystem::create_directory(macroFile());
    EXPECT_FALSE(loadMacroFile(library, *files)) << "a folder in the file's place";
    EXPECT_EQ(library.count(), 0);
    std::filesystem::remove(macroFile());

    MacroLibrary saved;
    saved.append(namedMacro(u"Jump", 2));
    saved.append(namedMacro(u"Run", 40));
    ASSERT_TRUE(saveMacroFile(saved, *files));
    EXPECT_TRUE(loadMacroFile(library, *files));
    EXPECT_EQ(library.count(), 2);
}

// Two full records make 432 bytes. 300 bytes give a second record from an 84-byte fragment, and
// 217 bytes give one from a single byte; either way the count rises to 2.
TEST_F(DataFilesTest, MacroDataOfVariousLengths) {
    std::filesystem::create_directory(configFolder());
    std::vector<std::uint8_t> bytes(432);
    MacroRecord first = namedMacro(u"First", 2);
    MacroRecord second = namedMacro(u"Second", 40);
    std::memcpy(bytes.data(), &first, 216);
    std::memcpy(bytes.data() + 216, &second, 216);

    const struct {
        std::size_t size;
        int macros;
    } cases[] = {{0, 0}, {216, 1}, {432, 2}, {300, 2}, {217, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        test::writeBytes(macroFile(), bytes.data(), c.size);
        MacroLibrary library;
        loadMacroFile(library, *files);
        ASSERT_EQ(library.count(), c.macros);
        for (int i = 0; i < c.macros; ++i) {
            MacroRecord expected{};
            const std::size_t offset = static_cast<std::size_t>(i) * 216;
            // The expected record is zero past the fragment's bytes. These records are within the
            // limits applied on load, so raw bytes and loaded record agree.
            std::memcpy(&expected, bytes.data() + offset,
                        std::min<std::size_t>(216, c.size - offset));
            EXPECT_EQ(std::memcmp(library.macroAt(i), &expected, 216), 0)
                << "record " << i << " (a fragment is kept, its missing bytes zero)";
        }
    }
}

// Loading appends after whatever the library already holds; "Kept" stays first and the file's
// records follow in file order.
TEST_F(DataFilesTest, LoadingAppendsToTheLibrary) {
    MacroLibrary library;
    loadMacroFile(library, *files);
    EXPECT_EQ(library.count(), 0) << "no macro.data";
    library.append(namedMacro(u"Kept", 1));
    MacroLibrary saved;
    saved.append(namedMacro(u"A", 1));
    saved.append(namedMacro(u"B", 1));
    saveMacroFile(saved, *files);
    loadMacroFile(library, *files);
    ASSERT_EQ(library.count(), 3);
    EXPECT_EQ(library.macroAt(0)->name(), u"Kept");
    EXPECT_EQ(library.macroAt(2)->name(), u"B");
}

// Records are written in library order, 216 bytes each. Saving an empty library leaves an existing
// file of size zero.
TEST_F(DataFilesTest, SavingWritesTheRecordsInOrderAndAnEmptyLibraryTruncates) {
    MacroLibrary library;
    library.append(namedMacro(u"One", 1));
    library.append(namedMacro(u"Two", 2));
    saveMacroFile(library, *files);
    auto bytes = test::readBytes(macroFile());
    ASSERT_EQ(bytes.size(), 432u);
    EXPECT_EQ(std::memcmp(bytes.data() + 216, library.macroAt(1), 216), 0);

    saveMacroFile(MacroLibrary(), *files);
    EXPECT_TRUE(std::filesystem::exists(macroFile()));
    EXPECT_EQ(test::readBytes(macroFile()).size(), 0u);
}

// Every byte is 0x41, so no name has a terminator. Loading clamps the event count to 0..40 (41
// gives 40, -5 gives 0) and ends the name after 23 characters. Repeat count and event bytes are
// kept as stored, 1000 included.
TEST_F(DataFilesTest, RecordsFromTheFileAreMadeSafeAndOtherBytesKept) {
    std::filesystem::create_directory(configFolder());
    MacroRecord records[3];
    std::memset(records, 0x41, sizeof records);  // names without terminator
    records[0].eventCount = 41;
    records[1].eventCount = -5;
    records[2].eventCount = 40;
    records[2].repeatCount = 1000;
    test::writeBytes(macroFile(), records, sizeof records);

    MacroLibrary library;
    loadMacroFile(library, *files);
    ASSERT_EQ(library.count(), 3);
    const std::int32_t expectedCounts[] = {40, 0, 40};
    for (int i = 0; i < 3; ++i) {
        const MacroRecord& r = *library.macroAt(i);
        EXPECT_EQ(r.eventCount, expectedCounts[i]);
        EXPECT_EQ(r.name().size(), 23u);
        EXPECT_EQ(r.macroName[23], u'\0');
        EXPECT_EQ(r.repeatCount, records[i].repeatCount) << "kept as stored";
        EXPECT_EQ(std::memcmp(r.events, records[i].events, sizeof r.events), 0);
    }
}

// readMacroData is the in-memory reader and returns how many records it added. From 300 bytes of
// 0x30 it makes two. The second comes from 84 bytes: its huge event count is clamped to 40,
// events[6] still lies within those bytes and events[7] is zero. A null buffer of length 0 adds
// none.
TEST(MacroDataImage, ReaderMatchesTheFileLoader) {
    std::vector<std::uint8_t> bytes(300, 0x30);
    MacroLibrary library;
    EXPECT_EQ(readMacroData(bytes.data(), bytes.size(), library), 2);
    EXPECT_EQ(library.macroAt(1)->repeatCount, 0x30303030);
    EXPECT_EQ(library.macroAt(1)->eventCount, 40) << "clamped";
    EXPECT_EQ(library.macroAt(1)->events[6].usage, 0x30);
    EXPECT_EQ(library.macroAt(1)->events[7].usage, 0) << "missing bytes are zero";
    EXPECT_EQ(readMacroData(nullptr, 0, library), 0);
}

}  // namespace
}  // namespace thrymax
