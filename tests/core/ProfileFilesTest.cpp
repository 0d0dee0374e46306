/*
 * Tests the profile file helpers: the copy name for each of profiles 0 to 4 and the dialog's start
 * name, both built under the program folder's config subfolder, and the check that a path lies
 * directly in a folder. It also tests importing and removing through a ProfileFileSystem. The
 * in-memory file system below logs every path it removes, copies to or hides. This lets each
 * import test require that the only path touched is the active profile's copy, and that a refused
 * operation touches nothing.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/ProfileFiles.h"

namespace {

using thrymax::ProfileImport;

// Files in memory: every change is noted, so a test sees where the commands wrote.
class MemoryProfileFiles : public thrymax::ProfileFileSystem {
public:
    // Maps a path to its contents; a path counts as readable only while it is a key here.
    std::map<std::wstring, std::string> files;
    // Paths marked hidden; removing a file also drops its mark.
    std::set<std::wstring> hidden;
    std::set<std::wstring> held;        // files another program holds: they cannot be deleted
    std::vector<std::wstring> changed;  // every path removed, written or re-attributed, in order

    bool canRead(const std::wstring& path) override { return files.count(path) != 0; }
    // Exact string comparison, so two spellings of one path count as different files.
    bool sameFile(const std::wstring& a, const std::wstring& b) override { return a == b; }
    // The held check comes before the log entry, so a refused delete leaves changed empty, which
    // the removal test relies on.
    bool removeFile(const std::wstring& path) override {
        if (held.count(path)) return false;
        changed.push_back(path);
        files.erase(path);
        hidden.erase(path);
        return true;
    }
    // The target is logged before the source is checked, so even a failed copy shows up as a
    // change.
    bool copyFile(const std::wstring& from, const std::wstring& to) override {
        changed.push_back(to);
        if (!files.count(from)) return false;
        files[to] = files[from];
        return true;
    }
    // Logged before the existence check, like copyFile, so an attempted hide always shows up.
    bool markHidden(const std::wstring& path) override {
        changed.push_back(path);
        if (!files.count(path)) return false;
        hidden.insert(path);
        return true;
    }
};

// Program folder with its final separator; kConfig is its config subfolder, where every copy name
// lands.
const std::wstring kProgram = L"C:\\Tool\\";
const std::wstring kConfig = L"C:\\Tool\\config\\";

// Only indices 0 to 4 name a copy. An index of -1 or 5, or an empty program folder, gives an empty
// name rather than a relative one.
TEST(ProfileFilesTest, CopyNamesForEveryProfileAndNoneOutside) {
    struct Case {
        const wchar_t* folder;
        int profile;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {L"C:\\Tool\\", 0, L"C:\\Tool\\config\\Default0.gmp"},
        {L"C:\\Tool\\", 4, L"C:\\Tool\\config\\Default4.gmp"},
        {L"C:\\Tool", 2, L"C:\\Tool\\config\\Default2.gmp"},  // the separator is added
        {L"C:\\Tool\\", -1, L""},                             // no active profile
        {L"C:\\Tool\\", 5, L""},
        {L"", 1, L""},  // no program folder: never a name in the current directory
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrymax::profileCopyPath(c.folder, c.profile), c.expected)
            << "folder " << std::wstring(c.folder).size() << " chars, profile " << c.profile;
    }
}

TEST(ProfileFilesTest, LongFoldersAreKeptWhole) {
    // Folders of 260 characters and more are valid program folders, not cut.
    std::wstring folder = L"\\\\?\\C:\\" + std::wstring(300, L'a') + L"\\";
    EXPECT_EQ(thrymax::profileCopyPath(folder, 3), folder + L"config\\Default3.gmp");
    // The dialog's start name is the config folder followed by an empty stem and the .gmp
    // extension.
    EXPECT_EQ(thrymax::profileDialogStartName(folder), folder + L"config\\.gmp");
}

TEST(ProfileFilesTest, DialogStartsInTheConfigFolder) {
    EXPECT_EQ(thrymax::profileDialogStartName(L"C:\\Tool\\"), L"C:\\Tool\\config\\.gmp");
    // Without a program folder there is no start name.
    EXPECT_EQ(thrymax::profileDialogStartName(L""), L"");
}

// The match ignores case and slash direction, and it accepts the folder with or without its final
// separator. It rejects the folder itself, the dot entries, anything inside a subfolder, a name
// that only shares the folder's prefix, and relative paths.
TEST(ProfileFilesTest, EntriesDirectlyInAFolder) {
    struct Case {
        const wchar_t* folder;
        const wchar_t* path;
        bool inside;
    };
    const Case cases[] = {
        {L"C:\\Tool\\config\\", L"C:\\Tool\\config\\Default0.gmp", true},
        {L"C:\\Tool\\config", L"C:\\Tool\\config\\Default0.gmp", true},  // no final separator
        {L"C:\\Tool\\config\\", L"c:/tool/CONFIG/Default0.gmp", true},   // case, either slash
        {L"C:\\Tool\\config\\", L"C:\\Tool\\config\\", false},           // the folder itself
        {L"C:\\Tool\\config\\", L"C:\\Tool\\config\\..", false},
        {L"C:\\Tool\\config\\", L"C:\\Tool\\config\\.", false},
        {L"C:\\Tool\\config\\", L"C:\\Tool\\config\\..\\Config.data", false},
        {L"C:\\Tool\\config\\", L"C:\\Tool\\config\\sub\\Default0.gmp", false},
        {L"C:\\Tool\\config\\", L"C:\\Tool\\configx\\Default0.gmp", false},
        {L"C:\\Tool\\config", L"C:\\Tool\\configDefault0.gmp", false},  // a sibling name
        {L"C:\\Tool\\config\\", L"C:\\Other\\Default0.gmp", false},
        {L"C:\\Tool\\config\\", L"Default0.gmp", false},  // current directory
        {L"", L"Default0.gmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thrymax::isDirectlyInFolder(c.folder, c.path), c.inside)
            << std::string(c.path, c.path + std::wcslen(c.path));
    }
}

TEST(ProfileFilesTest, ImportWritesOnlyTheActiveProfilesCopyInTheConfigFolder) {
    // Whatever the chosen file is called, the copy is the active profile's, in the config folder.
    const wchar_t* chosenNames[] = {
        L"D:\\Downloads\\fast.gmp",        L"D:\\Downloads\\..\\..\\Windows\\win.ini",
        L"C:\\Tool\\config\\Default4.gmp",  // another profile's copy
        L"C:\\Tool\\Config\\Config.data",  L"\\\\server\\share\\Default9.gmp",
    };
    // Every profile from 0 to 4 is tried with every chosen name. These include a path with ..
    // parts, a network path and another profile's copy.
    for (int profile = 0; profile < 5; ++profile) {
        for (const wchar_t* chosen : chosenNames) {
            MemoryProfileFiles fs;
            fs.files[chosen] = "chosen";
            const std::wstring target = kConfig + L"Default" + std::to_wstring(profile) + L".gmp";
            // For profile 4 the third chosen name is the target itself, so no earlier copy is
            // written there; it would replace the chosen contents before the import.
            if (target != chosen) fs.files[target] = "earlier copy";
            EXPECT_EQ(thrymax::importProfileFile(kProgram, profile, chosen, fs),
                      ProfileImport::Imported);
            EXPECT_EQ(fs.files[target], "chosen");
            EXPECT_EQ(fs.hidden, std::set<std::wstring>{target});
            EXPECT_EQ(fs.files[chosen], "chosen") << "the chosen file is left as it was";
            // Both the copy and the hide log the target, so any other logged path would mean the
            // import wrote somewhere else.
            for (const std::wstring& path : fs.changed) {
                EXPECT_EQ(path, target) << "profile " << profile;
                EXPECT_TRUE(thrymax::isDirectlyInFolder(kConfig, path));
            }
        }
    }
}

// When the chosen file is the active profile's own copy it is not copied onto itself. Its contents
// stay, and the only change is marking it hidden again.
TEST(ProfileFilesTest, ImportOfTheProfilesOwnCopyKeepsIt) {
    MemoryProfileFiles fs;
    const std::wstring own = kConfig + L"Default2.gmp";
    fs.files[own] = "own copy";
    EXPECT_EQ(thrymax::importProfileFile(kProgram, 2, own, fs), ProfileImport::Imported);
    EXPECT_EQ(fs.files[own], "own copy");
    EXPECT_EQ(fs.changed, std::vector<std::wstring>{own}) << "only hidden again";
    EXPECT_TRUE(fs.hidden.count(own));
}

TEST(ProfileFilesTest, ImportThatCannotHappenTouchesNothing) {
    struct Case {
        const char* name;
        std::wstring program;
        int profile;
        bool readable;
        ProfileImport expected;
    };
    // Each refusal returns its own reason. An index of 1 << 30 is refused just like 5, and an
    // empty program folder gives NoFolder rather than a name in the current directory.
    const Case cases[] = {
        {"unreadable chosen file", kProgram, 1, false, ProfileImport::Unreadable},
        {"no active profile", kProgram, -1, true, ProfileImport::NoActiveProfile},
        {"profile index past the last", kProgram, 5, true, ProfileImport::NoActiveProfile},
        {"profile index far outside", kProgram, 1 << 30, true, ProfileImport::NoActiveProfile},
        {"no program folder", L"", 1, true, ProfileImport::NoFolder},
    };
    for (const Case& c : cases) {
        MemoryProfileFiles fs;
        const std::wstring chosen = L"D:\\profile.gmp";
        if (c.readable) fs.files[chosen] = "chosen";
        // An existing copy for profile 1 shows that a refused import leaves it alone.
        fs.files[kConfig + L"Default1.gmp"] = "earlier copy";
        EXPECT_EQ(thrymax::importProfileFile(c.program, c.profile, chosen, fs), c.expected)
            << c.name;
        // copyFile and markHidden log even when they fail, so an empty log means neither was
        // called.
        EXPECT_TRUE(fs.changed.empty()) << c.name;
        EXPECT_EQ(fs.files[kConfig + L"Default1.gmp"], "earlier copy") << c.name;
    }
}

// Removal checks readability first, so an unreadable, missing or empty path returns Unreadable and
// removeFile is never reached.
TEST(ProfileFilesTest, RemovalDeletesTheChosenFileOnlyWhenItCanBeRead) {
    using thrymax::ProfileRemoval;
    MemoryProfileFiles fs;
    const std::wstring chosen = kConfig + L"Default3.gmp", other = kConfig + L"Default1.gmp";
    fs.files[chosen] = "a";
    fs.files[other] = "b";
    // Only the chosen file goes; the other copy keeps its contents.
    EXPECT_EQ(thrymax::removeProfileFile(chosen, fs), ProfileRemoval::Removed);
    EXPECT_EQ(fs.files.count(chosen), 0u);
    EXPECT_EQ(fs.files.count(other), 1u);
    EXPECT_EQ(fs.changed, std::vector<std::wstring>{chosen});

    fs.changed.clear();
    EXPECT_EQ(thrymax::removeProfileFile(chosen, fs), ProfileRemoval::Unreadable) << "already gone";
    EXPECT_EQ(thrymax::removeProfileFile(L"", fs), ProfileRemoval::Unreadable);
    EXPECT_TRUE(fs.changed.empty());

    // Readable but held by another program: nothing changes, and the caller learns it failed.
    fs.held.insert(other);
    // Marking the held file hidden lets the test see that a failed removal keeps that mark as
    // well.
    fs.hidden.insert(other);
    // removeFile returns false for a held path before logging anything, so NotRemoved comes with
    // an empty log and the contents unchanged.
    EXPECT_EQ(thrymax::removeProfileFile(other, fs), ProfileRemoval::NotRemoved);
    EXPECT_EQ(fs.files[other], "b");
    EXPECT_EQ(fs.hidden.count(other), 1u);
    EXPECT_TRUE(fs.changed.empty());
}

}  // namespace
