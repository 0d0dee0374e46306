#pragma once
// Paths and handles set once by the main window during its creation and used by every window.
#include <windows.h>

// Drive and directory of the executable, ending in a backslash.
extern wchar_t g_programFolder[MAX_PATH];
// g_programFolder + "skins\".
extern wchar_t g_skinsFolder[MAX_PATH];
// The language library (loaded as a data file), or nullptr when it is missing.
extern HMODULE g_languageLibrary;
// The main window, for controls that post to it directly.
extern HWND g_mainWindow;

// Computes g_programFolder and g_skinsFolder from the executable's path.
void ComputeProgramFolders();
