// Factory defaults: the values at their offsets and what the defaults leave untouched.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TestSupport.h"
#include "settings/Defaults.h"

namespace thrymax {
namespace {

using test::bytesOf;
using test::int32At;

// One expected 32-bit default: a byte offset from the start of a ProfileRecord and the value
// int32At reads there with a 4-byte memcpy, which works at any alignment.
struct Int32Default {
    std::size_t offset;
    std::int32_t value;
};

// Every 32-bit default of a profile, by offset from the start of the profile record.
const Int32Default kProfileInt32Defaults[] = {
    {1500, 6},          {1504, 3},        {1508, 0},        {1512, 6},        {1516, 10},
    {1520, 0},          {1524, 10},       {1528, 10},       {1532, 10},       {1536, 1},
    {1540, 0x01010101}, {1544, 1},        {1548, 8},        {1552, 12},       {1556, 24},
    {1560, 32},         {1564, 62},       {1568, 9},        {1572, 10},       {1576, 11},
    {1580, 8},          {1584, 12},       {1588, 24},       {1592, 32},       {1596, 62},
    {1600, 9},          {1604, 10},       {1608, 11},       {1616, 1},        {1620, 0x0000FF},
    {1624, 0xFF0000},   {1628, 0x00FF00}, {1632, 0xFF00FF}, {1636, 0x00FFFF}, {1640, 0xFFFF00},
    {1644, 0x00FFFF},   {1648, 0x0080FF}, {1656, 2},        {1660, 2},        {1664, 2},
    {1668, 0},          {1672, 2},        {1676, 10},       {1680, 0x0000FF}, {1684, 0x01010101},
    {1688, 0x01010101}, {1692, 0x0000FF}, {1696, 0x00FF00}, {1700, 0xFF0000}, {1704, 0x00FFFF},
    {1708, 0xFF00FF},   {1712, 0xFFFF00}, {1716, 0xFFFFFF}, {1720, 0x808080}, {1724, 0},
    {1728, 2},          {1732, 0},        {1736, 2},        {1740, 4},        {1744, 255},
    {1748, 2},
};

// Expected function code of each button, by button index; both the full-block test and the
// defaultFunctionCode test check against this one table.
const std::uint8_t kDefaultCodes[kButtonsPerProfile] = {1, 2, 3, 7, 8, 13, 6, 6, 6, 6,
                                                        6, 6, 6, 6, 6, 6,  6, 6, 9, 10};

TEST(FillDefaults, WritesEveryProfileValueAtItsOffset) {
    auto block = test::zeroBlock();
    // Filling with 0xAB before the call makes any default that fillDefaults fails to write read as
    // 0xAB instead of passing by chance as zero.
    std::memset(block.get(), 0xAB, sizeof *block);
    fillDefaults(*block);
    EXPECT_EQ(block->currentProfile, 0);
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfileRecord& p = block->profiles[i];
        SCOPED_TRACE("profile " + std::to_string(i));
        // Builds the expected name by adding the index to u'1': profile 3 gives u'4', so
        // "Default4".
        const std::u16string name = u"Default" + std::u16string(1, char16_t(u'1' + i));
        EXPECT_EQ(std::u16string(p.name), name);
        EXPECT_EQ(p.extraText[0], u'\0');
        for (const Int32Default& d : kProfileInt32Defaults) {
            EXPECT_EQ(int32At(&p, d.offset), d.value) << "offset " << d.offset;
        }
        // The bytes at 1612 and 1652 are single-byte defaults, which is why the offset table jumps
        // from 1608 to 1616 and from 1648 to 1656; the three bytes after each are left alone.
        EXPECT_EQ(bytesOf(&p)[1612], 1);
        EXPECT_EQ(bytesOf(&p)[1652], 0);
        for (int j = 0; j < kButtonsPerProfile; ++j) {
            // Byte 0 of each button record is its index and byte 1 its function code; ASSERT_EQ
            // ends the test at the first non-zero later byte, so one bad record does not flood the
            // output.
            const std::uint8_t* b = bytesOf(&p.buttons[j]);
            EXPECT_EQ(b[0], j);
            EXPECT_EQ(b[1], kDefaultCodes[j]) << "button " << j;
            for (std::size_t k = 2; k < sizeof(ButtonRecord); ++k) {
                ASSERT_EQ(b[k], 0) << "button " << j << " byte " << k;
            }
        }
    }
}

TEST(FillDefaults, ProfileThreeIsDefault4WithFiveStagesAndButtonFiveOnCode13) {
    auto block = test::zeroBlock();
    fillDefaults(*block);
    const ProfileRecord& p = block->profiles[3];
    EXPECT_EQ(std::u16string(p.name), u"Default4");
    // The same five numbers appear at offsets 1548 to 1564 and again at 1580 to 1596 in the offset
    // table; here they are read through named fields.
    const std::int32_t values[] = {8, 12, 24, 32, 62};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(p.dpiEnabled[k] != 0, k < 5) << "stage " << k;
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.dpiValues[k], values[k]);
    EXPECT_EQ(p.currentDpiStage, 1);
    EXPECT_EQ(p.buttons[5].functionCode, 13);
    EXPECT_EQ(defaultFunctionCode(5), 13);
}

