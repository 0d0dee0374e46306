/*
 * Checks that KernelHandle closes the event it owns when it goes out of scope or is reset, passes
 * ownership on a move and leaves the source empty, gives the handle up unclosed on release, and
 * treats INVALID_HANDLE_VALUE as holding nothing.
 */
#include <gtest/gtest.h>

#include "framework/KernelHandle.h"

namespace {

// GetHandleInformation fails on a handle that is no longer open, so a zero result is read as
// closed.
bool isOpen(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != 0;
}

HANDLE newEvent() { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); }

TEST(KernelHandleTest, TheOwnerClosesMovesAndGivesUpItsHandle) {
    HANDLE first = newEvent();
    {
        KernelHandle owner(first);
        EXPECT_TRUE(owner);
        EXPECT_TRUE(isOpen(first));
    }
    EXPECT_FALSE(isOpen(first)) << "closed when the owner goes";

    HANDLE second = newEvent(), third = newEvent();
    KernelHandle owner(second);
    owner.reset(third);
    EXPECT_FALSE(isOpen(second)) << "reset closes the handle held before";
    KernelHandle moved(std::move(owner));
    EXPECT_FALSE(owner);
    EXPECT_EQ(moved.get(), third);
    HANDLE given = moved.release();
    EXPECT_FALSE(moved);
    EXPECT_TRUE(isOpen(given)) << "release gives the handle up unclosed";
    ::CloseHandle(given);

    KernelHandle invalid(INVALID_HANDLE_VALUE);  // what a failed CreateFileW returns
    EXPECT_FALSE(invalid);
}

}  // namespace
