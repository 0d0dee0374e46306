#include "skin/BitmapEditMessages.h"

// Static initialisation runs before WinMain, so the numbers are set before the first window.
const UINT g_bitmapEditChangeMessage = ::RegisterWindowMessageW(L"BitmapEdit_Change");
const UINT g_bitmapEditKillFocusMessage = ::RegisterWindowMessageW(L"BitmapEdit_KillFocus");
