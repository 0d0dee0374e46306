// The slider's value logic: thumb placement, drag, click on the track, wheel, and the reports
// a page receives.

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "skin/SliderModel.h"

namespace {

// Range 0..10 on a track 200 pixels wide with a thumb 20 pixels wide.
SliderModel TenStepSlider(bool rounding) {
    SliderModel slider;
    // The thumb travels track minus thumb, 180 pixels, so each of the ten steps moves it 18
    // pixels.
    slider.SetGeometry(200, 20);
    slider.SetRange(0, 10);
    slider.SetRounding(rounding);
    return slider;
}

TEST(SliderModel, ShownValuesPlaceTheThumbAndClampAsSignedNumbers) {
    const struct {
        int stored;
        int shown;
        int left;
    } cases[] = {
        {0, 0, 0},      {5, 5, 90},      {10, 10, 180},
        {3, 3, 54},     {-1, 0, 0},  // a stored -1 is below the range, not a huge unsigned value
        {100, 10, 180}, {INT_MIN, 0, 0}, {INT_MAX, 10, 180},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        SliderModel slider = TenStepSlider(false);
        // Stored values are clamped as signed ints: -1 and INT_MIN show 0, 100 and INT_MAX show
        // 10, and 3 sits at 3 * 18 = 54.
        slider.SetValue(c.stored);
        EXPECT_EQ(slider.Value(), c.shown);
        EXPECT_EQ(slider.ThumbLeft(), c.left);
    }
}

TEST(SliderModel, ClickOnTheTrackMapsTheWholeTrackWidth) {
    const struct {
        int x;
        bool rounding;
        int value;
    } cases[] = {
        {100, false, 5},  {100, true, 5},  {99, false, 4}, {99, true, 5},   {0, false, 0},
        {200, false, 10}, {250, true, 10}, {-30, true, 0}, {189, false, 9}, {190, true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << " rounding " << c.rounding);
        SliderModel slider = TenStepSlider(c.rounding);
        // A click on the track maps the full 200-pixel width, not the 180-pixel travel. x 99 is
        // 4.95, which truncates to 4 and rounds to 5; x 190 is 9.5, which rounds to 10; x beyond
        // either end is clamped.
        EXPECT_FLOAT_EQ(slider.ExactValueAtTrackX(100), 5.0f);
        slider.TrackPress();
        EXPECT_EQ(slider.TrackRelease(c.x), std::optional<int>(c.value));
        EXPECT_EQ(slider.Value(), c.value);
        EXPECT_EQ(slider.ThumbLeft(), slider.ThumbLeftFor(c.value)) << "the thumb jumps there";
    }
}

TEST(SliderModel, ReleaseOnTheTrackWithoutAPressOnItChangesNothing) {
    SliderModel slider = TenStepSlider(true);
    slider.SetValue(3);
    // TrackRelease reports only after a TrackPress that PointerLeft has not cancelled, and each
    // press allows one report.
    EXPECT_EQ(slider.TrackRelease(100), std::nullopt);
    slider.TrackPress();
    slider.PointerLeft();  // pressed, then left the track: the release elsewhere never came
    EXPECT_EQ(slider.TrackRelease(100), std::nullopt);
    EXPECT_EQ(slider.Value(), 3);
    slider.TrackPress();
    EXPECT_EQ(slider.TrackRelease(100), 5);
    EXPECT_EQ(slider.TrackRelease(150), std::nullopt) << "one press, one jump";
}

TEST(SliderModel, DragReleaseRoundsAndSnapsOrTruncatesAndStays) {
    // Left edge 83 maps to 10 * 83 / 180 = 4.61.
    const struct {
        bool rounding;
        int value;
        int leftAfterRelease;
    } cases[] = {{true, 5, 90}, {false, 4, 83}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rounding);
        SliderModel slider = TenStepSlider(c.rounding);
        slider.SetValue(0);
        // From a press at x 10 over a thumb at 0, the thumb moves by the pointer's distance from
        // the press point, so x 93 puts it at 83.
        slider.ThumbPress(10);
        EXPECT_EQ(slider.ThumbMove(10 + 83), c.value) << "each move reports";
        EXPECT_EQ(slider.ThumbLeft(), 83) << "the thumb follows the pointer while dragging";
        EXPECT_NEAR(slider.ExactValueAtThumbLeft(83), 4.611f, 0.001f);
        EXPECT_EQ(slider.ThumbRelease(), c.value);
        // Rounding snaps the thumb to 90, the place of 5; truncating leaves it where the drag
        // ended.
        EXPECT_EQ(slider.ThumbLeft(), c.leftAfterRelease);
        EXPECT_FALSE(slider.Dragging());
    }
}

TEST(SliderModel, DragKeepsTheThumbInsideTheTrackAndIgnoresMovesWithoutAPress) {
    SliderModel slider = TenStepSlider(true);
    slider.SetValue(5);
    EXPECT_EQ(slider.ThumbMove(50), std::nullopt) << "not dragging";
    slider.ThumbPress(4);
    // From a press at x 4 over a thumb at 90, x 1004 would put the thumb at 1090, which is clamped
    // to 180.
    EXPECT_EQ(slider.ThumbMove(4 + 1000), 10);
    EXPECT_EQ(slider.ThumbLeft(), 180);
    EXPECT_EQ(slider.ThumbMove(4 - 5000), 0);
    EXPECT_EQ(slider.ThumbLeft(), 0);
    // INT_MAX - 4 plus the starting 90 lies beyond int range, yet the result is the clamped
    // maximum.
    EXPECT_EQ(slider.ThumbMove(INT_MAX), 10) << "no overflow on a far-off pointer";
    EXPECT_EQ(slider.ThumbRelease(), 10);
    EXPECT_EQ(slider.ThumbRelease(), std::nullopt) << "a release without a drag reports nothing";
}

