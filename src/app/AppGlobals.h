#pragma once
// The program and skins folders, computed once at start-up.
#include <windows.h>

// Drive and directory of the executable, ending in a backslash.
extern wchar_t g_programFolder[MAX_PATH];
// g_programFolder + "skins\".
extern wchar_t g_skinsFolder[MAX_PATH];

// Computes g_programFolder and g_skinsFolder from the executable's path.
void ComputeProgramFolders();
