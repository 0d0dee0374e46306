#pragma once
// The bitmap edit's two registered window messages. Both names are registered when the program
// starts, before any window exists: a message table holds the address of these numbers, and a
// number still 0 when a message arrives would make the table drop it.
#include <windows.h>

// Registered as "BitmapEdit_Change"; registered, never posted.
extern const UINT g_bitmapEditChangeMessage;
// Registered as "BitmapEdit_KillFocus"; the edit posts it to its parent after every text change.
extern const UINT g_bitmapEditKillFocusMessage;
