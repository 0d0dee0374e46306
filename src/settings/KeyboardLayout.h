#pragma once
// The layout-aware key conversions of the active keyboard layout. The Windows implementation
// (WindowsKeyboardLayout) asks MapVirtualKeyW; UsKeyboardLayout is a fixed US layout.

namespace thrymax {

class KeyboardLayout {
public:
    virtual ~KeyboardLayout() = default;

    // Set-1 scan code of a virtual key under this layout (MAPVK_VK_TO_VSC); 0 when none.
    virtual int scanCodeFromVirtualKey(int virtualKey) const = 0;

    // Virtual key at a set-1 scan code under this layout, left and right keys told apart
    // (MAPVK_VSC_TO_VK_EX); 0 when the layout maps the scan code to no key.
    virtual int virtualKeyFromScanCode(int scanCode) const = 0;
};

}  // namespace thrymax
