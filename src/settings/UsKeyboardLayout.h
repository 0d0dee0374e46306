#pragma once
// A fixed US keyboard layout: every typing key sits where the key-code table's scan-code column
// puts it. The layout of the native build, of the inspector and of tests.

#include "settings/KeyboardLayout.h"

namespace thrymax {

class UsKeyboardLayout : public KeyboardLayout {
public:
    int scanCodeFromVirtualKey(int virtualKey) const override;
    int virtualKeyFromScanCode(int scanCode) const override;
};

}  // namespace thrymax
