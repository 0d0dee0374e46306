// Test runner of the advanced page's window tests: starts OLE and GDI+ as the application does.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "skin/SkinText.h"

int main(int argc, char** argv) {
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
