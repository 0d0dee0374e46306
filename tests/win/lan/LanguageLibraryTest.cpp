// The language library "lan.dll" as built into the output folder, and the tool's access to it.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "framework/LanguageLibrary.h"

namespace {

// Every text number a window of the tool loads, with what it is. A range stands for each number in
// it.
struct TextUse {
    // Both ends are included, so {102, 106} stands for the five numbers 102 to 103, 104, 105 and
    // 106.
    UINT first;
    UINT last;
    const char* use;
};

// Two tests check these ranges from opposite sides. Each number here must have a non-empty text,
// and any text the library holds outside these ranges is reported as unexpected. A new window text
// needs its number added here.
const TextUse kTextsInUse[] = {
    // Main window
    {100, 100, "main window: basic page tab"},
    {101, 101, "main window: advanced page tab"},
    {102, 106, "main window: profile buttons 1..5"},
    {107, 107, "OK (main window and every dialog)"},
    {108, 108, "Cancel (main window and every dialog)"},
    {109, 109, "main window: Apply"},
    {216, 216, "import profile file (main window) / import macro (advanced page)"},
    {217, 217, "profile file button (main window) / export macro (advanced page)"},
    // Basic page
    {150, 155, "basic page: headings and labels"},
    {158, 158, "basic page: reset button"},
    {159, 159, "basic page: DPI stage colour label"},
    {160, 165, "basic page: DPI stage captions"},
    {168, 173, "basic page: light effects"},
    // Button function menu and button labels
    {1003, 1019, "function menu: top-level entries and labels"},
    {1020, 1056, "function menu: submenu captions, entries and labels"},
    {1057, 1057, "button label of function code 17"},
    {1079, 1089, "light option menu: colours"},
    {1090, 1092, "light option menu: speeds"},
    {1103, 1116, "function menu: shortcut submenu"},
    // Key combination dialog
    {262, 263, "key combination dialog: title and hint"},
    {264, 267, "key combination dialog: Ctrl, Shift, Alt, Win"},
    // Advanced page and macro editor
    {200, 207, "advanced page: labels"},
    {208, 215, "advanced page: button captions"},
    {1077, 1077, "advanced page: macro editor hint"},
    {1063, 1068, "macro event list: context menu"},
    {1069, 1073, "macro event list: mouse button submenus"},
    {1074, 1076, "macro event list: press, release, click"},
    // Macro selection dialog
    {300, 304, "macro selection dialog: title, hint, play modes"},
    // Warning and confirmation dialogs
    {251, 251, "confirmation dialogs: title"},
    {252, 252, "warning: the last left click would be lost"},
    {254, 254, "confirmation: restore all defaults"},
    {256, 256, "confirmation: delete macro"},
    {258, 258, "warning: no macro selected"},
    {259, 259, "warning: the monitor did not respond to an apply"},
    {260, 260, "warning: the settings or macro file could not be saved"},
    {261, 261, "warning: a profile file could not be deleted"},
};

// Texts shown together, where two equal texts would leave the user unable to tell entries apart.
const TextUse kDistinctGroups[] = {
    {102, 106, "profile buttons"},
    {160, 164, "visible DPI stage captions"},
    {168, 173, "light effects"},
    {1003, 1057, "function menu entries, captions and button labels"},
    {1103, 1116, "shortcut submenu"},
    {1079, 1089, "light colours"},
    {1090, 1092, "light speeds"},
    {264, 267, "modifier toggles"},
    {211, 217, "macro editor buttons"},
    {1063, 1068, "event list context menu"},
    {1069, 1073, "mouse button submenus"},
    {1074, 1076, "mouse event kinds"},
    {302, 304, "play modes"},
};

// GetModuleFileNameW with a null module gives the path of the running test program. The result
// keeps everything up to and including the last slash or backslash. If there is none, find_last_of
// gives npos, and npos + 1 wraps to 0, which leaves an empty string.
std::wstring exeFolder() {
    wchar_t path[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

// Copies each byte into a wide character and turns '/' into '\\'. This lets folder names from the
// build-time macros be joined to the backslash-ended program folder. Only ASCII input converts
// faithfully.
std::wstring widen(const char* s) {
    std::wstring w;
    for (; *s; ++s) w += (*s == '/') ? L'\\' : static_cast<wchar_t>(*s);
    return w;
}

// Folder of the built tool (with the real lan.dll), ending in a backslash.
std::wstring outputFolder() { return exeFolder() + widen(LAN_OUTPUT_FOLDER) + L"\\"; }
// Gives the subfolder of the fixture folder that holds one fixture library, for example "code" or
// "long", ending in a backslash so that L"lan.dll" can be appended directly.
std::wstring fixtureFolder(const wchar_t* name) {
    return exeFolder() + widen(LAN_FIXTURE_FOLDER) + L"\\" + name + L"\\";
}

// Used only for test failure messages. Any character above 127 becomes '?', so the ellipsis U+2026
// prints as "?".
std::string narrow(const std::wstring& w) {
    std::string s;
    for (wchar_t c : w) s += (c < 128) ? static_cast<char>(c) : '?';
    return s;
}

// Length of the stored text, read straight from the resource without any buffer limit.
int storedLength(HMODULE module, UINT id) {
    const wchar_t* p = nullptr;
    // When the buffer size is 0, LoadStringW stores a read-only pointer to the resource text in
    // the buffer argument and returns the text's full length. It copies nothing and applies no
    // length limit. It returns 0 when the number has no text.
    return LoadStringW(module, id, reinterpret_cast<LPWSTR>(&p), 0);
}

class LanguageLibraryTest : public ::testing::Test {
protected:
    // LanguageLibrary keeps one loaded library for the whole process, so each test ends by
    // unloading it. The next test then starts with nothing loaded.
    void TearDown() override { LanguageLibrary::unload(); }
};

// A private, empty folder in the temporary folder; removed with its files at the end.
class ScratchFolder {
public:
    // The folder name combines the process id with a counter shared by all instances. This keeps
    // two folders in one run, or two concurrent runs, from sharing a folder.
    ScratchFolder() {
        wchar_t tmp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, tmp);
        path_ = std::wstring(tmp) + L"thrymax-lan-" + std::to_wstring(GetCurrentProcessId()) +
                L"-" + std::to_wstring(counter_++) + L"\\";
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    // Only files created through write are deleted. The folder is removed last, because
    // RemoveDirectoryW removes only an empty folder.
    ~ScratchFolder() {
        for (const auto& f : files_) DeleteFileW(f.c_str());
        RemoveDirectoryW(path_.c_str());
    }
    const std::wstring& path() const { return path_; }
    // CREATE_ALWAYS replaces a file of the same name. If the file cannot be created, ASSERT_NE
    // returns from write before the file is recorded for deletion.
    void write(const wchar_t* name, const std::string& bytes) {
        std::wstring f = path_ + name;
        HANDLE h = CreateFileW(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(h);
        files_.push_back(f);
    }

private:
    // Shared by every ScratchFolder in the process and incremented once per construction.
    static int counter_;
    std::wstring path_;
    std::vector<std::wstring> files_;
};
int ScratchFolder::counter_ = 0;

// Reads in 4096-byte chunks until ReadFile fails or reports 0 bytes, which is the end of the file.
// A file that cannot be opened yields an empty string, so callers see size 0.
std::string readFile(const std::wstring& path) {
    std::string bytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return bytes;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) bytes.append(buf, got);
    CloseHandle(h);
    return bytes;
}

// --- the built library --------------------------------------------------------------------------

TEST_F(LanguageLibraryTest, BuiltLibraryGivesTextForEveryNumberTheWindowsLoad) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()))
        << "no lan.dll in " << narrow(outputFolder());
    ASSERT_NE(LanguageLibrary::handle(), nullptr);
    // Every number in every range must have a non-empty text. loadInto with the full capacity must
    // also give the same string as text().
    for (const auto& use : kTextsInUse) {
        for (UINT id = use.first; id <= use.last; ++id) {
            EXPECT_FALSE(LanguageLibrary::text(id).empty()) << id << ": " << use.use;
            wchar_t buf[LanguageLibrary::kTextCapacity];
            LanguageLibrary::loadInto(id, buf, LanguageLibrary::kTextCapacity);
            EXPECT_EQ(std::wstring(buf), LanguageLibrary::text(id)) << id;
        }
    }
}

