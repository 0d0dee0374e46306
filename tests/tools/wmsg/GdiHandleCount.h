#pragma once
// Counts the GDI objects another process holds by reading that process's GDI handle table (the
// table its process block points at), for leak checks of a running program from outside: Wine's
// GetGuiResources answers 0. Entries are counted by their full object type (device context,
// bitmap, font, brush, pen, region, ...).
#include <windows.h>

#include <map>
#include <string>

struct GdiHandleCount {
    int total = 0;
    std::map<int, int> byType;  // full object type (the extended type of the entry) -> count

    // Reads the table of process `pid`; false when the process or its table cannot be read.
    bool read(DWORD pid);
    // "total=N dc=N bitmap=N ..." (types without a name as "type0xNN=N").
    std::wstring text() const;
};
