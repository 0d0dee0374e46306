#pragma once
// Shows one page of a window in place of another that covers the same area: what a tab click
// does. The new page and its controls are painted once, and the window under the pages is not
// repainted where the new page covers it.
#include <windows.h>

// Shows `to` (hidden, the same rectangle as `from`) in place of `from` (visible; may be null) and
// paints it before returning. Nothing happens when `to` is `from` or is null.
void SwitchPage(HWND from, HWND to);
