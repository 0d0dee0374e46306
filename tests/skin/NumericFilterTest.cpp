/*
 * Checks FilterNumericText on a table of inputs. It returns true and writes the filtered text only
 * when it had something to remove. ASCII digits, commas and periods pass, and so does an
 * upper-case A on its own, but once another character is dropped A and B go too, as AB12x3 shows.
 */
#include <gtest/gtest.h>

#include <string>

#include "skin/NumericFilter.h"

namespace {

struct FilterCase {
    const char* name;
    std::u16string text;
    bool changed;
    std::u16string filtered;  // when changed
};

class NumericFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(NumericFilterTest, KeepsDigitsAndSeparators) {
    const FilterCase& c = GetParam();
    // Starting from a marker shows that an unchanged input leaves the output alone.
    std::u16string out = u"untouched";
    EXPECT_EQ(FilterNumericText(c.text, out), c.changed);
    EXPECT_EQ(out, c.changed ? c.filtered : u"untouched");
}

const FilterCase kCases[] = {
    {"LowerCaseLetterRemoved", u"12a", true, u"12"},
    {"UpperCaseHexLetterKept", u"12A", false, u""},
    {"MinusBeforeDigitRemoved", u"-7", true, u"7"},
    {"SeparatorsKept", u"1,5.25", false, u""},
    {"Empty", u"", false, u""},
    {"HexLettersDroppedOnceSomethingElseFails", u"AB12x3", true, u"123"},
    {"BlankInTheMiddle", u"4 2", true, u"42"},
    {"NothingLeft", u"abc", true, u""},
    {"FullWidthDigitIsNotADigit", u"1\uFF12", true, u"1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NumericFilterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
