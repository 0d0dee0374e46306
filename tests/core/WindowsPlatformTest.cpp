// The Windows implementations of the core's platform services: the registry, Win32 files,
// MapVirtualKeyW, and the private-profile calls that write and read macro files.

#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <string>

#include "TestSupport.h"
#include "settings/MacroFileCodec.h"
#include "settings/MacroFileIo.h"
#include "settings/KeyCodeTable.h"
#include "settings/WindowsKeyboardLayout.h"
#include "settings/DataFiles.h"
#include "settings/PointerSettings.h"
#include "settings/SystemPlatform.h"
#include "settings/WindowsFileSystemAccess.h"
#include "settings/WindowsPointerRegistry.h"
#include "settings/WindowsProfileFileSystem.h"

namespace thrymax {
namespace {

// On Windows wchar_t is a 16-bit UTF-16 unit, so a u16string's buffer can be handed to the W
// functions unchanged; the pointer is valid only while the string lives.
const wchar_t* wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

// A scratch key under the current user's hive that stands in for its root, so the test never
// touches the real pointer settings.
class ScratchRegistry : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps concurrent test processes apart, and the trailing backslash lets
        // key paths be appended directly, so WindowsPointerRegistry finds its Control Panel keys
        // below this prefix.
        prefix = L"Software\\ThrymaxCoreTest-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    }
    void TearDown() override {
        // The subkey path is passed without the trailing backslash; RegDeleteTreeW removes it with
        // all its subkeys, including the ones the reader creates.
        const std::wstring base = prefix.substr(0, prefix.size() - 1);
        RegDeleteTreeW(HKEY_CURRENT_USER, base.c_str());
    }

    void setText(const wchar_t* key, const wchar_t* name, const std::wstring& text) {
        HKEY handle = nullptr;
        const std::wstring path = prefix + key;
        // ASSERT_EQ in a void helper returns only from the helper; the failure is still recorded
        // and the test goes on.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        // The byte count includes the terminating null, two bytes per character.
        RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                       static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(handle);
    }

    void setNumber(const wchar_t* key, const wchar_t* name, DWORD value) {
        HKEY handle = nullptr;
        const std::wstring path = prefix + key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &handle, nullptr),
                  ERROR_SUCCESS);
        // Writes a REG_DWORD so a test can offer a value the reader must not take as text.
        RegSetValueExW(handle, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        RegCloseKey(handle);
    }

    bool keyExists(const wchar_t* key) {
        HKEY handle = nullptr;
        const std::wstring path = prefix + key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(handle);
        return true;
    }

    ProfileRecord read(int* result = nullptr) {
        ProfileRecord profile;
        // The 0x3C fill marks every field the reader leaves unwritten, so such a field reads
        // 0x3C3C3C3C.
        std::memset(&profile, 0x3C, sizeof profile);
        WindowsPointerRegistry registry(HKEY_CURRENT_USER, prefix);
        const int r = readWindowsPointerSettings(profile, registry);
        if (result != nullptr) *result = r;
        return profile;
    }

    std::wstring prefix;
};

