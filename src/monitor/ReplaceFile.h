#pragma once
// Writes a whole file of the monitor's own ("Config.data", "programs.json") so that a reader
// never finds it half written: the bytes go to "<path>.new" beside it, are flushed, and the new
// file then replaces the old one in one move.
#include <windows.h>

#include <string>

namespace monitor {

// False when any step failed; the old file is then untouched and "<path>.new" is gone.
bool replaceFileWith(const std::wstring& path, const void* data, DWORD size);

}  // namespace monitor
