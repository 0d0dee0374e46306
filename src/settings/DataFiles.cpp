/*
 * Locates the data folder beside the executable and moves the settings block and the macro library
 * between memory and its two files as raw bytes. Paths are rebuilt from the executable's path on
 * each call, and each load or save first makes sure the folder exists. Loading settings falls back
 * to saved factory defaults when the file cannot be opened, then overlays the system pointer
 * settings on the active profile.
 */
#include "settings/DataFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "settings/Defaults.h"
#include "settings/PointerSettings.h"
#include "settings/SystemPlatform.h"

namespace thrymax {

std::u16string folderOfPath(std::u16string_view executablePath) {
    // Either separator counts, so "C:\Tools\Thrymax.exe" gives "C:\Tools\" with the backslash
    // kept.
    const std::size_t separator = executablePath.find_last_of(u"\\/");
    if (separator != std::u16string_view::npos) {
        return std::u16string(executablePath.substr(0, separator + 1));
    }
    // With no separator, a drive-relative path such as "C:Thrymax.exe" gives "C:"; anything else
    // gives the empty folder, which makes the data folder the relative "Config".
    if (executablePath.size() >= 2 && executablePath[1] == u':') {
        return std::u16string(executablePath.substr(0, 2));
    }
    return {};
}

std::u16string programFolder(FileSystemAccess& files) {
    return folderOfPath(files.executablePath());
}

std::u16string programFolder() { return programFolder(systemFileSystem()); }

std::u16string dataFolderIn(std::u16string_view programFolder) {
    return std::u16string(programFolder) + u"Config\\";
}

std::u16string dataFolder(FileSystemAccess& files) {
    std::u16string folder = dataFolderIn(programFolder(files));
    // dataFolderIn ends in a backslash; dropping it here and adding it back in the file paths
    // gives "C:\Tools\Config" and "C:\Tools\Config\Config.data".
    folder.pop_back();
    return folder;
}

std::u16string settingsFilePath(FileSystemAccess& files) {
    return dataFolder(files) + u"\\Config.data";
}

std::u16string macroDataFilePath(FileSystemAccess& files) {
    return dataFolder(files) + u"\\macro.data";
}

void ensureDataFolder(FileSystemAccess& files) {
    const std::u16string folder = dataFolder(files);
    if (!files.isDirectory(folder)) files.createDirectory(folder);
}

void ensureDataFolder() { ensureDataFolder(systemFileSystem()); }

std::size_t readSettingsImage(const void* data, std::size_t size, SettingsBlock& target) {
    const std::size_t count = std::min(size, kSettingsBlockSize);
    // With size 0 the source is never read and `target` stays as it was.
    if (count > 0) std::memcpy(&target, data, count);
    return count;
}

namespace {

// Closes a file written with `written` bytes out of `expected`; true when all of them reached it.
bool finishWrite(std::FILE* file, std::size_t written, std::size_t expected) {
    // Flush and close both run even after a short write; a failing close can report buffered data
    // that never reached the file.
    const bool flushed = std::fflush(file) == 0;
    const bool closed = std::fclose(file) == 0;
    return written == expected && flushed && closed;
}

}  // namespace

bool saveSettingsFile(const SettingsBlock& block, FileSystemAccess& files) {
    ensureDataFolder(files);
    std::FILE* file = files.openShared(settingsFilePath(files), "wb");
    if (file == nullptr) return false;
    const std::size_t written = std::fwrite(&block, 1, sizeof block, file);
    return finishWrite(file, written, sizeof block);
}

bool saveSettingsFile(const SettingsBlock& block) {
    return saveSettingsFile(block, systemFileSystem());
}

bool loadSettingsFile(SettingsBlock& target, FileSystemAccess& files, PointerRegistry& registry) {
    ensureDataFolder(files);
    std::FILE* file = files.openShared(settingsFilePath(files), "rb");
    if (file == nullptr) {
        fillDefaults(target);
        // The save result is ignored: the defaults stay in memory and the load still returns true.
        saveSettingsFile(target, files);
    } else {
        // Read straight into the target so that a short file leaves the rest as it was.
        auto* bytes = reinterpret_cast<unsigned char*>(&target);
        std::size_t done = 0;
        // fread may return fewer bytes than asked, so it repeats until the block is full or a read
        // yields nothing at end of file or on error.
        while (done < sizeof target) {
            const std::size_t n = std::fread(bytes + done, 1, sizeof target - done, file);
            if (n == 0) break;
            done += n;
        }
        std::fclose(file);
    }
    // Runs after either branch, so the system's pointer settings replace the stored ones of the
    // active profile; a currentProfile outside 0..4 skips it.
    if (ProfileRecord* profile = activeProfile(target)) {
        readWindowsPointerSettings(*profile, registry);
    }
    return true;
}

bool loadSettingsFile(SettingsBlock& target) {
    return loadSettingsFile(target, systemFileSystem(), systemPointerRegistry());
}

int readMacroData(const void* data, std::size_t size, MacroLibrary& library) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    int appended = 0;
    for (std::size_t offset = 0; offset < size; offset += kMacroRecordSize) {
        MacroRecord record{};
        // record was zeroed, so a final fragment shorter than kMacroRecordSize leaves its
        // remaining bytes zero before sanitize.
        std::memcpy(&record, bytes + offset, std::min(kMacroRecordSize, size - offset));
        record.sanitize();
        library.append(record);
        ++appended;
    }
    return appended;
}

bool loadMacroFile(MacroLibrary& library, FileSystemAccess& files) {
    ensureDataFolder(files);
    const std::u16string path = macroDataFilePath(files);
    std::FILE* file = files.openShared(path, "rb");
    // A file that cannot be opened counts as success only when it does not exist.
    if (file == nullptr) return !files.exists(path);
    for (;;) {
        MacroRecord record{};
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        std::size_t done = 0;
        while (done < sizeof record) {
            const std::size_t n = std::fread(bytes + done, 1, sizeof record - done, file);
            if (n == 0) break;
            done += n;
        }
        // Nothing read means the end was reached; a partial record is appended and then ends the
        // loop.
        if (done == 0) break;
        record.sanitize();
        library.append(record);
        if (done < sizeof record) break;
    }
    // ferror separates a read error, which also stops the loop, from reaching the end of the file.
    const bool readToEnd = std::ferror(file) == 0;
    std::fclose(file);
    return readToEnd;
}

bool loadMacroFile(MacroLibrary& library) { return loadMacroFile(library, systemFileSystem()); }

bool saveMacroFile(const MacroLibrary& library, FileSystemAccess& files) {
    ensureDataFolder(files);
    std::FILE* file = files.openShared(macroDataFilePath(files), "wb");
    if (file == nullptr) return false;
    std::size_t written = 0;
    for (int i = 0; i < library.count(); ++i) {
        written += std::fwrite(library.macroAt(i), 1, kMacroRecordSize, file);
    }
    // The byte total is compared with count times kMacroRecordSize; an empty library expects 0 and
    // leaves an empty file.
    return finishWrite(file, written, kMacroRecordSize * static_cast<std::size_t>(library.count()));
}

bool saveMacroFile(const MacroLibrary& library) {
    return saveMacroFile(library, systemFileSystem());
}

}  // namespace thrymax