// A linear search that is true when id falls inside any inclusive range of kTextsInUse.
bool inUse(UINT id) {
    return std::any_of(std::begin(kTextsInUse), std::end(kTextsInUse),
                       [id](const TextUse& u) { return id >= u.first && id <= u.last; });
}

// String resources are stored in blocks of 16, and EnumResourceNamesW reports each block by its
// integer name. Names that are not integers are skipped. param carries the vector, and returning
// TRUE keeps the enumeration going.
BOOL CALLBACK collectBlock(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    if (IS_INTRESOURCE(name))
        reinterpret_cast<std::vector<UINT>*>(param)->push_back(
            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name)));
    return TRUE;
}

TEST_F(LanguageLibraryTest, BuiltLibraryHoldsNoTextUnderANumberNoWindowLoads) {
    // A text under a mistyped number would be found here, while its intended number stays empty.
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    std::vector<UINT> blocks;
    EnumResourceNamesW(LanguageLibrary::handle(), MAKEINTRESOURCEW(6) /* RT_STRING */, collectBlock,
                       reinterpret_cast<LONG_PTR>(&blocks));
    ASSERT_FALSE(blocks.empty());
    int texts = 0;
    for (UINT block : blocks) {
        // Block b holds the numbers (b - 1) * 16 to b * 16 - 1. For example, block 7 holds 96 to
        // 111, which is where 100 to 109 live.
        for (UINT id = (block - 1) * 16; id < block * 16; ++id) {
            // A block always has 16 slots, and a number without a text reads as empty. Such slots
            // are skipped rather than counted.
            if (LanguageLibrary::text(id).empty()) continue;
            ++texts;
            EXPECT_TRUE(inUse(id)) << id << ": \"" << narrow(LanguageLibrary::text(id)) << "\"";
        }
    }
    // Guards against a pass in which the blocks held no text at all and nothing was checked.
    EXPECT_GT(texts, 0);
}

