/*
 * Reads single values from skin description files through a process-wide cache of parsed files,
 * keyed by lowered full path and guarded by one mutex. Each call checks the file's attributes and
 * reparses the file when its write time or size differs from the cached entry. It then answers
 * from the cached SkinDescription. A file that has vanished or cannot be read loses its entry, and
 * ForgetSkinDescriptions empties the cache.
 */
#include "skin/SkinDescriptionFiles.h"

#include <windows.h>

#include <map>
#include <mutex>

#include "framework/KernelHandle.h"
#include "settings/Utf16Text.h"

namespace {

constexpr size_t kValueRoom = 4096;  // characters, as the placements have always been read

struct ParsedFile {
    FILETIME written{};
    ULONGLONG size = 0;
    SkinDescription description;
};

std::mutex g_lock;
// This function-local static is built on first use and is only touched with g_lock held.
std::map<std::wstring, ParsedFile>& parsedFiles() {
    static std::map<std::wstring, ParsedFile> files;
    return files;
}

std::u16string decode(std::string_view bytes, bool utf8) {
    if (bytes.empty()) return std::u16string();
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    const int size = static_cast<int>(bytes.size());
    // The first call measures the length in UTF-16 units, and the second fills a string of that
    // length. A failed or zero measure yields an empty string.
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
    std::u16string text(static_cast<size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0)
        ::MultiByteToWideChar(codePage, 0, bytes.data(), size,
                              reinterpret_cast<wchar_t*>(text.data()), n);
    return text;
}

// The name the file is known by: its full path (a bare file name lives in the Windows folder),
// lowered.
std::wstring fileKey(const std::wstring& path) {
    std::wstring full;
    // A path with no slash, backslash or colon is taken as a file in the Windows folder, so a bare
    // name and its full path share one cache entry.
    if (path.find_first_of(L"\\/") == std::wstring::npos && path.find(L':') == std::wstring::npos) {
        wchar_t windows[MAX_PATH] = {};
        ::GetWindowsDirectoryW(windows, MAX_PATH);
        full = std::wstring(windows) + L"\\" + path;
    } else {
        const DWORD n = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
        full.assign(n, L'\0');
        const DWORD written = n ? ::GetFullPathNameW(path.c_str(), n, full.data(), nullptr) : 0;
        // On success the second call returns the length without the terminator, which is below n.
        // Any other result empties the string, and the path is then kept as given.
        full.resize(written < n ? written : 0);
        if (full.empty()) full = path;
    }
    ::CharLowerBuffW(full.data(), static_cast<DWORD>(full.size()));
    return full;
}

// Reads the whole file; false when it cannot be opened or read.
bool readFile(const std::wstring& path, std::string& bytes, FILETIME& written, ULONGLONG& size) {
    KernelHandle file(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(file.get(), &info)) return false;
    if (info.nFileSizeHigh != 0) return false;  // not a description file
    bytes.assign(info.nFileSizeLow, '\0');
    DWORD got = 0;
    if (!bytes.empty() && !::ReadFile(file.get(), bytes.data(), info.nFileSizeLow, &got, nullptr))
        return false;
    bytes.resize(got);
    written = info.ftLastWriteTime;
    size = info.nFileSizeLow;
    return true;
}

}  // namespace

SkinDescription ParseSkinDescription(std::string_view bytes) {
    return SkinDescription::Parse(bytes, decode);
}

std::wstring ReadSkinDescriptionValue(const std::wstring& path, const wchar_t* section,
                                      const wchar_t* key) {
    if (!section || !key) return std::wstring();
    const std::wstring name = fileKey(path);
    WIN32_FILE_ATTRIBUTE_DATA attributes;
    // The attributes are read before the lock is taken, and a directory of that name counts as
    // absent.
    const bool present = ::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &attributes) &&
                         !(attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);

    std::lock_guard<std::mutex> hold(g_lock);
    auto& files = parsedFiles();
    auto it = files.find(name);
    if (!present) {
        if (it != files.end()) files.erase(it);
        return std::wstring();
    }
    const ULONGLONG size = (ULONGLONG{attributes.nFileSizeHigh} << 32) | attributes.nFileSizeLow;
    // A missing entry or any change in write time or size rereads and reparses the whole file.
    if (it == files.end() || ::CompareFileTime(&it->second.written, &attributes.ftLastWriteTime) ||
        it->second.size != size) {
        ParsedFile parsed;
        std::string bytes;
        if (!readFile(name, bytes, parsed.written, parsed.size)) {
            if (it != files.end()) files.erase(it);
            return std::wstring();
        }
        parsed.description = ParseSkinDescription(bytes);
        it = files.insert_or_assign(name, std::move(parsed)).first;
    }
    const std::u16string value =
        it->second.description.Lookup(reinterpret_cast<const char16_t*>(section),
                                      reinterpret_cast<const char16_t*>(key), u"", kValueRoom);
    return thrymax::toWide(value);
}

void ForgetSkinDescriptions() {
    std::lock_guard<std::mutex> hold(g_lock);
    parsedFiles().clear();
}
