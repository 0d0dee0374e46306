/*
 * Maps between virtual keys and scan codes with MapVirtualKeyW; an input of zero or less gives 0
 * without asking the system.
 */
#include "settings/WindowsKeyboardLayout.h"

#include <windows.h>

namespace thrymax {

int WindowsKeyboardLayout::scanCodeFromVirtualKey(int virtualKey) const {
    if (virtualKey <= 0) return 0;
    return static_cast<int>(MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
}

int WindowsKeyboardLayout::virtualKeyFromScanCode(int scanCode) const {
    if (scanCode <= 0) return 0;
    return static_cast<int>(MapVirtualKeyW(static_cast<UINT>(scanCode), MAPVK_VSC_TO_VK_EX));
}

}  // namespace thrymax