TEST(FillDefaults, DefaultCodeTableAndOutOfRangeButtons) {
    for (int j = 0; j < kButtonsPerProfile; ++j)
        EXPECT_EQ(defaultFunctionCode(j), kDefaultCodes[j]);
    // Indices outside 0..19 give 0; -1 and 20, one past the last button, are probed.
    EXPECT_EQ(defaultFunctionCode(-1), 0);
    EXPECT_EQ(defaultFunctionCode(20), 0);
}

TEST(FillDefaults, LeavesHeaderFlagsUnwrittenBytesAndTextAfterTerminatorsAlone) {
    auto block = test::zeroBlock();
    // The 0x5A fill and the distinct header values tell untouched bytes from written ones; a
    // char16_t left alone reads 0x5A5A.
    std::memset(block.get(), 0x5A, sizeof *block);
    block->headerWord = 0x12345678;
    block->currentProfile = 3;
    fillDefaults(*block);

    EXPECT_EQ(block->headerWord, 0x12345678);
    EXPECT_EQ(block->allChanged, 0x5A);
    // Every byte from perfChanged to the end of the block is treated as a flag, so this loop
    // relies on those flags being the last fields of SettingsBlock.
    for (std::size_t k = offsetof(SettingsBlock, perfChanged); k < sizeof(SettingsBlock); ++k) {
        ASSERT_EQ(bytesOf(block.get())[k], 0x5A) << "flag byte " << k;
    }
    for (const ProfileRecord& p : block->profiles) {
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.reserved1613[k], 0x5A);
            EXPECT_EQ(p.reserved1653[k], 0x5A);
        }
        EXPECT_EQ(p.name[8], u'\0');
        EXPECT_EQ(p.name[9], char16_t(0x5A5A));  // after the terminator
        EXPECT_EQ(p.name[249], char16_t(0x5A5A));
        EXPECT_EQ(p.extraText[0], u'\0');
        EXPECT_EQ(p.extraText[1], char16_t(0x5A5A));
        for (const ButtonRecord& b : p.buttons) {
            // Unlike the strings, which keep the old bytes after their terminators, button records
            // are written in full, so a late reserved byte is zero.
            EXPECT_EQ(b.reserved226[521], 0) << "button records are cleared completely";
        }
    }
}

TEST(FillDefaultButtons, TouchesOnlyTheButtonsOfOneProfile) {
    auto block = test::zeroBlock();
    std::memset(block.get(), 0x77, sizeof *block);
    auto before = test::zeroBlock();
    std::memcpy(before.get(), block.get(), sizeof *block);

    fillDefaultButtons(block->profiles[2]);

    // Start of profile 2's button array within the block: the profiles' offset, plus two whole
    // records, plus the buttons' offset inside one record; last adds the size of the whole array.
    const std::size_t first = offsetof(SettingsBlock, profiles) + 2 * sizeof(ProfileRecord) +
                              offsetof(ProfileRecord, buttons);
    const std::size_t last = first + sizeof(ProfileRecord::buttons);
    for (std::size_t k = 0; k < sizeof(SettingsBlock); ++k) {
        if (k >= first && k < last) continue;
        ASSERT_EQ(bytesOf(block.get())[k], bytesOf(before.get())[k]) << "byte " << k;
    }
    for (int j = 0; j < kButtonsPerProfile; ++j) {
        EXPECT_EQ(block->profiles[2].buttons[j].buttonIndex, j);
        EXPECT_EQ(block->profiles[2].buttons[j].functionCode, kDefaultCodes[j]);
        EXPECT_EQ(block->profiles[2].buttons[j].macroEvents[159], 0);
    }
}

}  // namespace
}  // namespace thrymax
