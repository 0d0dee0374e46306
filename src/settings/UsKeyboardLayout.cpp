/*
 * Converts between virtual keys and scan codes by looking each one up in the fixed key-code table,
 * returning 0 for any code without a row.
 */
#include "settings/UsKeyboardLayout.h"

#include "settings/KeyCodeTable.h"

namespace thrymax {

int UsKeyboardLayout::scanCodeFromVirtualKey(int virtualKey) const {
    const KeyCodeRow* row = KeyCodeTable::findByVirtualKey(virtualKey);
    return row != nullptr ? row->scanCode : 0;
}

int UsKeyboardLayout::virtualKeyFromScanCode(int scanCode) const {
    const KeyCodeRow* row = KeyCodeTable::findByScanCode(scanCode);
    return row != nullptr ? row->virtualKey : 0;
}

}  // namespace thrymax
