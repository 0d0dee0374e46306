#include "framework/LanguageLibrary.h"

HMODULE LanguageLibrary::module_ = nullptr;

bool LanguageLibrary::load(const wchar_t* programFolder) {
    unload();
    // Only a full folder: a bare "lan.dll" would be looked up along the search path.
    if (!programFolder || !*programFolder) return false;
    std::wstring path = programFolder;
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += L"lan.dll";
    // Resources only: no entry point runs, no imports are resolved.
    module_ = LoadLibraryExW(path.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    return module_ != nullptr;
}

void LanguageLibrary::unload() {
    if (module_) {
        FreeLibrary(module_);
        module_ = nullptr;
    }
}

HMODULE LanguageLibrary::handle() { return module_; }

std::wstring LanguageLibrary::text(UINT id) {
    wchar_t buf[kTextCapacity];
    loadInto(id, buf, kTextCapacity);
    return buf;
}

void LanguageLibrary::loadInto(UINT id, wchar_t* buf, int cap) {
    if (!buf || cap <= 0) return;
    buf[0] = L'\0';
    // Without a library there is nothing to read: a null module would make the loader read the
    // executable's own string table instead.
    if (!module_) return;
    // A capacity of 1 leaves room for the terminator only. (LoadStringW treats 0 specially, which
    // never reaches it here.)
    if (cap == 1) return;
    int n = LoadStringW(module_, id, buf, cap);
    if (n <= 0) {
        buf[0] = L'\0';
        return;
    }
    if (n >= cap) n = cap - 1;
    buf[n] = L'\0';
}
