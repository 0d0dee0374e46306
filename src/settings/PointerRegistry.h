#pragma once
// Read access to the two registry keys that hold the Windows pointer settings of the current
// user. The Windows implementation is WindowsPointerRegistry; tests supply their own values.

#include <string>

namespace thrymax {

class PointerRegistry {
public:
    enum class Key { Mouse, Desktop };  // "Control Panel\Mouse", "Control Panel\Desktop"

    virtual ~PointerRegistry() = default;

    // Opens the key with all access, creating it (empty) when it is missing. False when it can
    // be neither opened nor created. At most one key is open at a time.
    virtual bool openKey(Key key) = 0;

    // The text of a value of the open key. Every query starts from an empty buffer, so a missing
    // value, a value that is not text or a failed query gives the empty text.
    virtual std::u16string queryText(const char16_t* valueName) = 0;

    // Closes the open key.
    virtual void closeKey() = 0;
};

}  // namespace thrymax
