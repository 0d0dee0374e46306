/*
 * Checks SkinDescription, which parses INI-style bytes through a decoding function supplied by the
 * caller. Lookup returns a value or a default cut to a buffer size, and Find returns a pointer to
 * the stored value or null. Names are trimmed and match with only A to Z folded, the first section
 * and the first key of a name win, and only Lookup strips quotes.
 */
#include <gtest/gtest.h>

#include <string>

#include "skin/SkinDescription.h"

namespace {

// The whole literal, NUL characters included.
template <size_t N>
std::string withNuls(const char (&text)[N]) {
    // N - 1 drops only the literal's own terminating NUL, so NULs inside the text stay.
    return std::string(text, N - 1);
}

// Latin-1 for the ANSI code page; UTF-8 decoded for the files marked as UTF-8.
std::u16string decode(std::string_view bytes, bool utf8) {
    std::u16string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (utf8 && c >= 0xC0 && c < 0xE0 && i + 1 < bytes.size()) {
            text.push_back(static_cast<char16_t>(((c & 0x1F) << 6) | (bytes[++i] & 0x3F)));
        } else if (utf8 && c >= 0xE0 && i + 2 < bytes.size()) {
            const unsigned b1 = static_cast<unsigned char>(bytes[i + 1]) & 0x3F;
            const unsigned b2 = static_cast<unsigned char>(bytes[i + 2]) & 0x3F;
            text.push_back(static_cast<char16_t>(((c & 0x0F) << 12) | (b1 << 6) | b2));
            i += 2;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

SkinDescription parse(std::string_view bytes) { return SkinDescription::Parse(bytes, decode); }

std::u16string lookup(const SkinDescription& d, std::u16string_view section,
                      std::u16string_view key, std::u16string_view fallback = u"",
                      size_t room = 4096) {
    return d.Lookup(section, key, fallback, room);
}

struct LookupCase {
    const char* name;
    std::string file;
    std::u16string section;
    std::u16string key;
    std::u16string expected;
};

class SkinDescriptionLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(SkinDescriptionLookupTest, GivesTheValueTheProfileReaderGives) {
    const LookupCase& c = GetParam();
    EXPECT_EQ(lookup(parse(c.file), c.section, c.key, u"dflt"), c.expected);
}

// Lines end at CR or LF, and a semicolon starts no comment. A header runs to the last closing
// bracket, and a line without one is a key line that opens no section. Ctrl-Z counts as a blank, a
// NUL ends a value, and a byte-order mark selects UTF-8 or either order of UTF-16.
const LookupCase kLookupCases[] = {
    {"Plain", "[SCREEN]\r\nNormal=main.bmp\r\n", u"SCREEN", u"Normal", u"main.bmp"},
    {"SectionAndKeyIgnoreCase", "[Screen]\nnORMAL=a.bmp\n", u"SCREEN", u"Normal", u"a.bmp"},
    {"BlanksAroundEverything", " \t[ SCREEN ] \r\n  Normal \t=  \t a b.bmp \t \r\n", u"SCREEN",
     u"Normal", u"a b.bmp"},
    {"LookupNamesTrimmed", "[S]\nK=v\n", u"  S\t", u" K ", u"v"},
    {"MissingSection", "[A]\nK=v\n", u"B", u"K", u"dflt"},
    {"MissingKey", "[A]\nK=v\n", u"A", u"L", u"dflt"},
    {"KeyWithoutEqualsGivesDefault", "[A]\nK\n", u"A", u"K", u"dflt"},
    {"EmptyValue", "[A]\nK=\n", u"A", u"K", u""},
    {"FirstDuplicateKeyWins", "[A]\nK=one\nk=two\n", u"A", u"K", u"one"},
    {"OnlyFirstSectionOfANameSearched", "[A]\nX=1\n[a]\nK=two\n", u"A", u"K", u"dflt"},
    {"FirstSectionOfANameWins", "[A]\nK=one\n[B]\n[A]\nK=two\n", u"A", u"K", u"one"},
    {"KeyEndsAtFirstEquals", "[A]\nK=a=b\n", u"A", u"K", u"a=b"},
    {"SemicolonLineIsAKeyToo", "[A]\n;K=x\nK=y\n", u"A", u";K", u"x"},
    {"CommentLineDoesNotHideKey", "[A]\n; note\nK=y\n", u"A", u"K", u"y"},
    {"HeaderUpToLastBracket", "[A]]x\nK=v\n", u"A]", u"K", u"v"},
    {"HeaderWithoutCloseIsAKey", "[A\nK=v\n", u"", u"K", u"v"},
    {"KeysBeforeFirstHeaderInUnnamedSection", "K=v\n[A]\nK=w\n", u"", u"K", u"v"},
    {"LinesEndAtCr", "[A]\rK=v\rL=w", u"A", u"L", u"w"},
    {"LinesEndAtLfCrRuns", "[A]\n\r\n\rK=v\n\n", u"A", u"K", u"v"},
    {"CtrlZIsBlank", "[A]\nK=v\x1a\x1a\n", u"A", u"K", u"v"},
    {"DoubleQuotesStripped", "[A]\nK=\"a b \"\n", u"A", u"K", u"a b "},
    {"SingleQuotesStripped", "[A]\nK='x'\n", u"A", u"K", u"x"},
    {"MismatchedQuotesKept", "[A]\nK=\"x'\n", u"A", u"K", u"\"x'"},
    {"LoneQuoteKept", "[A]\nK=\"\n", u"A", u"K", u"\""},
    {"EmptyQuotes", "[A]\nK=\"\"\n", u"A", u"K", u""},
    {"NulEndsAValue", withNuls("[A]\nK=ab\0cd\n"), u"A", u"K", u"ab"},
    {"AnsiBytes", "[A]\nK=caf\xe9\n", u"A", u"K", u"caf\u00e9"},
    {"OnlyAToZIgnoreCase", "[\xc9T\xc9]\nK=v\n", u"\u00e9t\u00e9", u"K", u"dflt"},
    {"AnsiNamesMatchExactly", "[\xc9t\xc9]\nK=v\n", u"\u00c9T\u00c9", u"k", u"v"},
    {"Utf8Marked", "\xef\xbb\xbf[A]\nK=caf\xc3\xa9\n", u"A", u"K", u"caf\u00e9"},
    {"Utf16LittleEndian", withNuls("\xff\xfe[\0A\0]\0\n\0K\0=\0v\0"), u"A", u"K", u"v"},
    {"Utf16BigEndian", withNuls("\xfe\xff\0[\0A\0]\0\n\0K\0=\0v"), u"A", u"K", u"v"},
    {"EmptyFile", "", u"A", u"K", u"dflt"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SkinDescriptionLookupTest, ::testing::ValuesIn(kLookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SkinDescriptionTest, FindTellsMissingFromEmpty) {
    // Find keeps the raw value, quotes included. It returns null for a key line with no equals
    // sign, just as for a missing key or section.
    const SkinDescription d = parse("[A]\nEmpty=\nBare\nQuoted=\"q\"\n");
    ASSERT_NE(d.Find(u"A", u"Empty"), nullptr);
    EXPECT_EQ(*d.Find(u"A", u"Empty"), u"");
    EXPECT_EQ(d.Find(u"A", u"Bare"), nullptr);
    EXPECT_EQ(d.Find(u"A", u"Missing"), nullptr);
    EXPECT_EQ(d.Find(u"B", u"Empty"), nullptr);
    ASSERT_NE(d.Find(u"a", u"quoted"), nullptr);
    EXPECT_EQ(*d.Find(u"a", u"quoted"), u"\"q\"");
}

// The default loses its trailing blanks but not its leading ones, and loses its quotes. Three
// blanks come back as one blank, and an empty description still gives the default.
TEST(SkinDescriptionTest, DefaultLosesTrailingSpacesAndQuotes) {
    const SkinDescription d = parse("[A]\n");
    EXPECT_EQ(lookup(d, u"A", u"K", u"x  "), u"x");
    EXPECT_EQ(lookup(d, u"A", u"K", u"  x  "), u"  x");
    EXPECT_EQ(lookup(d, u"A", u"K", u"   "), u" ");
    EXPECT_EQ(lookup(d, u"A", u"K", u"'d'"), u"d");
    EXPECT_EQ(lookup(SkinDescription(), u"A", u"K", u"none"), u"none");
}

// The room counts the terminating character, so room 4 gives three characters and room 1 gives
// none. For the quoted value, room 8 holds exactly the six letters, the closing quote and a
// terminator.
TEST(SkinDescriptionTest, ValueCutToTheBuffer) {
    const SkinDescription d = parse("[A]\nK=abcdef\nQ=\"abcdef\"\n");
    EXPECT_EQ(lookup(d, u"A", u"K", u"", 4), u"abc");
    EXPECT_EQ(lookup(d, u"A", u"K", u"", 1), u"");
    EXPECT_EQ(lookup(d, u"A", u"K", u"", 0), u"");
    // A quoted value: the closing quote goes only when the buffer holds the rest of the value.
    EXPECT_EQ(lookup(d, u"A", u"Q", u"", 8), u"abcdef");
    EXPECT_EQ(lookup(d, u"A", u"Q", u"", 7), u"abcde");
    EXPECT_EQ(lookup(d, u"A", u"Q", u"", 4), u"abc");
}

}  // namespace
