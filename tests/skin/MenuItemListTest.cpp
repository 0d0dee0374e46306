#include <gtest/gtest.h>

#include "skin/CMenuItemList.h"

namespace {

TEST(MenuItemList, LooksUpCommandItemsByIdentifierAndPopupItemsBySubMenu) {
    CMenuItemList items;
    items.Append(u"Left click", 0, 1001, 0, 7, 9);
    // A sub-menu handle above 32 bits: the platform reports the item under its low 32 bits.
    const std::uintptr_t subMenu = (std::uintptr_t{1} << 32) | 0x12345u;
    items.Append(u"Keyboard", 1, 1002, subMenu, 3, 4);
    items.Append(u"", 2, 2048, 0, -1, 0);

    EXPECT_EQ(items.Count(), 3);
    EXPECT_EQ(items.Text(1001), u"Left click");
    EXPECT_EQ(items.Value1(1001), 7);
    EXPECT_EQ(items.Value2(1001), 9);
    // The pop-up item answers to its sub-menu, not to the identifier given at append time.
    EXPECT_EQ(items.Text(0x12345u), u"Keyboard");
    EXPECT_EQ(items.Find(0x12345u)->position, 1);
    EXPECT_EQ(items.Find(1002), nullptr);
    // Absent items.
    EXPECT_EQ(items.Text(4242), u"");
    EXPECT_EQ(items.Value1(4242), -1);
    EXPECT_EQ(items.Value2(4242), 0);
}

TEST(MenuItemList, FirstOfTwoEqualIdentifiersWinsAndLongListsFreeWithoutRecursion) {
    CMenuItemList items;
    items.Append(u"first", 0, 5, 0, 1, 1);
    items.Append(u"second", 1, 5, 0, 2, 2);
    EXPECT_EQ(items.Text(5), u"first");
    CMenuItemList* many = new CMenuItemList;
    for (int i = 0; i < 200000; ++i) many->Append(u"x", i, static_cast<unsigned>(i + 10), 0, 0, 0);
    EXPECT_EQ(many->Count(), 200000);
    delete many;  // must not overflow the stack
}

}  // namespace
