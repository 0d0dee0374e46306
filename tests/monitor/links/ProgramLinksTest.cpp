/*
 * Tests ProgramLinks, which maps full program paths to profile numbers 1..5 and holds a flag for
 * switching by program. Reading checks a version 1 JSON text as a whole: it either takes all of it
 * or refuses it with one reason naming the first bad field, and a refusal keeps the links held
 * before. write produces text that read accepts back unchanged. Paths compare without regard to
 * letter case or to the kind of slash, and set and forget apply the same rules as the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "monitor/core/ProgramLinks.h"

namespace {

using monitor::ProgramLinks;

// Two links, one written with escaped backslashes and one with forward slashes, and no
// switchByProgram field.
const char kTwoLinks[] =
    R"({"version": 1, "links": [{"program": "C:\\Games\\Game.exe", "profile": 3},)"
    R"( {"program": "D:/Tools/Editor.exe", "profile": 5}]})";

TEST(ProgramLinksFile, ReadsLinksAndFindsThemWithoutRegardToCase) {
    ProgramLinks links;
    const ProgramLinks::ReadResult result = links.read(kTwoLinks);
    ASSERT_TRUE(result.ok) << result.reason;
    ASSERT_EQ(links.links().size(), 2u);
    EXPECT_TRUE(links.enabled()) << "switching is on when the file does not say";
    // Lookups match whole paths only: a change of letter case or slash still finds the link, while
    // an extra character, a missing one or another drive letter does not.
    const struct {
        const char16_t* path;
        int profile;  // 0: no link
    } cases[] = {
        {u"C:\\Games\\Game.exe", 3},   {u"c:\\GAMES\\game.EXE", 3},  {u"C:/Games/Game.exe", 3},
        {u"D:\\tools\\editor.exe", 5}, {u"C:\\Games\\Game.exe2", 0}, {u"C:\\Games\\Gam.exe", 0},
        {u"E:\\Games\\Game.exe", 0},
    };
    for (const auto& c : cases) {
        const monitor::ProgramLink* link = links.find(c.path);
        const std::u16string path(c.path);
        // The trace narrows each UTF-16 unit to one char, which prints these ASCII paths as
        // written.
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        if (c.profile == 0) {
            EXPECT_EQ(link, nullptr);
        } else {
            ASSERT_NE(link, nullptr);
            EXPECT_EQ(link->profile, c.profile);
        }
    }
}

// Case folding reaches beyond ASCII: the capital A with diaeresis and the Cyrillic capitals match
// their lowercase forms, but a plain a does not match the accented letter.
TEST(ProgramLinksFile, LettersBeyondAsciiCompareWithoutRegardToCase) {
    ProgramLinks links;
    ASSERT_TRUE(links.set(u"C:\\Spiele\\\u00C4rger\\\u0418\u0413\u0420\u0410.exe", 2));
    EXPECT_NE(links.find(u"c:\\spiele\\\u00E4rger\\\u0438\u0433\u0440\u0430.EXE"), nullptr);
    EXPECT_EQ(links.find(u"c:\\spiele\\arger\\\u0438\u0433\u0440\u0430.exe"), nullptr);
}

struct Refusal {
    const char* name;
    const char* text;
    const char* reason;
};

// Each case starts from two links with switching turned off, then reads bad text; the refusal must
// leave both the links and the off flag as they were, so no part of a bad file replaces what is
// held. Reasons name the place, as in links[1].profile, and a profile outside 1..5 is reported
// with its value.
TEST(ProgramLinksFile, RefusesAWholeFileWithOneReasonAndKeepsWhatItHeld) {
    const Refusal cases[] = {
        {"empty", "", "not JSON"},
        {"cut short", R"({"version": 1, "links": [)", "not JSON"},
        {"a list", "[]", "not a JSON object"},
        {"no version", R"({"links": []})", "version: missing"},
        {"version as text", R"({"version": "1", "links": []})", "version: not a whole number"},
        {"another version", R"({"version": 2, "links": []})",
         "version 2 is not known (this monitor reads 1)"},
        {"no links", R"({"version": 1})", "links: missing"},
        {"links not a list", R"({"version": 1, "links": {}})", "links: not a list"},
        {"unknown field", R"({"version": 1, "links": [], "extra": 0})",
         "extra: not a field of this file"},
        {"switch not a truth value", R"({"version": 1, "switchByProgram": 1, "links": []})",
         "switchByProgram: not true or false"},
        {"link not an object", R"({"version": 1, "links": [3]})", "links[0]: not an object"},
        {"profile 9", R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": 9}]})",
         "links[0].profile: 9 is not a profile 1..5"},
        {"profile 0", R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": 0}]})",
         "links[0].profile: 0 is not a profile 1..5"},
        {"profile -1", R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": -1}]})",
         "links[0].profile: -1 is not a profile 1..5"},
        {"profile 2.5", R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": 2.5}]})",
         "links[0].profile: not a whole number"},
        {"profile as text",
         R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": "3"}]})",
         "links[0].profile: not a whole number"},
        {"no profile", R"({"version": 1, "links": [{"program": "C:\\a.exe"}]})",
         "links[0].profile: missing"},
        {"no program", R"({"version": 1, "links": [{"profile": 1}]})", "links[0].program: missing"},
        {"program a number", R"({"version": 1, "links": [{"program": 7, "profile": 1}]})",
         "links[0].program: not text"},
        {"relative path", R"({"version": 1, "links": [{"program": "game.exe", "profile": 1}]})",
         "links[0].program: not the full path of a program"},
        {"second link bad",
         R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": 1},)"
         R"( {"program": "C:\\b.exe", "profile": 6}]})",
         "links[1].profile: 6 is not a profile 1..5"},
        {"the same program twice",
         R"({"version": 1, "links": [{"program": "C:\\A.exe", "profile": 1},)"
         R"( {"program": "c:\\a.EXE", "profile": 2}]})",
         "links[1].program: the same program as links[0]"},
        {"unknown field of a link",
         R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": 1, "x": 1}]})",
         "links[0].x: not a field of a link"},
        {"a field name with a line break", R"({"versi\n": 0, "links": []})",
         "versi\\u000a: not a field of this file"},
        {"a long field name of a link",
         R"({"version": 1, "links": [{"program": "C:\\a.exe", "profile": 1, "a)"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9x"
         "abc\": 1}]}",
         "links[0].a"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
         "...: not a field of a link"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLinks links;
        ASSERT_TRUE(links.read(kTwoLinks).ok);
        links.setEnabled(false);
        const ProgramLinks::ReadResult result = links.read(c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(links.links().size(), 2u) << "the links held stay";
        EXPECT_FALSE(links.enabled());
    }
}

// The valid text plus kMaxFileSize spaces is over the size limit, so read refuses it even though
// the JSON itself would be accepted.
TEST(ProgramLinksFile, RefusesAFileLargerThanItsLimitUnread) {
    std::string text = R"({"version": 1, "links": []})";
    text.append(ProgramLinks::kMaxFileSize, ' ');
    ProgramLinks links;
    EXPECT_FALSE(links.read(text).ok);
}

TEST(ProgramLinksPaths, OnlyAFullPathToAFileIsAProgram) {
    const struct {
        const char16_t* path;
        bool absolute;
    } cases[] = {
        {u"C:\\Games\\Game.exe", true},
        {u"c:/games/game.exe", true},
        {u"\\\\server\\share\\game.exe", true},
        {u"C:\\a", true},
        {u"C:game.exe", false},
        {u"\\Games\\Game.exe", false},
        {u"Games\\Game.exe", false},
        {u"", false},
        {u"C:\\", false},
        {u"C:\\Games\\", false},
        {u"C:\\Games\\..\\Windows\\explorer.exe", false},
        {u"C:\\.\\Game.exe", false},
        {u"\\\\?\\C:\\Game.exe", false},
        {u"\\\\.\\pipe\\x", false},
        {u"1:\\Game.exe", false},
    };
    for (const auto& c : cases) {
        const std::u16string path(c.path);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_EQ(ProgramLinks::absolutePath(path), c.absolute);
    }
    // The length of 11 keeps the NUL inside the string, which the pointer constructor would cut
    // off, so this checks that an embedded NUL is refused.
    EXPECT_FALSE(ProgramLinks::absolutePath(std::u16string(u"C:\\a\0b.exe", 11)));
}

// Setting a path that is already linked, written in other letters, replaces its profile but keeps
// the first spelling and position, since the first link read back is the original path with
// profile 4. The quote marks and non-ASCII letters of the second path, and the off flag, must
// survive a write and a read.
TEST(ProgramLinksFile, WhatItWritesReadsBackTheSame) {
    ProgramLinks links;
    ASSERT_TRUE(links.set(u"C:\\Games\\Game.exe", 3));
    ASSERT_TRUE(links.set(u"C:\\Program Files\\\u00C9diteur \"Pro\"\\\u7DE8\u96C6.exe", 1));
    ASSERT_TRUE(links.set(u"c:\\games\\GAME.exe", 4)) << "a link of the same program is replaced";
    links.setEnabled(false);
    const std::string text = links.write();
    EXPECT_EQ(text.back(), '\n');
    ProgramLinks again;
    ASSERT_TRUE(again.read(text).ok) << again.read(text).reason;
    EXPECT_FALSE(again.enabled());
    ASSERT_EQ(again.links().size(), 2u);
    EXPECT_EQ(again.links()[0].program, u"C:\\Games\\Game.exe");
    EXPECT_EQ(again.links()[0].profile, 4);
    EXPECT_EQ(again.links()[1].program, links.links()[1].program);
    EXPECT_EQ(again.links()[1].profile, 1);
}

// set refuses a relative path and the profiles 0 and 6, as read would, and leaves no link behind;
// forget returns false for a path that is not linked and removes a link it finds without regard to
// case.
TEST(ProgramLinksFile, SetRefusesWhatTheFileWouldRefuseAndForgetFindsCaseBlind) {
    ProgramLinks links;
    EXPECT_FALSE(links.set(u"game.exe", 1));
    EXPECT_FALSE(links.set(u"C:\\game.exe", 0));
    EXPECT_FALSE(links.set(u"C:\\game.exe", 6));
    EXPECT_TRUE(links.links().empty());
    ASSERT_TRUE(links.set(u"C:\\Game.exe", 5));
    EXPECT_FALSE(links.forget(u"C:\\Other.exe"));
    EXPECT_TRUE(links.forget(u"c:\\GAME.EXE"));
    EXPECT_TRUE(links.links().empty());
}

// Either kind of slash ends a directory, and a name with no slash is returned whole.
TEST(ProgramLinksPaths, ProgramNameIsTheLastPart) {
    EXPECT_EQ(ProgramLinks::programName(u"C:\\Games\\Game.exe"), u"Game.exe");
    EXPECT_EQ(ProgramLinks::programName(u"C:/Games/Game.exe"), u"Game.exe");
    EXPECT_EQ(ProgramLinks::programName(u"Game.exe"), u"Game.exe");
}

}  // namespace
