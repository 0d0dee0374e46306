#pragma once
// The keyboard hook: a low-level keyboard hook for the whole desktop that keeps every key press
// and release from reaching any application and posts it to one target window instead.
//
// One hook per process, owned by the window it serves. While one owner holds it, an install for
// another window is refused, so an earlier owner never loses its hook without a way to remove it;
// only the owner removes it. When the owner window no longer exists, the hook removes itself at
// the next key and passes that key on.
#include <windows.h>

#include "skin/SkinMessages.h"  // WM_HOOK_KEY: wParam the virtual-key code, lParam 0x80 on release

// Installs the hook with `target` as owner. True when the hook is installed for `target` (also
// when it already was); false when another live window owns it or the platform refused.
bool InstallKeyHook(HWND target);
// Removes the hook when `owner` owns it, and forgets handle and owner. Always returns 1.
int RemoveKeyHook(HWND owner);
// The window that owns the hook, or nullptr when none is installed.
HWND KeyHookOwner();
