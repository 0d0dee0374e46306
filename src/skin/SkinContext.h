#pragma once
// What a skinned window is handed by the window that makes it: where the skin files are, and the
// window that is told about hover help (the main window). The application fills it once; every
// window keeps a pointer to it and looks nothing of the kind up by itself.
#include <windows.h>

#include <string>

struct SkinContext {
    std::wstring skinsFolder;   // ends in a backslash
    HWND helpWindow = nullptr;  // receives WM_HOVER_HELP from labels and spin controls
};