TEST_F(LanguageLibraryTest, BuiltTextsFitTheBufferWhole) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    for (const auto& use : kTextsInUse) {
        for (UINT id = use.first; id <= use.last; ++id) {
            int stored = storedLength(LanguageLibrary::handle(), id);
            // The stored length must stay below the capacity so that the terminating NUL still
            // fits. A text of exactly kTextCapacity characters would lose its last character, and
            // the size check on the next line would then fail.
            EXPECT_LT(stored, LanguageLibrary::kTextCapacity) << id;
            EXPECT_EQ(LanguageLibrary::text(id).size(), static_cast<size_t>(stored)) << id;
        }
    }
}

TEST_F(LanguageLibraryTest, BuiltTextsThatAreShownTogetherDiffer) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    for (const auto& group : kDistinctGroups) {
        // Maps each text to the first number that had it. When emplace finds the text already
        // present, fresh is false and it returns the earlier entry, so the message names both
        // numbers.
        std::map<std::wstring, UINT> seen;
        for (UINT id = group.first; id <= group.last; ++id) {
            std::wstring t = LanguageLibrary::text(id);
            auto [it, fresh] = seen.emplace(t, id);
            EXPECT_TRUE(fresh) << group.use << ": " << id << " repeats " << it->second << " \""
                               << narrow(t) << "\"";
        }
    }
}

