// Macro files through MacroFileCodec and the C library, for platforms other than Windows.

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "settings/MacroFileCodec.h"
#include "settings/MacroFileIo.h"
#include "settings/StdFileSystemAccess.h"

namespace thrymax {

bool readMacroFile(const std::u16string& path, MacroRecord& record) {
    std::FILE* file = std::fopen(StdFileSystemAccess::nativePath(path).c_str(), "rb");
    if (file == nullptr) return false;
    std::string bytes;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    std::fclose(file);
    MacroRecord decoded{};
    if (decodeMacroFile(bytes, decoded) != MacroFileStatus::ok) return false;
    decoded.sanitize();
    record = decoded;
    return true;
}

bool writeMacroFile(const std::u16string& path, const MacroRecord& record) {
    const std::string native = StdFileSystemAccess::nativePath(path);
    // A file of our own beside the target: created exclusively ("x"), so no file of anyone
    // else's is ever written over or removed.
    static unsigned long calls = 0;
    const unsigned long stamp = static_cast<unsigned long>(std::time(nullptr)) ^ (++calls << 20);
    std::string fresh;
    std::FILE* file = nullptr;
    for (unsigned attempt = 0; attempt < kMacroFileScratchAttempts && file == nullptr; ++attempt) {
        fresh = StdFileSystemAccess::nativePath(macroFileScratchName(path, stamp, attempt));
        errno = 0;
        file = std::fopen(fresh.c_str(), "wbx");
        if (file == nullptr && errno != EEXIST) return false;  // the folder takes no file at all
    }
    if (file == nullptr) return false;
    const std::string text = encodeMacroFile(record);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(fresh.c_str(), native.c_str()) != 0) {
        std::remove(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace thrymax
