// Test runner of the control and dialog tests: starts GDI+ and the menu frame (as the application
// does) and points the private font's folder at a folder holding "Font\Arial.ttf".
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "../skin/SkinTestSupport.h"
#include "skin/MenuHook.h"
#include "skin/SkinText.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::OleInitialize(nullptr);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    InstallMenuHook();
    const std::wstring fontHome = ExeFolder() + L"skin-data\\";
    SetSkinFontFolder(fontHome);
    int result = RUN_ALL_TESTS();
    std::fflush(stdout);
    RemoveMenuHook();
    ReleaseSkinFonts();
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return result;
}
