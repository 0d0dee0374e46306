#include "framework/LanguageLibrary.h"

#include <vector>

LanguageLibrary::Module LanguageLibrary::module_;

namespace {

// The short (8.3) form of an existing file's path, or empty when there is none.
std::wstring shortName(const std::wstring& path) {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            GetShortPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return std::wstring(buffer.data(), n);
        buffer.resize(n + 1);
    }
}

}  // namespace

void LanguageLibrary::Module::reset(HMODULE module) {
    if (m_module && m_module != module) FreeLibrary(m_module);
    m_module = module;
}

bool LanguageLibrary::load(const wchar_t* programFolder) {
    unload();
    // Only a full folder: a bare "lan.dll" would be looked up along the search path.
    if (!programFolder || !*programFolder) return false;
    std::wstring path = programFolder;
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += L"lan.dll";
    // Resources only: no entry point runs, no imports are resolved.
    const DWORD flags = LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE;
    module_.reset(LoadLibraryExW(path.c_str(), nullptr, flags));
    // A loader that stops at MAX_PATH characters finds a long path's file by its short name.
    if (!module_.get() && path.size() >= MAX_PATH) {
        const std::wstring alias = shortName(path);
        if (!alias.empty() && alias.size() < MAX_PATH)
            module_.reset(LoadLibraryExW(alias.c_str(), nullptr, flags));
    }
    return module_.get() != nullptr;
}

void LanguageLibrary::unload() { module_.reset(); }

HMODULE LanguageLibrary::handle() { return module_.get(); }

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
    if (!module_.get()) return;
    // A capacity of 1 leaves room for the terminator only. (LoadStringW treats 0 specially, which
    // never reaches it here.)
    if (cap == 1) return;
    int n = LoadStringW(module_.get(), id, buf, cap);
    if (n <= 0) {
        buf[0] = L'\0';
        return;
    }
    if (n >= cap) n = cap - 1;
    buf[n] = L'\0';
}
