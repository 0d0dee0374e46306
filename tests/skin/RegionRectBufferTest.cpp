/*
 * Checks RegionRectBuffer, a block of a 32-byte header followed by 16-byte rectangles whose header
 * words hold 32, 1, the count and 0. Bounds start empty at INT32_MAX, INT32_MAX, 0, 0. Room grows
 * 100 slots at a time, and ByteSize is 32 plus 16 per slot, so 1632 for 100. Add returns true on
 * the 2000th rectangle, and Reset clears the count and bounds but keeps the room.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "skin/RegionRectBuffer.h"

namespace {

// Copies the i-th 32-bit word out of the raw bytes without assuming any alignment.
uint32_t headerWord(const RegionRectBuffer& b, int i) {
    uint32_t w;
    std::memcpy(&w, static_cast<const uint8_t*>(b.Data()) + 4 * i, 4);
    return w;
}

TEST(RegionRectBuffer, StartsWithHeaderAndRoomFor100) {
    RegionRectBuffer b;
    EXPECT_EQ(headerWord(b, 0), 32u);  // header size
    EXPECT_EQ(headerWord(b, 1), 1u);   // rectangles
    EXPECT_EQ(b.Count(), 0u);
    EXPECT_EQ(headerWord(b, 3), 0u);
    EXPECT_EQ(b.Room(), 100u);
    EXPECT_EQ(b.ByteSize(), 1632u);
    EXPECT_EQ(b.Bound(0), INT32_MAX);
    EXPECT_EQ(b.Bound(1), INT32_MAX);
    EXPECT_EQ(b.Bound(2), 0);
    EXPECT_EQ(b.Bound(3), 0);
}

TEST(RegionRectBuffer, StoresRectanglesAndWidensBounds) {
    RegionRectBuffer b;
    EXPECT_FALSE(b.Add(5, 2, 9, 3));
    EXPECT_FALSE(b.Add(1, 7, 4, 8));
    EXPECT_EQ(b.Count(), 2u);
    EXPECT_EQ(headerWord(b, 2), 2u);
    EXPECT_EQ(b.RectValue(1, 0), 1);
    EXPECT_EQ(b.RectValue(1, 3), 8);
    // After 5,2,9,3 and 1,7,4,8 the bounds hold the smallest left 1 and top 2 and the largest
    // right 9 and bottom 8.
    EXPECT_EQ(b.Bound(0), 1);
    EXPECT_EQ(b.Bound(1), 2);
    EXPECT_EQ(b.Bound(2), 9);
    EXPECT_EQ(b.Bound(3), 8);
}

TEST(RegionRectBuffer, GrowsBy100AndReportsFullChunkAt2000) {
    RegionRectBuffer b;
    for (int i = 0; i < 100; ++i) ASSERT_FALSE(b.Add(0, i, 1, i + 1));
    EXPECT_EQ(b.Room(), 100u);
    ASSERT_FALSE(b.Add(0, 100, 1, 101));
    EXPECT_EQ(b.Room(), 200u);
    EXPECT_EQ(b.ByteSize(), 32u + 16u * 200u);
    for (int i = 101; i < 1999; ++i) ASSERT_FALSE(b.Add(0, i, 1, i + 1));
    EXPECT_TRUE(b.Add(0, 1999, 1, 2000));
    EXPECT_EQ(b.Count(), 2000u);
    EXPECT_EQ(b.Room(), 2000u);
    // Every rectangle kept its place through the growth.
    for (uint32_t i = 0; i < 2000; ++i) ASSERT_EQ(b.RectValue(i, 1), int32_t(i));
    b.Reset();
    EXPECT_EQ(b.Count(), 0u);
    EXPECT_EQ(b.Room(), 2000u);
    EXPECT_EQ(b.Bound(0), INT32_MAX);
    EXPECT_EQ(b.Bound(3), 0);
    EXPECT_FALSE(b.Add(3, 4, 5, 6));
    EXPECT_EQ(b.Bound(0), 3);
}

}  // namespace
