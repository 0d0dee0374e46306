#pragma once
// The menu frame: every popup menu window of the user-interface thread is drawn with a
// three-pixel frame (red outer line, two dark grey lines) instead of the system's frame.
#include <windows.h>

// Installs the hook that takes over this thread's menu windows as they are created (once; later
// calls do nothing). A menu window hidden but kept alive is taken over again when next sized.
void InstallMenuHook();
// Restores every menu window the hook had taken over, removes the hook and frees the pictures
// kept of owner-drawn menu items and the icon the menu windows give when asked for one.
void RemoveMenuHook();
// Number of menu windows currently taken over (for tests).
int MenuHookWindowCount();
// True while `window` is taken over (for tests).
bool MenuHookHolds(HWND window);
// True while a menu window given back when hidden is alive and watched for its next sizing (for
// tests).
bool MenuHookWatchesSizing();
