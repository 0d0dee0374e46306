#pragma once
// The pointer-settings keys in the Windows registry: "Control Panel\Mouse" and
// "Control Panel\Desktop" under a root key (the current user's hive unless a test names another).

#include <windows.h>

#include <string>

#include "settings/PointerRegistry.h"

namespace thrymax {

class WindowsPointerRegistry : public PointerRegistry {
public:
    // `root` and `prefix` place the two keys: root\prefix"Control Panel\Mouse".
    explicit WindowsPointerRegistry(HKEY root = HKEY_CURRENT_USER, std::wstring prefix = L"");
    ~WindowsPointerRegistry() override;
    WindowsPointerRegistry(const WindowsPointerRegistry&) = delete;
    WindowsPointerRegistry& operator=(const WindowsPointerRegistry&) = delete;

    bool openKey(Key key) override;
    std::u16string queryText(const char16_t* valueName) override;
    void closeKey() override;

private:
    HKEY root_;
    std::wstring prefix_;
    HKEY open_ = nullptr;
};

}  // namespace thrymax