TEST_F(ScratchRegistry, EdgeCasesThroughTheRegistry) {
    // Worked values from the rows: double-click 500 gives (900 - 500) / 70 = 5 and 1000 gives -1
    // after truncation toward zero; sensitivity 10 gives 10 / 2 + 1 = 6 and 20 gives 11, while 7
    // gives 6; a wheel value of -1 yields 3 lines by page, and each other row its own count, not
    // by page.
    const struct {
        const wchar_t* doubleClick;
        const wchar_t* sensitivity;
        const wchar_t* speed;
        const wchar_t* threshold1;
        const wchar_t* threshold2;
        const wchar_t* wheel;
        std::int32_t level, speedLevel, precision, lines, byPage;
    } cases[] = {
        {L"500", L"10", L"1", L"6", L"10", L"-1", 5, 6, 1, 3, 1},
        {L"200", L"20", L"0", L"0", L"0", L"5", 10, 11, 0, 5, 0},
        {L"900", L"7", L"0", L"0", L"10", L"3", 0, 6, 1, 3, 0},
        {L"1000", L"1", L"0", L"0", L"0", L"0", -1, 1, 0, 0, 0},
    };
    // All six values are overwritten on each pass, so the rows do not depend on one another even
    // though the scratch keys remain until TearDown.
    for (const auto& c : cases) {
        setText(L"Control Panel\\Mouse", L"DoubleClickSpeed", c.doubleClick);
        setText(L"Control Panel\\Mouse", L"MouseSensitivity", c.sensitivity);
        setText(L"Control Panel\\Mouse", L"MouseSpeed", c.speed);
        setText(L"Control Panel\\Mouse", L"MouseThreshold1", c.threshold1);
        setText(L"Control Panel\\Mouse", L"MouseThreshold2", c.threshold2);
        setText(L"Control Panel\\Desktop", L"WheelScrollLines", c.wheel);
        int result = 0;
        const ProfileRecord p = read(&result);
        EXPECT_EQ(result, 1);
        EXPECT_EQ(p.doubleClickLevel, c.level) << c.doubleClick;
        EXPECT_EQ(p.pointerSpeedLevel, c.speedLevel) << c.sensitivity;
        EXPECT_EQ(p.enhancePrecision, c.precision);
        EXPECT_EQ(p.wheelLines, c.lines) << c.wheel;
        EXPECT_EQ(p.wheelByPage, c.byPage) << c.wheel;
        // accelValue keeps the fill, so the reader leaves it as it was.
        EXPECT_EQ(p.accelValue, 0x3C3C3C3C);
    }
}

// With nothing set, the reader creates both keys and treats each missing value as 0: double-click
// gives 900 / 70 = 12, and sensitivity 0 gives level 6.
TEST_F(ScratchRegistry, MissingKeysAreCreatedAndMissingValuesReadAsZero) {
    int result = 0;
    const ProfileRecord p = read(&result);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(keyExists(L"Control Panel\\Mouse"));
    EXPECT_TRUE(keyExists(L"Control Panel\\Desktop"));
    EXPECT_EQ(p.doubleClickLevel, 12);
    EXPECT_EQ(p.pointerSpeedLevel, 6);
    EXPECT_EQ(p.enhancePrecision, 0);
    EXPECT_EQ(p.wheelLines, 0);
}

TEST_F(ScratchRegistry, ValuesThatAreNotTextOrTooLongReadAsZero) {
    // Each bad value falls back as if it were 0 (12 and 6), while MouseSpeed, queried after the
    // oversized value, still reads 1, so a failed query leaves nothing behind in the buffer.
    setNumber(L"Control Panel\\Mouse", L"DoubleClickSpeed", 500);
    setText(L"Control Panel\\Mouse", L"MouseSensitivity", std::wstring(200, L'9'));
    setText(L"Control Panel\\Mouse", L"MouseSpeed", L"1");
    setText(L"Control Panel\\Desktop", L"WheelScrollLines", L"7");
    const ProfileRecord p = read();
    EXPECT_EQ(p.doubleClickLevel, 12) << "a DWORD value is not text";
    EXPECT_EQ(p.pointerSpeedLevel, 6) << "a value larger than the buffer";
    EXPECT_EQ(p.enhancePrecision, 1) << "the buffer is cleared before each query";
    EXPECT_EQ(p.wheelLines, 7);
}

TEST(WindowsRegistry, AnUnusableRootReadsNothing) {
    ProfileRecord profile;
    std::memset(&profile, 0x3C, sizeof profile);
    // The key is created, its handle closed and the key deleted, so the handle given to the reader
    // no longer refers to an open key; the reader then returns 0 and leaves doubleClickLevel at
    // the fill.
    HKEY closed = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\ThrymaxCoreTestClosed", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &closed, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(closed);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ThrymaxCoreTestClosed");
    WindowsPointerRegistry registry(closed);
    EXPECT_EQ(readWindowsPointerSettings(profile, registry), 0);
    EXPECT_EQ(profile.doubleClickLevel, 0x3C3C3C3C);
}

