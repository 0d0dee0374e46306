#pragma once
// The menu frame: every popup menu window of the user-interface thread is drawn with a
// three-pixel frame (red outer line, two dark grey lines) instead of the system's frame.

// Installs the call-window-procedure hook for this thread (once; later calls do nothing).
void InstallMenuHook();
// Restores every menu window the hook had taken over and removes the hook.
void RemoveMenuHook();
// Number of menu windows currently taken over (for tests).
int MenuHookWindowCount();
