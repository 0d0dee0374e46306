// Macro files through MacroFileCodec and the C library, for platforms other than Windows.

#include <cstdio>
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
    const std::string fresh = StdFileSystemAccess::nativePath(path + kMacroFileNewSuffix);
    std::FILE* file = std::fopen(fresh.c_str(), "wb");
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
