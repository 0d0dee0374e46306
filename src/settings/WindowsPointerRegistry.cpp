/*
 * Opens one pointer-settings key at a time under the given root and prefix and reads text values
 * from it. openKey replaces any key already open, queryText reads from the open key, and closeKey,
 * which the destructor also runs, releases it.
 */
#include "settings/WindowsPointerRegistry.h"

#include <utility>

namespace thrymax {

WindowsPointerRegistry::WindowsPointerRegistry(HKEY root, std::wstring prefix)
    : root_(root), prefix_(std::move(prefix)) {}

WindowsPointerRegistry::~WindowsPointerRegistry() { closeKey(); }

bool WindowsPointerRegistry::openKey(Key key) {
    closeKey();
    const std::wstring path =
        prefix_ + (key == Key::Mouse ? L"Control Panel\\Mouse" : L"Control Panel\\Desktop");
    HKEY handle = nullptr;
    // An existing key is opened and a missing one is created; when both fail no key stays open,
    // because closeKey ran first.
    if (RegOpenKeyExW(root_, path.c_str(), 0, KEY_ALL_ACCESS, &handle) != ERROR_SUCCESS) {
        handle = nullptr;
        if (RegCreateKeyExW(root_, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
            return false;
        }
    }
    open_ = handle;
    return true;
}

std::u16string WindowsPointerRegistry::queryText(const char16_t* valueName) {
    if (open_ == nullptr) return {};
    // A buffer of 260 bytes, cleared before the query: a missing value reads as empty text.
    wchar_t buffer[130] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer;
    const LONG result = RegQueryValueExW(open_, reinterpret_cast<const wchar_t*>(valueName),
                                         nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    // A value over 260 bytes makes the query fail, and a value that is not a string type is
    // ignored; both read as empty text.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    std::size_t length = 0;
    const std::size_t limit = size / sizeof(wchar_t);
    while (length < limit && length < 130 && buffer[length] != L'\0') ++length;
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), length);
}

void WindowsPointerRegistry::closeKey() {
    if (open_ != nullptr) {
        RegCloseKey(open_);
        open_ = nullptr;
    }
}

}  // namespace thrymax