TEST_F(LanguageLibraryTest, BuiltTextsKeepCharactersBeyondAscii) {
    // The string table is UTF-8 source; the dialog-opening menu entries end in an ellipsis.
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    // Each of these texts must end in exactly one U+2026. If the source were read in another
    // encoding, the ellipsis would turn into several characters or a different one.
    for (UINT id : {1017u, 1018u}) {
        std::wstring t = LanguageLibrary::text(id);
        ASSERT_FALSE(t.empty()) << id;
        EXPECT_EQ(t.back(), L'\u2026') << id;
        EXPECT_EQ(std::count(t.begin(), t.end(), L'\u2026'), 1) << id;
    }
}

TEST_F(LanguageLibraryTest, LeftClickWarningNamesTheFunctionAsTheMenuDoes) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    std::wstring leftClick = LanguageLibrary::text(1003);
    ASSERT_FALSE(leftClick.empty());
    // The left-click warning must contain the left-click menu entry verbatim, so renaming one
    // without the other fails here.
    EXPECT_NE(LanguageLibrary::text(252).find(leftClick), std::wstring::npos);
}

TEST_F(LanguageLibraryTest, BuiltLibraryCarriesNoCode) {
    // A resource-only library: no entry point and no executable section content to speak of.
    std::string image = readFile(outputFolder() + L"lan.dll");
    // 0x40 bytes is the size of the DOS header. Its field at 0x3C holds the file offset of the NT
    // headers, which must start with the "PE\0\0" signature.
    ASSERT_GT(image.size(), 0x40u);
    ASSERT_EQ(image.substr(0, 2), "MZ");
    DWORD peOffset = *reinterpret_cast<const DWORD*>(image.data() + 0x3C);
    // Bounds check before the headers are viewed in place. The headers are read with the 64-bit
    // layout.
    ASSERT_LT(peOffset + sizeof(IMAGE_NT_HEADERS64), image.size());
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(image.data() + peOffset);
    ASSERT_EQ(nt->Signature, IMAGE_NT_SIGNATURE);
    EXPECT_TRUE(nt->FileHeader.Characteristics & IMAGE_FILE_DLL);
    // A resource-only library has neither an entry point nor code, so both fields are zero.
    EXPECT_EQ(nt->OptionalHeader.AddressOfEntryPoint, 0u);
    EXPECT_EQ(nt->OptionalHeader.SizeOfCode, 0u);
    // No imported function: the import table, if any, ends at its first descriptor.
    const auto& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A library without any import directory passes at once.
    if (imports.Size == 0) return;
    const auto* section = IMAGE_FIRST_SECTION(nt);
    // Finds the section whose raw data contains the import table's virtual address. That address
    // is then turned into a file offset. For example, address 0x2010 in a section at 0x2000 whose
    // raw data starts at 0x400 gives offset 0x410.
    for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
        DWORD start = section->VirtualAddress;
        if (imports.VirtualAddress < start ||
            imports.VirtualAddress >= start + section->SizeOfRawData)
            continue;
        size_t offset = imports.VirtualAddress - start + section->PointerToRawData;
        ASSERT_LE(offset + sizeof(IMAGE_IMPORT_DESCRIPTOR), image.size());
        IMAGE_IMPORT_DESCRIPTOR first;
        memcpy(&first, image.data() + offset, sizeof first);
        // An all-zero descriptor ends the import table, so a first descriptor with Name 0 means
        // that no library is imported.
        EXPECT_EQ(first.Name, 0u) << "the library imports functions";
        return;
    }
    // Reached only when no section's raw data covers the import table's address.
    ADD_FAILURE() << "import table outside every section";
}

// --- missing or unusable libraries
// ----------------------------------------------------------------

TEST_F(LanguageLibraryTest, NothingLoadedGivesEmptyTextsNotTheProgramsOwn) {
    // The test program has its own string table with 100 and 107; a lookup without a library must
    // not fall back to it.
    LanguageLibrary::unload();
    EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    EXPECT_EQ(LanguageLibrary::text(100), L"");
    EXPECT_EQ(LanguageLibrary::text(107), L"");
    // The buffer is prefilled so the check can tell that loadInto writes an empty string rather
    // than leaving the buffer as it was.
    wchar_t buf[32] = L"unchanged";
    LanguageLibrary::loadInto(107, buf, 32);
    EXPECT_STREQ(buf, L"");
}

