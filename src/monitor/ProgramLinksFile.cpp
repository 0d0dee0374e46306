/*
 * Reads and writes the program links file in the configuration folder. load() reads the whole file
 * into memory and hands it to ProgramLinks::read, and sorts the outcome into read, missing or
 * refused; any refusal sets refused_. On a later save() with refused_ set, the file on disk is
 * first copied to a ".bad" name, and the flag clears only when that copy worked or no file exists.
 * replaceFileWith then puts the new text in place.
 */
#include "monitor/ProgramLinksFile.h"

#include <vector>

#include "framework/KernelHandle.h"
#include "monitor/ReplaceFile.h"

namespace monitor {

ProgramLinksFile::ProgramLinksFile(std::wstring configFolder)
    : folder_(std::move(configFolder)), path_(folder_ + L"programs.json") {}

ProgramLinksFile::LoadResult ProgramLinksFile::load(ProgramLinks& links, std::string& reason) {
    // Reset first, so a load that reads the file forgets an earlier refusal.
    refused_ = false;
    KernelHandle file(::CreateFileW(path_.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return LoadResult::Missing;
        }
        reason = "the file cannot be read";
        refused_ = true;
        return LoadResult::Refused;
    }
    LARGE_INTEGER size{};
    // A size that cannot be read gets the same too-large reason.
    if (!::GetFileSizeEx(file.get(), &size) ||
        size.QuadPart > static_cast<LONGLONG>(ProgramLinks::kMaxFileSize)) {
        reason = "the file is larger than " + std::to_string(ProgramLinks::kMaxFileSize) + " bytes";
        refused_ = true;
        return LoadResult::Refused;
    }
    std::string text(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips ReadFile and goes to the parser as empty text.
    if (!text.empty() &&
        (!::ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr) ||
         read != text.size())) {
        reason = "the file cannot be read";
        refused_ = true;
        return LoadResult::Refused;
    }
    const ProgramLinks::ReadResult result = links.read(text);
    if (!result.ok) {
        reason = result.reason;
        refused_ = true;
        return LoadResult::Refused;
    }
    return LoadResult::Read;
}

bool ProgramLinksFile::save(const ProgramLinks& links) {
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    // The user's refused file is kept before anything replaces it; when it cannot be kept,
    // nothing is written.
    if (refused_) {
        // With no file on disk there is nothing to keep. A failed copy ends the save and leaves
        // refused_ set, so the next save tries the copy again.
        if (::GetFileAttributesW(path_.c_str()) != INVALID_FILE_ATTRIBUTES &&
            !::CopyFileW(path_.c_str(), (path_ + L".bad").c_str(), FALSE)) {
            return false;
        }
        refused_ = false;
    }
    const std::string text = links.write();
    return replaceFileWith(path_, text.data(), static_cast<DWORD>(text.size()));
}

}  // namespace monitor
