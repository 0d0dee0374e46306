/*
 * Checks CaptionLayoutFor, which turns a layout number and a client rectangle given as left, top,
 * right and bottom into a caption box, a horizontal alignment and a one-line flag.
 */
#include <gtest/gtest.h>

#include "skin/CaptionLayout.h"

namespace {

struct LayoutCase {
    int layout;
    CaptionLayout expected;
};

TEST(CaptionLayout, EveryLayoutFromTheClientRectangle) {
    // Client rectangle 2, 3, 102, 43.
    const LayoutCase cases[] = {
        {4, {2, 3, 100, 40, 1, true}},  {5, {7, 3, 95, 40, 0, true}},
        {6, {12, 4, 90, 39, 0, true}},  {7, {20, 3, 82, 40, 0, false}},
        {8, {32, 3, 70, 40, 0, false}}, {0, {32, 5, 70, 38, 0, false}},
        {9, {32, 5, 70, 38, 0, false}}, {-1, {32, 5, 70, 38, 0, false}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.layout);
        // Layout 4 fills the whole client rectangle, 100 by 40, while the unlisted layouts 0, 9
        // and -1 all give one shared result.
        const CaptionLayout got = CaptionLayoutFor(c.layout, 2, 3, 102, 43);
        EXPECT_EQ(got.x, c.expected.x);
        EXPECT_EQ(got.y, c.expected.y);
        EXPECT_EQ(got.width, c.expected.width);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(got.hAlign, c.expected.hAlign);
        EXPECT_EQ(got.oneLine, c.expected.oneLine);
    }
}

}  // namespace
