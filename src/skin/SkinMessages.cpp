/*
 * Registers the bitmap edit's two named messages during static initialisation.
 */
#include "skin/SkinMessages.h"

#include <windows.h>

const unsigned WM_BITMAPEDIT_CHANGE = ::RegisterWindowMessageW(L"BitmapEdit_Change");
const unsigned WM_BITMAPEDIT_KILLFOCUS = ::RegisterWindowMessageW(L"BitmapEdit_KillFocus");