struct BrokenLibrary {
    const char* what;
    std::string (*content)();  // nullptr: no lan.dll at all
};

std::string notAProgram() { return "this is not a library\r\n"; }
std::string emptyFile() { return std::string(); }
// Keeps only the first 600 bytes of the real library, so its headers describe sections that the
// file no longer holds.
std::string cutShortLibrary() { return readFile(outputFolder() + L"lan.dll").substr(0, 600); }
std::string headerOnly() {
    std::string image = readFile(outputFolder() + L"lan.dll");
    // The real 64-byte DOS header is kept, followed by 64 bytes of 0xFF. Whatever offset the
    // header names therefore leads only to 0xFF bytes or past the end of the file, never to NT
    // headers.
    return image.substr(0, 64) + std::string(64, '\xff');
}

const BrokenLibrary kBrokenLibraries[] = {
    {"missing", nullptr},
    {"not a program", notAProgram},
    {"empty file", emptyFile},
    {"cut short after 600 bytes", cutShortLibrary},
    {"DOS header pointing nowhere", headerOnly},
};

// Each case gets a fresh folder that holds either nothing or the broken lan.dll. Load must fail,
// leave no handle, and give empty texts from both text() and loadInto for numbers across several
// ranges.
TEST_F(LanguageLibraryTest, MissingOrBrokenLibraryLeavesEveryTextEmpty) {
    for (const auto& broken : kBrokenLibraries) {
        SCOPED_TRACE(broken.what);
        ScratchFolder folder;
        if (broken.content) folder.write(L"lan.dll", broken.content());
        EXPECT_FALSE(LanguageLibrary::load(folder.path().c_str()));
        EXPECT_EQ(LanguageLibrary::handle(), nullptr);
        for (UINT id : {100u, 107u, 252u, 1003u, 1116u}) {
            EXPECT_EQ(LanguageLibrary::text(id), L"") << id;
            wchar_t buf[LanguageLibrary::kTextCapacity] = L"unchanged";
            LanguageLibrary::loadInto(id, buf, LanguageLibrary::kTextCapacity);
            EXPECT_STREQ(buf, L"") << id;
        }
    }
}

// A failed load does not keep the library that was loaded before it. Afterwards nothing is loaded,
// and the OK text is empty.
TEST_F(LanguageLibraryTest, FailedLoadDropsTheLibraryLoadedBefore) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    ScratchFolder empty;
    EXPECT_FALSE(LanguageLibrary::load(empty.path().c_str()));
    EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    EXPECT_EQ(LanguageLibrary::text(107), L"");
}

TEST_F(LanguageLibraryTest, NoFolderLoadsNothing) {
    // Without a folder the name alone would be looked up along the search path; nothing is loaded.
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    // A null folder and an empty folder are both refused, and either one drops the library that
    // was loaded before.
    EXPECT_FALSE(LanguageLibrary::load(nullptr));
    EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    EXPECT_FALSE(LanguageLibrary::load(L""));
    EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    EXPECT_EQ(LanguageLibrary::text(107), L"");
}

// --- loading as a data file
// -----------------------------------------------------------------------

TEST_F(LanguageLibraryTest, MappingTheLibraryRunsNoCodeFromIt) {
    std::wstring folder = fixtureFolder(L"code");
    // Clears the mark first, so a value left by an earlier step in this process cannot hide a run
    // of the entry point.
    SetEnvironmentVariableW(L"THRYMAX_LAN_FIXTURE_RAN", nullptr);
    ASSERT_TRUE(LanguageLibrary::load(folder.c_str()));
    EXPECT_EQ(LanguageLibrary::text(100), L"text of the fixture with code");
    EXPECT_EQ(GetEnvironmentVariableW(L"THRYMAX_LAN_FIXTURE_RAN", nullptr, 0), 0u)
        << "the library's entry point ran";
    LanguageLibrary::unload();

    // The fixture does leave its mark when loaded as a program library.
    HMODULE asCode = LoadLibraryW((folder + L"lan.dll").c_str());
    ASSERT_NE(asCode, nullptr);
    EXPECT_NE(GetEnvironmentVariableW(L"THRYMAX_LAN_FIXTURE_RAN", nullptr, 0), 0u);
    FreeLibrary(asCode);
    // Clears the mark again for any later test in the same process.
    SetEnvironmentVariableW(L"THRYMAX_LAN_FIXTURE_RAN", nullptr);
}

