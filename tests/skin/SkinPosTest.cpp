/*
 * Checks ParseSkinPos on values of the form label, left, top, width, height, text. Right is left
 * plus width and bottom is top plus height, each held at the 32-bit limits. Number reading stops
 * after a number followed by a blank, or at a field that is no number, and leaves the rest zero.
 * In every case here the text is what follows the last comma, trimmed, or the whole trimmed value
 * when there is no comma.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "skin/SkinPos.h"

namespace {

struct PosCase {
    const char* name;
    std::u16string value;
    std::u16string label;
    int32_t left, top, right, bottom;
    std::u16string text;
};

class ParseSkinPosTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(ParseSkinPosTest, FieldsAsDescribed) {
    const PosCase& c = GetParam();
    const SkinPos pos = ParseSkinPos(c.value.c_str());
    EXPECT_EQ(std::u16string(pos.label), c.label);
    EXPECT_EQ(pos.left, c.left);
    EXPECT_EQ(pos.top, c.top);
    EXPECT_EQ(pos.right, c.right);
    EXPECT_EQ(pos.bottom, c.bottom);
    EXPECT_EQ(std::u16string(pos.text), c.text);
    EXPECT_EQ(pos.spare, 0);
}

// In HugeNumberSaturates, left reads as INT32_MAX and top as INT32_MIN, and adding the height -5
// keeps bottom at INT32_MIN. In RightSaturates, INT32_MAX plus a width of 10 stays INT32_MAX.
const PosCase kCases[] = {
    {"FiveFieldsTextIsHeight", u"label,10,20,30,40", u"label", 10, 20, 40, 60, u"40"},
    {"SixthFieldTrimmed", u"label,10,20,30,40,   Save the profile \t ", u"label", 10, 20, 40, 60,
     u"Save the profile"},
    {"NoCommaNoDigits", u"  just a phrase  ", u"", 0, 0, 0, 0, u"just a phrase"},
    {"NoCommaLeadingDigits", u"12", u"", 12, 0, 12, 0, u"12"},
    {"Empty", u"", u"", 0, 0, 0, 0, u""},
    {"BlanksBeforeNumbers", u"btn, 5, 6, 7, 8, tip", u"btn", 5, 6, 12, 14, u"tip"},
    {"BlankBeforeCommaStopsNumbers", u"btn,10 ,20,30,40,tip", u"btn", 10, 0, 10, 0, u"tip"},
    {"MissingNumbersStayZero", u"btn,10,20", u"btn", 10, 20, 10, 20, u"20"},
    {"GarbageNumber", u"btn,x,20,30,40,tip", u"btn", 0, 0, 0, 0, u"tip"},
    {"NegativeAndSigned", u"btn,-5,+6,10,10,t", u"btn", -5, 6, 5, 16, u"t"},
    {"RightSaturates", u"b,2147483647,0,10,0,t", u"b", INT32_MAX, 0, INT32_MAX, 0, u"t"},
    {"HugeNumberSaturates", u"b,99999999999999999999,-99999999999999999999,0,-5,t", u"b", INT32_MAX,
     INT32_MIN, INT32_MAX, INT32_MIN, u"t"},
    {"EmptyLabel", u",1,2,3,4,x", u"", 1, 2, 4, 6, u"x"},
    {"TrailingComma", u"b,1,2,3,4,", u"b", 1, 2, 4, 6, u""},
};

INSTANTIATE_TEST_SUITE_P(Values, ParseSkinPosTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PosCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ParseSkinPos, LabelCutTo39Characters) {
    std::u16string value(60, u'L');
    value += u",1,2,3,4,t";
    const SkinPos pos = ParseSkinPos(value.c_str());
    EXPECT_EQ(std::u16string(pos.label), std::u16string(39, u'L'));
    EXPECT_EQ(pos.right, 4);
}

TEST(ParseSkinPos, TextCutTo99Characters) {
    std::u16string value = u"b,1,2,3,4," + std::u16string(150, u'T');
    const SkinPos pos = ParseSkinPos(value.c_str());
    EXPECT_EQ(std::u16string(pos.text), std::u16string(99, u'T'));
}

TEST(ParseSkinPos, NullIsAllZero) {
    const SkinPos pos = ParseSkinPos(nullptr);
    const SkinPos zero{};
    // Compares the raw bytes of the whole structure against a value-initialised one.
    EXPECT_EQ(
        0, std::char_traits<char>::compare(reinterpret_cast<const char*>(&pos),
                                           reinterpret_cast<const char*>(&zero), sizeof(SkinPos)));
}

}  // namespace
