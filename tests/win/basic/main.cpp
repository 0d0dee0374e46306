// Test runner of the basic page's control tests: starts GDI+ (as the application does) and
// points the private font's folder at a folder that holds the private font "Font\Arial.ttf".
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "skin/SkinText.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const std::wstring fontHome = ExeFolder() + L"skin-data\\";
    SetSkinFontFolder(fontHome);
    int result = RUN_ALL_TESTS();
    ReleaseSkinFonts();
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return result;
}