TEST_F(LanguageLibraryTest, LoadUnloadAndReload) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    std::wstring ok = LanguageLibrary::text(107);
    ASSERT_FALSE(ok.empty());
    // Loading again replaces the mapping; the texts stay.
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    EXPECT_EQ(LanguageLibrary::text(107), ok);
    LanguageLibrary::unload();
    EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    EXPECT_EQ(LanguageLibrary::text(107), L"");
    LanguageLibrary::unload();  // harmless when nothing is loaded
    // A folder given without its closing backslash names the same library.
    std::wstring bare = outputFolder();
    // Drops the trailing backslash to test a folder that is given without it.
    bare.pop_back();
    ASSERT_TRUE(LanguageLibrary::load(bare.c_str()));
    EXPECT_EQ(LanguageLibrary::text(107), ok);
}

// True while the module's image or file mapping is still in the address space.
bool isMapped(HMODULE module) {
    // A library mapped as a data file has its handle's low bits set.
    const auto address = reinterpret_cast<ULONG_PTR>(module) & ~static_cast<ULONG_PTR>(3);
    MEMORY_BASIC_INFORMATION info{};
    // VirtualQuery returns the size of the structure on success. MEM_FREE means that nothing is
    // mapped at that address any more.
    return VirtualQuery(reinterpret_cast<const void*>(address), &info, sizeof info) ==
               sizeof info &&
           info.State != MEM_FREE;
}

TEST_F(LanguageLibraryTest, ScopeHoldsTheLibraryForItsLifetimeAndFreesIt) {
    HMODULE held = nullptr;
    {
        // The Scope loads the library from the given folder when it is constructed and unloads it
        // when it is destroyed.
        LanguageLibrary::Scope scope(outputFolder());
        held = LanguageLibrary::handle();
        ASSERT_NE(held, nullptr);
        EXPECT_TRUE(isMapped(held));
        EXPECT_FALSE(LanguageLibrary::text(107).empty());
    }
    EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    EXPECT_EQ(LanguageLibrary::text(107), L"");
    EXPECT_FALSE(isMapped(held)) << "the mapping is freed when the scope ends";

    // Replacing a loaded library frees the one before.
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    const HMODULE first = LanguageLibrary::handle();
    // Loading the "long" fixture over the output library must free the first mapping.
    ASSERT_TRUE(LanguageLibrary::load(fixtureFolder(L"long").c_str()));
    EXPECT_FALSE(isMapped(first));
    {
        LanguageLibrary::Scope none(L"");  // no folder: nothing loaded, the earlier one freed
        EXPECT_EQ(LanguageLibrary::handle(), nullptr);
    }
}

TEST_F(LanguageLibraryTest, LoadsFromAFolderLongerThan260Characters) {
    // Nested plain folders under the temporary folder, no "\\?\" prefix.
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    std::wstring folder =
        std::wstring(temp) + L"thrymax-lan-long-" + std::to_wstring(GetCurrentProcessId());
    std::vector<std::wstring> made;
    // Each pass creates one folder level (an existing one is accepted) and records it. Each level
    // adds 26 characters, and the loop stops after the first folder longer than 280 characters.
    for (;;) {
        ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr) ||
                    GetLastError() == ERROR_ALREADY_EXISTS)
            << folder.size() << " characters";
        made.push_back(folder);
        if (folder.size() > 280) break;
        folder += L"\\a-rather-long-folder-name";
    }
    const std::wstring longFolder = made.back() + L"\\";
    // With its closing backslash, the folder is longer than 260 characters, which is beyond
    // MAX_PATH.
    ASSERT_GT(longFolder.size(), 260u);
    ASSERT_TRUE(
        CopyFileW((outputFolder() + L"lan.dll").c_str(), (longFolder + L"lan.dll").c_str(), FALSE));
    {
        LanguageLibrary::Scope scope(longFolder);
        EXPECT_NE(LanguageLibrary::handle(), nullptr);
        EXPECT_FALSE(LanguageLibrary::text(107).empty());
    }
    DeleteFileW((longFolder + L"lan.dll").c_str());
    // Removes the folders deepest first, because a folder can only be removed once it is empty.
    for (auto it = made.rbegin(); it != made.rend(); ++it) RemoveDirectoryW(it->c_str());
}

