#pragma once
// The tool's own files in the data folder "Config" beside the executable: "Config.data" (one raw
// SettingsBlock) and "macro.data" (the macro library's records back to back). Every open allows
// sharing; nothing stays open between calls; failures fall back silently as described below.
//
// Each operation exists twice: with explicit platform services (for tests) and with the
// system's own (SystemPlatform.h), which is what the windows call.

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/MacroLibrary.h"
#include "settings/FileSystemAccess.h"
#include "settings/PointerRegistry.h"
#include "settings/SettingsBlock.h"

namespace thrymax {

// Drive and directory of an executable's full path, with the trailing separator kept
// ("C:\Tools\Thrymax.exe" gives "C:\Tools\"); empty when the path names no folder.
std::u16string folderOfPath(std::u16string_view executablePath);

// The program folder: the executable's folder ending in a backslash, computed afresh.
std::u16string programFolder(FileSystemAccess& files);
std::u16string programFolder();

// The data folder of a program folder (which ends in a backslash): its subfolder "Config", ending
// in a backslash. The one place the tool, the monitor and their tests learn where the data lies.
std::u16string dataFolderIn(std::u16string_view programFolder);

// The data folder of the running executable, without the final backslash, and the two files in it.
std::u16string dataFolder(FileSystemAccess& files);
std::u16string settingsFilePath(FileSystemAccess& files);
std::u16string macroDataFilePath(FileSystemAccess& files);

// Creates the data folder unless a directory of that name exists. A failure is not reported
// (a file named "Config" makes the following opens fail).
void ensureDataFolder(FileSystemAccess& files);
void ensureDataFolder();

// Fills `target` from "Config.data": up to 83,684 bytes from its start (a shorter file fills only
// its length and the rest keeps what it held; bytes after the block are ignored). When the file
// cannot be opened, writes the factory defaults into `target` and saves them. Then, when
// `currentProfile` lies in 0..4, reads the Windows pointer settings into the active profile.
// Always returns true.
bool loadSettingsFile(SettingsBlock& target, FileSystemAccess& files, PointerRegistry& registry);
bool loadSettingsFile(SettingsBlock& target);

// Writes the 83,684 bytes to "Config.data" (created or truncated). True when every byte was
// written; false when the file could not be opened (a read-only folder or file, a folder of that
// name, a file another program keeps locked) or the write or close failed. The block in memory is
// never changed; telling the user is the caller's part.
bool saveSettingsFile(const SettingsBlock& block, FileSystemAccess& files);
bool saveSettingsFile(const SettingsBlock& block);

// Appends the records of "macro.data" to `library`; a missing or empty file adds nothing.
// A final fragment shorter than 216 bytes is kept as a record whose missing bytes are zero.
// Every record is made safe to use (MacroRecord::sanitize). False when the file is there but
// could not be read to its end (another program keeps it locked, a folder of that name, a read
// error): the library then lacks macros the file holds, and saving it would lose them.
bool loadMacroFile(MacroLibrary& library, FileSystemAccess& files);
bool loadMacroFile(MacroLibrary& library);

// Replaces "macro.data" with the library's records in order; an empty library leaves an empty
// file. True when every record was written; false as for saveSettingsFile.
bool saveMacroFile(const MacroLibrary& library, FileSystemAccess& files);
bool saveMacroFile(const MacroLibrary& library);

// The readers above on bytes already in memory (used by the loaders, the inspector and the
// fuzz targets). readSettingsImage copies min(size, 83,684) bytes into the start of `target` and
// returns that count; readMacroData appends the records as loadMacroFile does and returns how
// many it appended.
std::size_t readSettingsImage(const void* data, std::size_t size, SettingsBlock& target);
int readMacroData(const void* data, std::size_t size, MacroLibrary& library);

}  // namespace thrymax
