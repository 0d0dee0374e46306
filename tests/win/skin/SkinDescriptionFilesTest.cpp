// The parsed description files against the platform's own profile reader: for tricky files, every
// lookup gives what GetPrivateProfileString gives; a file rewritten is read again.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "skin/SkinDescriptionFiles.h"
#include "skin/SkinScreen.h"

namespace {

// The whole literal, NUL characters included.
template <size_t N>
std::string withNuls(const char (&text)[N]) {
    // N - 1 drops the terminating NUL that the literal adds but keeps any embedded NULs; building
    // the string from a plain char pointer would stop at the first one.
    return std::string(text, N - 1);
}

std::wstring writeBytes(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = TestFolder() + name;
    // CREATE_ALWAYS truncates an existing file, so each call fully replaces the contents at that
    // path.
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    return path;
}

std::wstring platformValue(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
    // A value longer than the buffer, such as the 5000 characters in long.ini, is cut to 4095
    // characters by the platform, so the comparison expects ReadSkinString to give the same cut
    // value.
    std::vector<wchar_t> buffer(4096, L'\0');
    const DWORD n = ::GetPrivateProfileStringW(section, key, L"", buffer.data(),
                                               static_cast<DWORD>(buffer.size()), path.c_str());
    // Built from the returned count rather than the terminator, and a missing key gives the empty
    // default.
    return std::wstring(buffer.data(), n);
}

struct TrickyFile {
    const wchar_t* name;
    std::string bytes;
};

// Case variants, padded names, a bracket and accented letters in both cases probe how section
// names are matched and trimmed.
const wchar_t* const kSections[] = {
    L"SCREEN", L"screen",        L" Screen ",      L"BUTTONPOS", L"A", L"a",
    L"A]",     L"\u00e9t\u00e9", L"\u00c9t\u00c9", L"Empty",     L"x"};
// Keys starting with ';' or '[' probe whether comment and header characters are treated as part of
// a key.
const wchar_t* const kKeys[] = {L"Normal", L"NORMAL", L" normal ", L"1", L"K",  L"k",
                                L";K",     L"Bare",   L"Q",        L"S", L"[A", L"Long"};

// Covers CR-only line ends, blanks, duplicate keys and sections, comments, quotes, broken headers,
// keys before any header, Ctrl-Z bytes, ANSI and UTF-8 text, UTF-16 with both byte-order marks,
// embedded NULs, extra '=' signs, an over-long value and an empty file.
const TrickyFile kFiles[] = {
    {L"plain.ini",
     "[SCREEN]\r\nNormal=main.bmp\r\nMask=mask.bmp\r\n[BUTTONPOS]\r\n"
     "1=label,10,20,30,40,Save\r\n"},
    {L"blanks.ini", " \t[ screen ]\t \r\n  normal \t=  \t a b.bmp \t \r\n\r\n\r\n[A]\rK=v\r"},
    {L"duplicates.ini", "[A]\nK=one\nk=two\n[a]\nK=three\nS=s\n[SCREEN]\nNormal=x\n"},
    {L"comments.ini", "; heading\n[A]\n;K=commented\n; K=other\nK=live\nBare\n"},
    {L"quotes.ini", "[A]\nK=\"quoted value \"\nk=dup\nQ='single'\nS=\"mixed'\nBare=\"\n"},
    {L"headers.ini", "[A]]x\nK=in A]\n[A\nK=after broken header\n[Empty]\n[x] trailing\nK=x\n"},
    {L"unnamed.ini", "K=before any header\n[A]\nK=a\n"},
    {L"ctrlz.ini", "[A]\nK=v\x1a\x1a\n\x1a[SCREEN]\nNormal=n\x1a\n"},
    {L"ansi.ini", "[\xc9T\xc9]\nK=caf\xe9\n[A]\nK=\xe0 la carte\n"},
    {L"utf8.ini", "\xef\xbb\xbf[\xc3\xa9t\xc3\xa9]\r\nK=caf\xc3\xa9\r\n[A]\r\nK=\xe2\x82\xac\r\n"},
    {L"utf16le.ini", withNuls("\xff\xfe[\0A\0]\0\r\0\n\0K\0=\0v\0\xac\x20\r\0\n\0")},
    {L"utf16be.ini", withNuls("\xfe\xff\0[\0A\0]\0\n\0K\0=\0v\0 \0=")},
    {L"nul.ini", withNuls("[A]\nK=ab\0cd\nQ=\"x\0\"\n")},
    {L"equals.ini", "[A]\nK==a=b\n = v\nQ =  \n"},
    {L"long.ini", "[A]\nLong=" + std::string(5000, 'z') + "\nK=after\n"},
    {L"empty.ini", ""},
};

// Every file is checked against all 11 sections and 12 keys, which makes 132 lookups per file and
// 2112 across the 16 files.
TEST(SkinDescriptionFiles, EveryLookupGivesWhatTheProfileReaderGives) {
    for (const TrickyFile& file : kFiles) {
        const std::wstring path = writeBytes(file.name, file.bytes);
        for (const wchar_t* section : kSections) {
            for (const wchar_t* key : kKeys) {
                EXPECT_EQ(ReadSkinString(path, section, key), platformValue(path, section, key))
                    << "file " << file.name << " [" << section << "] " << key;
            }
        }
    }
}

TEST(SkinDescriptionFiles, MissingFileOrFolderGivesEmpty) {
    EXPECT_EQ(ReadSkinString(TestFolder() + L"no-such.ini", L"A", L"K"), L"");
    const std::wstring folder = TestFolder() + L"folder.ini";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // A folder named like a description file must read as empty, just as a missing file does.
    EXPECT_EQ(ReadSkinString(folder, L"A", L"K"), L"");
}

TEST(SkinDescriptionFiles, RewrittenFileIsReadAgain) {
    const std::wstring path = writeBytes(L"rewritten.ini", "[A]\nK=first\n");
    EXPECT_EQ(ReadSkinString(path, L"A", L"K"), L"first");

    // The new content has a different size, so the change can be seen without looking at the write
    // time.
    writeBytes(L"rewritten.ini", "[A]\nK=second value\n");
    EXPECT_EQ(ReadSkinString(path, L"A", L"K"), L"second value");

    // The same size, told apart by its write time.
    writeBytes(L"rewritten.ini", "[A]\nK=third  value\n");
    HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME later;
    ::GetSystemTimeAsFileTime(&later);
    // Adding 1 to the high word moves the time about 429 seconds (2^32 steps of 100 ns) past now,
    // so it differs from the earlier write even when timestamps are coarse.
    later.dwHighDateTime += 1;
    ::SetFileTime(file, nullptr, nullptr, &later);
    ::CloseHandle(file);
    EXPECT_EQ(ReadSkinString(path, L"A", L"K"), L"third  value");

    ::DeleteFileW(path.c_str());
    // Once the file is deleted, nothing read from it earlier may still be returned.
    EXPECT_EQ(ReadSkinString(path, L"A", L"K"), L"");
}

}  // namespace