// --- buffer limits
// --------------------------------------------------------------------------------

TEST_F(LanguageLibraryTest, LongTextsAreCutAt519Characters) {
    ASSERT_TRUE(LanguageLibrary::load(fixtureFolder(L"long").c_str()));
    std::wstring digits;
    // Builds 600 digits; each fixture text is expected to be a prefix of them.
    for (int i = 0; i < 60; ++i) digits += L"0123456789";
    struct Case {
        UINT id;
        size_t stored;
    };
    // A 600-character text is cut to 519 characters. A 519-character text arrives whole. A
    // 520-character text is the shortest one that gets cut.
    for (Case c : {Case{100, 600}, Case{101, 519}, Case{102, 520}}) {
        SCOPED_TRACE(c.id);
        ASSERT_EQ(static_cast<size_t>(storedLength(LanguageLibrary::handle(), c.id)), c.stored);
        EXPECT_EQ(LanguageLibrary::text(c.id), digits.substr(0, std::min<size_t>(c.stored, 519)));
        // The buffer has 8 spare slots filled with '#', so any write past the given capacity shows
        // up at buf[kTextCapacity].
        wchar_t buf[LanguageLibrary::kTextCapacity + 8];
        std::fill(std::begin(buf), std::end(buf), L'#');
        LanguageLibrary::loadInto(c.id, buf, LanguageLibrary::kTextCapacity);
        EXPECT_EQ(std::wstring(buf), LanguageLibrary::text(c.id));
        EXPECT_EQ(buf[LanguageLibrary::kTextCapacity], L'#') << "wrote past the buffer";
    }
}

TEST_F(LanguageLibraryTest, LoadIntoRespectsSmallBuffers) {
    ASSERT_TRUE(LanguageLibrary::load(outputFolder().c_str()));
    const UINT id = 254;  // the longest message
    std::wstring whole = LanguageLibrary::text(id);
    ASSERT_GT(whole.size(), 10u);
    // A capacity of n gives the first n - 1 characters plus a NUL. For example, cap 7 gives 6
    // characters and leaves buf[7] as '#'.
    for (int cap : {2, 7, 10}) {
        SCOPED_TRACE(cap);
        wchar_t buf[16];
        std::fill(std::begin(buf), std::end(buf), L'#');
        LanguageLibrary::loadInto(id, buf, cap);
        EXPECT_EQ(std::wstring(buf), whole.substr(0, cap - 1));
        EXPECT_EQ(buf[cap], L'#') << "wrote past the buffer";
    }
    wchar_t one[2] = {L'#', L'#'};
    // A capacity of 1 leaves room only for the terminating NUL.
    LanguageLibrary::loadInto(id, one, 1);
    EXPECT_EQ(one[0], L'\0');
    EXPECT_EQ(one[1], L'#');
    wchar_t untouched[2] = {L'#', L'#'};
    // Neither a zero nor a negative capacity may write anything.
    LanguageLibrary::loadInto(id, untouched, 0);
    LanguageLibrary::loadInto(id, untouched, -5);
    EXPECT_EQ(untouched[0], L'#');
    LanguageLibrary::loadInto(id, nullptr, 10);  // nothing to write into: no crash
}

}  // namespace
