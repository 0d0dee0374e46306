// The spin control's value logic: steps, snapping, range, the text-change and focus-loss paths,
// and what the page receives.

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "skin/SpinModel.h"

namespace {

// Range is set before the step on each model, and every test and table row builds its own model
// through this helper.
SpinModel Spin(int minimum, int maximum, int step) {
    SpinModel spin;
    spin.SetRange(minimum, maximum);
    spin.SetStep(step);
    return spin;
}

// Feeds a text written into the edit through the text-change path, as the edit does after every
// change, until no more text is written back; returns every value the page receives.
std::vector<int> Reports(SpinModel& spin, std::optional<std::u16string> text,
                         std::u16string* shown = nullptr) {
    // Each TextChanged call yields exactly one report, and a rewrite is fed back in as the next
    // text until a call returns none. For example, "35" in 1..20 reports 20 and writes "20", and
    // "20" then reports 20 with no rewrite, giving {20, 20}. A start text of nullopt makes no call
    // and returns an empty vector.
    std::vector<int> reports;
    while (text) {
        // After the loop, shown holds the last text fed in, which is what the edit would display.
        if (shown) *shown = *text;
        SpinModel::TextChange change = spin.TextChanged(*text);
        reports.push_back(change.report);
        text = change.rewrite;
    }
    return reports;
}

TEST(SpinModel, ButtonsStepInsideTheRangeAndSnapToTheStep) {
    const struct {
        int minimum, maximum, step;
        const char16_t* text;
        bool up;
        std::optional<std::u16string> written;
    } cases[] = {
        {1, 20, 1, u"20", true, std::nullopt},  // up at the maximum stays 20
        {1, 20, 1, u"20", false, u"19"},
        {1, 20, 1, u"1", false, std::nullopt},
        {0, 100, 5, u"52", true, u"55"},  // min(57, 100) snapped to 55
        {0, 100, 5, u"52", false, u"45"},
        {0, 100, 5, u"98", true, u"100"},
        {1, 20, 1, u"25", true, std::nullopt},  // beyond the range in that direction
        {1, 20, 1, u"25", false, u"20"},
        {1, 20, 1, u"-4", true, u"1"},
        {1, 20, 1, u"", true, u"1"},  // empty text reads as 0
        {INT_MIN, INT_MAX, 1, u"2147483647", true, std::nullopt},
        {INT_MIN, INT_MAX, 1, u"-2147483648", false, std::nullopt},
    };
    // StepUp and StepDown return the text to write, or nullopt when the value would not change. In
    // 0..100 with step 5, "52" down is 47, which snaps to 45. "98" up is 103, which is held at
    // 100.
    for (const auto& c : cases) {
        // All rows share one expectation, so the trace labels a failure with its range, step and
        // direction.
        SCOPED_TRACE(testing::Message() << c.minimum << ".." << c.maximum << " step " << c.step
                                        << (c.up ? " up" : " down"));
        SpinModel spin = Spin(c.minimum, c.maximum, c.step);
        // The INT_MIN..INT_MAX rows step at the very ends of int, where adding or subtracting 1
        // must not wrap around.
        EXPECT_EQ(c.up ? spin.StepUp(c.text) : spin.StepDown(c.text), c.written);
    }
}

TEST(SpinModel, DownFromTheMaximumReportsTheNewValueOnce) {
    SpinModel spin = Spin(1, 20, 1);
    // StepDown writes "19", and feeding that through the text-change path reports 19 once with
    // nothing written back.
    EXPECT_EQ(Reports(spin, spin.StepDown(u"20")), std::vector<int>({19}));
    EXPECT_EQ(spin.Value(), 19);
}

TEST(SpinModel, SetValueReportsThroughTheTextChange) {
    SpinModel spin = Spin(1, 20, 1);
    EXPECT_EQ(Reports(spin, spin.SetValue(7, u"3")), std::vector<int>({7})) << "reported once";
    EXPECT_EQ(Reports(spin, spin.SetValue(7, u"7")), std::vector<int>()) << "same text: silent";

    SpinModel five = Spin(0, 100, 5);
    std::u16string shown;
    // Step 5 snaps 7 to 5, so the edit ends up showing "5" rather than the 7 that was asked for.
    EXPECT_EQ(Reports(five, five.SetValue(7, u"0"), &shown), std::vector<int>({5, 5}))
        << "once for the snap and once for the rewritten text";
    EXPECT_EQ(shown, u"5");
}

TEST(SpinModel, ShowingAValueOutsideTheRangeShowsTheNearestValueOfTheRange) {
    // The edit holds two characters and digits only: without the clamp, 100 would be cut to
    // "10" and -1 filtered to "1".
    const struct {
        int minimum, maximum, stored, shown;
    } cases[] = {{1, 11, 100, 11}, {0, 10, -1, 0}, {0, 10, INT_MIN, 0}, {1, 11, 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SpinModel spin = Spin(c.minimum, c.maximum, 1);
        EXPECT_EQ(spin.TextLimit(), 2);
        std::u16string shown;
        // Starting from empty text means the written text always differs, so each case expects
        // exactly one report, of the clamped value.
        EXPECT_EQ(Reports(spin, spin.SetValue(c.stored, u""), &shown), std::vector<int>({c.shown}));
        EXPECT_EQ(shown, SpinModel::Format(c.shown));
        EXPECT_EQ(spin.Value(), c.shown);
    }
}

TEST(SpinModel, TextChangeClampsBeforeReporting) {
    SpinModel spin = Spin(1, 20, 1);
    std::u16string shown;
    // "35" is clamped to 20 and written back, and the echo of "20" is reported again. "abc" reads
    // as 0, which is below the minimum and so becomes 1. " 12" is reported once and not rewritten.
    EXPECT_EQ(Reports(spin, u"35", &shown), std::vector<int>({20, 20}));
    EXPECT_EQ(shown, u"20");
    EXPECT_EQ(Reports(spin, u"abc", &shown), std::vector<int>({1, 1}));
    EXPECT_EQ(shown, u"1");
    EXPECT_EQ(Reports(spin, u" 12", &shown), std::vector<int>({12}));
}

TEST(SpinModel, FocusLossReportsOnlyValuesInRange) {
    const struct {
        int minimum, maximum;
        int stored;
        const char16_t* text;
        std::optional<int> report;
        std::optional<std::u16string> rewrite;
        int value;
    } cases[] = {
        {1, 20, 5, u"5", 5, std::nullopt, 5},
        {1, 20, 5, u"a7", 7, u"7", 7},     // what precedes the first digit is dropped
        {1, 20, 5, u"25", 20, u"20", 20},  // above the maximum
        {1, 20, 5, u"0", 1, u"1", 1},      // 0 below the minimum becomes the minimum
        {1, 20, 5, u"-", 1, std::nullopt, 1},
        {1, 20, 5, u"abc", std::nullopt, std::nullopt, 0},
        {0, 10, 5, u"-3", std::nullopt, u"-3", -3},  // below the minimum: never reported
        {0, 10, 5, u"07", 7, u"7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "text of " << c.stored);
        SpinModel spin = Spin(c.minimum, c.maximum, 1);
        // Only the stored start value matters here; the text SetValue returns is dropped.
        spin.SetValue(c.stored, u"");
        // The cases show that a value below the minimum is held back only when it is negative. In
        // 0..10, "-3" is stored without a report, while in 1..20, "0" is raised to 1 and reported.
        const SpinModel::Commit commit = spin.FocusLost(c.text);
        EXPECT_EQ(commit.report, c.report);
        EXPECT_EQ(commit.rewrite, c.rewrite);
        EXPECT_EQ(spin.Value(), c.value);
    }
}

TEST(SpinModel, ReadingSnappingAndLimits) {
    const struct {
        const char16_t* text;
        int value;
    } reads[] = {{u"  42x", 42},
                 {u"-7", -7},
                 {u"+3", 3},
                 {u"", 0},
                 {u"abc", 0},
                 {u"--5", 0},
                 {u"\t9", 9},
                 {u"99999999999", INT_MAX},
                 {u"-99999999999", INT_MIN}};
    // The cases expect leading whitespace to be skipped and one sign to be accepted. Reading stops
    // at the first non-digit, and values too large in either direction saturate to INT_MAX or
    // INT_MIN.
    for (const auto& r : reads) EXPECT_EQ(SpinModel::ReadInteger(r.text), r.value);

    const struct {
        long long value;
        int step;
        long long snapped;
    } snaps[] = {{52, 5, 50}, {57, 5, 55}, {7, 5, 5}, {8, 5, 10}, {-7, 5, -5}, {4, 0, 4}};
    // Every case fits rounding to the nearest multiple of the step: 52 becomes 50, 8 becomes 10
    // and -7 becomes -5. A step of 0 leaves the value unchanged.
    for (const auto& s : snaps) EXPECT_EQ(SpinModel::Snap(s.value, s.step), s.snapped);

    // These limits fit the digit count of the wider bound plus one for a minus sign when the
    // minimum is negative. For -5..10 that is 2 + 1 = 3.
    EXPECT_EQ(Spin(0, 100, 1).TextLimit(), 3);
    EXPECT_EQ(Spin(-5, 10, 1).TextLimit(), 3);
    EXPECT_EQ(Spin(-50, -5, 1).TextLimit(), 3);
}

}  // namespace