TEST(SliderModel, ALostCaptureEndsTheDrag) {
    SliderModel slider = TenStepSlider(true);
    slider.SetValue(0);
    slider.ThumbPress(10);
    EXPECT_EQ(slider.ThumbMove(10 + 83), 5);
    slider.CaptureLost();
    EXPECT_FALSE(slider.Dragging());
    EXPECT_EQ(slider.ThumbLeft(), 90) << "snapped to the value last reported";
    EXPECT_EQ(slider.ThumbMove(10 + 150), std::nullopt) << "moves no longer drag";
    EXPECT_EQ(slider.ThumbRelease(), std::nullopt);
    EXPECT_EQ(slider.Value(), 5);
}

TEST(SliderModel, WheelStepsFromTheCurrentValueWhileThePointerIsOverTheTrack) {
    SliderModel slider = TenStepSlider(true);
    slider.SetValue(10);
    // Wheel takes the delta and whether the pointer is inside the track now. It reports only after
    // PointerOver and moves one wheel step per call, up for a positive delta.
    EXPECT_EQ(slider.Wheel(120, true), std::nullopt) << "not enabled before the pointer came";
    slider.PointerOver();
    EXPECT_EQ(slider.Wheel(120, true), std::nullopt) << "at the maximum nothing is sent";
    EXPECT_EQ(slider.Wheel(-360, true), 9) << "one step per notch whatever the delta";
    slider.TrackPress();
    EXPECT_EQ(slider.TrackRelease(100), 5);
    EXPECT_EQ(slider.Wheel(120, true), 6) << "steps from the clicked value";
    EXPECT_EQ(slider.ThumbLeft(), 108);
    // With step 3 from 6, two downward notches give 3 and then 0, and a third finds the minimum
    // and reports nothing.
    slider.SetWheelStep(3);
    EXPECT_EQ(slider.Wheel(-1, true), 3);
    EXPECT_EQ(slider.Wheel(-1, true), 0);
    EXPECT_EQ(slider.Wheel(-1, true), std::nullopt) << "at the minimum nothing is sent";
}

TEST(SliderModel, WheelStopsOnceThePointerHasLeftTheTrackRectangle) {
    SliderModel slider = TenStepSlider(false);
    slider.SetValue(5);
    slider.PointerOver();
    // The pointer left through the thumb: no leave notice reached the track, but the pointer is
    // no longer over the track rectangle when the notch arrives.
    EXPECT_EQ(slider.Wheel(120, false), std::nullopt);
    EXPECT_FALSE(slider.WheelEnabled());
    EXPECT_EQ(slider.Wheel(120, true), std::nullopt) << "stays off until the pointer returns";
    slider.PointerOver();
    EXPECT_EQ(slider.Wheel(120, true), 6);
    slider.PointerLeft();
    EXPECT_EQ(slider.Wheel(120, true), std::nullopt);
}

TEST(SliderModel, DpiStageRangeEndsAtTheTrackEnds) {
    SliderModel slider;
    slider.SetGeometry(265, 13);
    slider.SetRange(1, 124);
    slider.SetRounding(true);
    const struct {
        int value;
        int left;
    } cases[] = {{1, 0}, {124, 252}, {62, 124}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        slider.SetValue(c.value);
        // Travel is 265 - 13 = 252 over 123 steps. Value 62 maps to 61 * 252 / 123 = 124.97, and
        // the thumb stands at 124; read back, 1 + 124 * 123 / 252 = 61.52 rounds to 62.
        EXPECT_EQ(slider.ThumbLeft(), c.left);
        // Where a value puts the thumb maps back to the same value.
        slider.ThumbPress(0);
        // A press and release with no move reports the value at the thumb's current place.
        EXPECT_EQ(slider.ThumbRelease(), c.value);
    }
}

TEST(SliderModel, DegenerateRangesAndTracksNeverDivideByZero) {
    // With no travel or a one-value range, value reads, track clicks and drags all give the
    // range's single value, and the thumb stays at 0.
    SliderModel slider;
    slider.SetGeometry(10, 20);  // thumb wider than the track
    slider.SetRange(5, 5);
    slider.SetValue(9);
    EXPECT_EQ(slider.Value(), 5);
    EXPECT_EQ(slider.ThumbLeft(), 0);
    slider.TrackPress();
    EXPECT_EQ(slider.TrackRelease(7), 5);
    slider.ThumbPress(0);
    EXPECT_EQ(slider.ThumbMove(3), 5);
    slider.SetRange(8, 2);  // reversed: taken as 8..8
    slider.SetValue(0);
    EXPECT_EQ(slider.Value(), 8);
    slider.SetGeometry(0, 0);
    slider.TrackPress();
    EXPECT_EQ(slider.TrackRelease(0), 8);
}

}  // namespace