// Sets one text value of the current user's hive for the test's lifetime and puts the old value
// (or its absence) back afterwards.
class UserValue {
public:
    UserValue(const wchar_t* key, const wchar_t* name, const wchar_t* text)
        : key_(key), name_(name) {
        // RegGetValueW takes the buffer size in bytes; had_ records whether an old text value
        // could be read, which chooses between restoring and deleting in the destructor.
        wchar_t old[256] = {};
        DWORD size = sizeof old;
        had_ = RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, old, &size) ==
               ERROR_SUCCESS;
        old_ = old;
        set(text);
    }
    ~UserValue() {
        if (had_) {
            set(old_.c_str());
        } else {
            // There was no readable old value, so the value this object set is removed.
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str());
        }
    }
    UserValue(const UserValue&) = delete;
    UserValue& operator=(const UserValue&) = delete;

private:
    void set(const wchar_t* text) {
        // Length in bytes including the terminator, as REG_SZ expects.
        RegSetKeyValueW(HKEY_CURRENT_USER, key_.c_str(), name_.c_str(), REG_SZ, text,
                        static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)));
    }
    std::wstring key_;
    std::wstring name_;
    std::wstring old_;
    bool had_ = false;
};

// Changes the real values of the current user; the UserValue objects put them back, in reverse
// order of construction, when they leave scope, and readWindowsPointerSettings without a registry
// argument reads that hive.
TEST(WindowsRegistry, TheSystemReaderUsesTheCurrentUsersValues) {
    // Values worked out by hand: (900 - 550) / 70 = 5; sensitivity 14 is level 14 / 2 + 1 = 8;
    // a threshold other than 0 turns precision on; 9 wheel lines, not by page.
    const UserValue doubleClick(L"Control Panel\\Mouse", L"DoubleClickSpeed", L"550");
    const UserValue sensitivity(L"Control Panel\\Mouse", L"MouseSensitivity", L"14");
    const UserValue speed(L"Control Panel\\Mouse", L"MouseSpeed", L"0");
    const UserValue threshold1(L"Control Panel\\Mouse", L"MouseThreshold1", L"0");
    const UserValue threshold2(L"Control Panel\\Mouse", L"MouseThreshold2", L"4");
    const UserValue wheel(L"Control Panel\\Desktop", L"WheelScrollLines", L"9");
    ProfileRecord profile;
    std::memset(&profile, 0, sizeof profile);
    EXPECT_EQ(readWindowsPointerSettings(profile), 1);
    EXPECT_EQ(profile.doubleClickLevel, 5);
    EXPECT_EQ(profile.pointerSpeedLevel, 8);
    EXPECT_EQ(profile.enhancePrecision, 1);
    EXPECT_EQ(profile.wheelLines, 9);
    EXPECT_EQ(profile.wheelByPage, 0);
}

TEST(WindowsFiles, ProgramFolderIsTheExecutablesFolderWithABackslash) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    // Keeps everything up to and including the last backslash, the form programFolder must return.
    folder.erase(folder.find_last_of(L'\\') + 1);
    const std::u16string program = programFolder();
    EXPECT_EQ(std::wstring(wide(program)), folder);
    EXPECT_EQ(program.back(), u'\\');
}

