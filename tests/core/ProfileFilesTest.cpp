#include <gtest/gtest.h>

#include "settings/ProfileFiles.h"

namespace {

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
    EXPECT_EQ(thrymax::profileDialogStartName(folder), folder + L"config\\.gmp");
}

TEST(ProfileFilesTest, DialogStartsInTheConfigFolder) {
    EXPECT_EQ(thrymax::profileDialogStartName(L"C:\\Tool\\"), L"C:\\Tool\\config\\.gmp");
    EXPECT_EQ(thrymax::profileDialogStartName(L""), L"");
}

}  // namespace
