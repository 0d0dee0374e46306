#pragma once
// The active keyboard layout of the calling thread, through MapVirtualKeyW.

#include "settings/KeyboardLayout.h"

namespace thrymax {

class WindowsKeyboardLayout : public KeyboardLayout {
public:
    int scanCodeFromVirtualKey(int virtualKey) const override;
    int virtualKeyFromScanCode(int scanCode) const override;
};

}  // namespace thrymax
