#include "standin/BlockRecorder.h"

#include <cstdio>

bool BlockRecorder::open(const std::wstring& folder) {
    folder_.clear();
    if (folder.empty()) return true;
    // A folder that already exists is accepted. Any other failure returns false with folder_ left
    // empty.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
        return false;
    }
    folder_ = folder;
    // Adding a trailing separator lets file names be joined directly to folder_.
    if (folder_.back() != L'\\' && folder_.back() != L'/') folder_ += L'\\';
    return true;
}

bool BlockRecorder::writeFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    // Share mode 0 keeps other processes from opening the file while it is being written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as failure, even when WriteFile itself succeeded.
    return ok && written == bytes.size();
}

bool BlockRecorder::readFile(const std::wstring& path, std::vector<unsigned char>& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok =
        GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= 256LL * 1024 * 1024;
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        // An empty file succeeds without calling ReadFile.
        ok = bytes.empty() ||
             (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) &&
              read == bytes.size());
    }
    CloseHandle(file);
    return ok;
}

bool BlockRecorder::saveBlock(const std::vector<unsigned char>& block) {
    if (!active()) return true;
    wchar_t name[32];
    // The count goes up before the name is built, so the first file is block-0001. A failed write
    // still uses up its number.
    std::swprintf(name, 32, L"block-%04u", ++blockCount_);
    const std::wstring temporary = folder_ + name + L".tmp";
    const std::wstring final = folder_ + name + L".bin";
    if (!writeFile(temporary, block)) return false;
    // MOVEFILE_REPLACE_EXISTING overwrites a .bin left by an earlier recording into the same
    // folder.
    return MoveFileExW(temporary.c_str(), final.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

void BlockRecorder::logMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!active()) return;
    char line[96];
    const int length =
        std::snprintf(line, sizeof line, "%u %llu %lld\n", message,
                      static_cast<unsigned long long>(wParam), static_cast<long long>(lParam));
    const std::wstring path = folder_ + L"messages.log";
    // OPEN_ALWAYS creates the log on the first message. Sharing read and write lets other
    // processes read it during recording.
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}
