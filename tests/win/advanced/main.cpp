// Test runner of the advanced page's window tests: starts OLE and GDI+ as the application does.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "skin/SkinText.h"

int main(int argc, char** argv) {
    // Under Wine the standard output's handle was seen closed in the middle of a run (a status file
    // of the xdotool helper was then opened under the same handle number and closed with it), and
    // GoogleTest's results were lost with it. The standard handles are protected from being closed.
    for (DWORD which : {STD_OUTPUT_HANDLE, STD_ERROR_HANDLE})
        ::SetHandleInformation(::GetStdHandle(which), HANDLE_FLAG_PROTECT_FROM_CLOSE,
                               HANDLE_FLAG_PROTECT_FROM_CLOSE);
    ::testing::InitGoogleTest(&argc, argv);
    ::OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const int result = RUN_ALL_TESTS();
    ReleaseSkinFonts();
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return result;
}
