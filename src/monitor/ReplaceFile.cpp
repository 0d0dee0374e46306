/*
 * Writes a file through a sibling ".new" file. That file is created exclusively, written in full
 * and flushed, then moved over the target with replace and write-through. Every failing step
 * removes the ".new" file.
 */
#include "monitor/ReplaceFile.h"

#include "framework/KernelHandle.h"

namespace monitor {

bool replaceFileWith(const std::wstring& path, const void* data, DWORD size) {
    const std::wstring fresh = path + L".new";
    {
        KernelHandle file(::CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        // A stale ".new" makes CREATE_NEW fail with ERROR_FILE_EXISTS; it is deleted and creation
        // is tried once more.
        if (!file && ::GetLastError() == ERROR_FILE_EXISTS) {
            // Left behind by a write that did not finish.
            ::DeleteFileW(fresh.c_str());
            file.reset(::CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        }
        if (!file) return false;
        DWORD written = 0;
        if (!::WriteFile(file.get(), data, size, &written, nullptr) || written != size ||
            !::FlushFileBuffers(file.get())) {
            // The handle closes before the delete, since the file was opened with no sharing.
            file.reset();
            ::DeleteFileW(fresh.c_str());
            return false;
        }
    }
    if (!::MoveFileExW(fresh.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ::DeleteFileW(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace monitor