TEST(WindowsFiles, FolderTestAndSharedOpens) {
    test::TempFolder folder;
    WindowsFileSystemAccess files((folder.path() / "Thrymax2.exe").u16string());
    const std::u16string file = (folder.path() / "shared.data").u16string();
    const std::u16string sub = (folder.path() / "Config").u16string();
    EXPECT_TRUE(files.isDirectory(folder.path().u16string()));
    EXPECT_FALSE(files.isDirectory(sub));
    EXPECT_TRUE(files.createDirectory(sub));
    EXPECT_TRUE(files.isDirectory(sub));
    // Creating a folder that already exists reports false.
    EXPECT_FALSE(files.createDirectory(sub));

    // Order matters: the "wb" pass creates the file that the "rb" pass opens. While this process
    // holds it in either mode, another opener asking to read and write with read and write sharing
    // must succeed.
    for (const char* mode : {"wb", "rb"}) {
        std::FILE* mine = files.openShared(file, mode);
        ASSERT_NE(mine, nullptr) << mode;
        HANDLE other = CreateFileW(wide(file), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(other, INVALID_HANDLE_VALUE) << "another process may open it while " << mode;
        if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
        std::fclose(mine);
    }
    EXPECT_FALSE(files.isDirectory(file)) << "a file is not a folder";
}

TEST(WindowsFiles, AProfileFileThatCannotBeDeletedKeepsItsAttributes) {
    test::TempFolder folder;
    const std::wstring file = (folder.path() / "held.gmp").wstring();
    test::writeBytes(folder.path() / "held.gmp", std::string("profile"));
    const DWORD attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), attributes));
    WindowsProfileFileSystem files;
    // Another program reads it and lets others read it too, but not delete it.
    HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // canRead succeeds because the holder shares reading, while removeFile fails because the
    // holder grants no delete sharing, and the hidden and archive attributes stay as set.
    EXPECT_TRUE(files.canRead(file));
    EXPECT_FALSE(files.removeFile(file));
    CloseHandle(reader);
    EXPECT_EQ(GetFileAttributesW(file.c_str()), attributes) << "left as it was";
    // Once it is free it goes, hidden as it is.
    EXPECT_TRUE(files.removeFile(file));
    EXPECT_EQ(GetFileAttributesW(file.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(files.removeFile(file)) << "a missing file is not an error";
}

// The tests of the keyboard need the US layout, the layout of the test session; another layout
// fails them with this reason instead of skipping them.
::testing::AssertionResult usLayoutActive() {
    // The low word of the layout handle is the language identifier of the calling thread's layout.
    const auto active = LOWORD(reinterpret_cast<std::uintptr_t>(GetKeyboardLayout(0)));
    if (active == 0x0409) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "the active keyboard layout is " << std::hex << active
           << ", not US English (0409): run the tests in a session with the US layout";
}

TEST(WindowsKeyboard, MapVirtualKeyWConvertsEveryTypingKeyBothWays) {
    ASSERT_TRUE(usLayoutActive());
    const WindowsKeyboardLayout layout;
    // Set-1 make codes of the US layout, written down from the keyboard's scan code table.
    const struct {
        int virtualKey, scanCode;
    } known[] = {{0x41, 0x1E}, {0x5A, 0x2C}, {0x31, 0x02}, {0x30, 0x0B}, {0x0D, 0x1C},
                 {0x1B, 0x01}, {0x08, 0x0E}, {0x09, 0x0F}, {0x20, 0x39}, {0xBD, 0x0C},
                 {0xDC, 0x2B}, {0xBF, 0x35}, {0x14, 0x3A}, {0x70, 0x3B}, {0x7B, 0x58}};
    for (const auto& k : known) {
        EXPECT_EQ(layout.scanCodeFromVirtualKey(k.virtualKey), k.scanCode) << k.virtualKey;
        EXPECT_EQ(layout.virtualKeyFromScanCode(k.scanCode), k.virtualKey) << k.scanCode;
    }
    // Every row with a scan code (usages 4..69 without 50, the non-US key: 65 rows) goes there
    // and back.
    const KeyCodeRow* rows = KeyCodeTable::rows();
    int checked = 0;
    for (int i = 0; i < KeyCodeTable::kRowCount; ++i) {
        if (rows[i].scanCode == 0) continue;  // keys without a set-1 make code in the table
        ++checked;
        const int scan = layout.scanCodeFromVirtualKey(rows[i].virtualKey);
        EXPECT_EQ(scan, rows[i].scanCode) << rows[i].virtualKey;
        EXPECT_EQ(layout.virtualKeyFromScanCode(scan), rows[i].virtualKey) << rows[i].virtualKey;
    }
    // The count also guards the table itself: adding or dropping a scan code in it changes 65.
    EXPECT_EQ(checked, 65);
    // 0x2A and 0x36 are the set-1 codes of left and right Shift, which must map to VK_LSHIFT and
    // VK_RSHIFT (0xA0, 0xA1) rather than the shared VK_SHIFT.
    EXPECT_EQ(layout.virtualKeyFromScanCode(0x2A), 0xA0) << "left and right keys are told apart";
    EXPECT_EQ(layout.virtualKeyFromScanCode(0x36), 0xA1);
    // Scan code 0 maps to no key.
    EXPECT_EQ(layout.virtualKeyFromScanCode(0), 0);
}

TEST(WindowsKeyboard, UnderAUsLayoutTheTableIsTheLayout) {
    ASSERT_TRUE(usLayoutActive());
    const KeyCodeRow* rows = KeyCodeTable::rows();
    for (int i = 0; i < KeyCodeTable::kRowCount; ++i) {
        std::int32_t usage = 0;
        std::int32_t virtualKey = 0;
        EXPECT_TRUE(usageFromVirtualKey(rows[i].virtualKey, usage));
        EXPECT_EQ(usage, rows[i].usage) << rows[i].virtualKey;
        EXPECT_TRUE(virtualKeyFromUsage(rows[i].usage, virtualKey));
        EXPECT_EQ(virtualKey, rows[i].virtualKey) << rows[i].usage;
    }
    // 0x04 is the HID usage of A, and 0x03 sets the two lowest modifier bits, which the label
    // names Ctrl and Shift.
    EXPECT_EQ(std::u16string(keyComboLabel(0x03, 0x04)), u"Ctrl+Shift+A");
}

// Fills every byte of the record, padding included, from its index and the seed; for seed 1, byte
// 0 is 101 and byte 8 is (296 + 101 + 1) & 0xFF = 142, so each seed gives a different pattern.
MacroRecord patterned(unsigned seed) {
    MacroRecord record;
    auto* bytes = reinterpret_cast<unsigned char*>(&record);
    for (std::size_t k = 0; k < sizeof record; ++k) {
        bytes[k] = static_cast<unsigned char>((k * 37 + seed * 101 + (k >> 3) * seed) & 0xFF);
    }
    return record;
}

class PrivateProfile : public ::testing::Test {
protected:
    // Each test gets its own TempFolder, removed with its files when the fixture is destroyed.
    std::u16string file(const std::string& name) { return (folder / name).u16string(); }
    test::TempFolder folder;
};

TEST_F(PrivateProfile, WriteStructProducesExactlyTheCodecsBytes) {
    MacroRecord zero{};
    MacroRecord ones;
    std::memset(&ones, 0xFF, sizeof ones);
    MacroRecord named{};
    named.setName(u"Jump");
    named.repeatCount = 5;
    named.eventCount = 2;
    named.events[0] = {0x2C, 1, 30};
    // The records cover all-zero and all-0xFF bytes, a record set through its named fields, and
    // three byte patterns.
    const MacroRecord records[] = {zero, ones, named, patterned(1), patterned(2), patterned(77)};
    int n = 0;
    for (const MacroRecord& record : records) {
        const std::u16string path = file("written" + std::to_string(n++) + ".macro");
        // The API takes a non-const pointer, so a copy is passed and the original stays the
        // reference.
        MacroRecord copy = record;
        ASSERT_TRUE(WritePrivateProfileStructW(L"Macros", L"0", &copy, sizeof copy, wide(path)));
        const auto bytes = test::readBytes(std::filesystem::path(path));
        const std::string written(bytes.begin(), bytes.end());
        // n was already incremented, so the message shows the record's position counted from 1.
        EXPECT_EQ(written, encodeMacroFile(record)) << n;

        MacroRecord decoded{};
        // Decoding the platform's file must give back exactly the bytes that were written.
        EXPECT_EQ(decodeMacroFile(written, decoded), MacroFileStatus::ok);
        EXPECT_EQ(std::memcmp(&decoded, &record, sizeof record), 0);
    }
}

// The same comparison in the other direction: the codec writes the file and the platform reads it.
TEST_F(PrivateProfile, GetStructReadsTheCodecsFilesByteForByte) {
    for (unsigned seed : {0u, 3u, 200u}) {
        const MacroRecord record = patterned(seed);
        const std::u16string path = file("codec" + std::to_string(seed) + ".macro");
        test::writeBytes(std::filesystem::path(path), encodeMacroFile(record));
        MacroRecord read{};
        ASSERT_TRUE(GetPrivateProfileStructW(L"Macros", L"0", &read, sizeof read, wide(path)));
        EXPECT_EQ(std::memcmp(&read, &record, sizeof record), 0) << seed;
    }
}

TEST_F(PrivateProfile, GetStructAndTheCodecAcceptAndRefuseTheSameFiles) {
    const MacroRecord record = patterned(9);
    // encodeMacroValue gives the value text; the "one digit short" case cuts it to 433 characters,
    // one less than its full length of 434.
    const std::string value = encodeMacroValue(record);
    std::string lower = value;
    // The cast to unsigned char keeps std::tolower defined for any byte value.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string changed = value;
    // Swapping character 10 between 'A' and 'B' keeps the text's form but changes one digit of the
    // data.
    changed[10] = changed[10] == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"as written", "[Macros]\r\n0=" + value + "\r\n"},
        {"lower case digits", "[Macros]\r\n0=" + lower + "\r\n"},
        {"LF line ends", "[Macros]\n0=" + value + "\n"},
        {"other sections and keys", "[Other]\r\n0=1\r\n[Macros]\r\nx=1\r\n0=" + value + "\r\n"},
        {"section name case", "[macros]\r\n0=" + value + "\r\n"},
        {"one digit short", "[Macros]\r\n0=" + value.substr(0, 433) + "\r\n"},
        {"one digit changed", "[Macros]\r\n0=" + changed + "\r\n"},
        {"no key", "[Macros]\r\n1=" + value + "\r\n"},
        {"no section", "0=" + value + "\r\n"},
        {"key in a second Macros section",
         "[Macros]\r\n[Other]\r\n[Macros]\r\n0=" + value + "\r\n"},
        {"two keys 0", "[Macros]\r\n0=" + changed + "\r\n0=" + value + "\r\n"},
        {"quoted value", "[Macros]\r\n0=\"" + value + "\"\r\n"},
        {"blank inside the value",
         "[Macros]\r\n0=" + value.substr(0, 10) + " " + value.substr(10) + "\r\n"},
        {"comment line", "[Macros]\r\n;0=" + changed + "\r\n0=" + value + "\r\n"},
    };
    int n = 0;
    // Each case only requires the platform and the codec to agree, both accepting or both
    // refusing; in "two keys 0" the first key holds the changed value, so both must also pick the
    // same one of the two.
    for (const auto& c : cases) {
        const std::u16string path = file("case" + std::to_string(n++) + ".macro");
        test::writeBytes(std::filesystem::path(path), c.text);
        MacroRecord byPlatform{};
        const bool platform =
            GetPrivateProfileStructW(L"Macros", L"0", &byPlatform, sizeof byPlatform, wide(path));
        MacroRecord byCodec{};
        const bool codec = decodeMacroFile(c.text, byCodec) == MacroFileStatus::ok;
        EXPECT_EQ(codec, platform) << c.what;
        // Bytes are compared only when both accepted, since a refused read has no result to
        // compare.
        if (codec && platform) {
            EXPECT_EQ(std::memcmp(&byCodec, &byPlatform, sizeof record), 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace thrymax
