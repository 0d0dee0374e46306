/*
 * Keeps a fixed table of at most 48 stamps and counts in one lazily built static, filled by
 * StartupStamp and StartupCount and written once by WriteStartupStamps. The environment variable
 * is read on the first use of the table, and recording and writing do nothing unless it held a
 * path that fit.
 */
#include "framework/StartupStamps.h"

#include <cstdio>
#include <cstring>

#include <psapi.h>

namespace {

constexpr int kMaxStamps = 48;

struct Entry {
    const char* name;
    long long value;
    bool count;
    long long workingSet;
    long long peakWorkingSet;
};

struct Stamps {
    bool checked = false;
    bool on = false;
    wchar_t path[MAX_PATH] = L"";
    Entry entries[kMaxStamps];
    int size = 0;
};

Stamps& stamps() {
    static Stamps s;
    if (!s.checked) {
        s.checked = true;
        const DWORD length = ::GetEnvironmentVariableW(L"THRYMAX_STARTUP_STAMPS", s.path, MAX_PATH);
        // GetEnvironmentVariableW returns 0 when the variable is unset, and the needed size (at
        // least MAX_PATH) when the value does not fit, so only a path copied whole turns stamps
        // on.
        s.on = length > 0 && length < MAX_PATH;
    }
    return s;
}

void add(const char* name, long long value, bool count, long long workingSet = 0,
         long long peakWorkingSet = 0) {
    Stamps& s = stamps();
    if (!s.on || !name || s.size == kMaxStamps) return;
    // A stamp and a count may share a name; only a second entry of the same kind and name is
    // dropped, and once all 48 slots are used every new entry is dropped.
    for (int i = 0; i < s.size; ++i)
        if (s.entries[i].count == count && std::strcmp(s.entries[i].name, name) == 0) return;
    s.entries[s.size++] = Entry{name, value, count, workingSet, peakWorkingSet};
}

BOOL CALLBACK countChild(HWND, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    return TRUE;
}

BOOL CALLBACK countTopLevel(HWND window, LPARAM count) {
    ++*reinterpret_cast<long*>(count);
    ::EnumChildWindows(window, countChild, count);
    return TRUE;
}

}  // namespace

bool StartupStampsOn() { return stamps().on; }

void StartupStamp(const char* phase) {
    if (!stamps().on) return;
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    // A failed query records zero sizes rather than whatever the structure held.
    if (!::K32GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof(memory))) memory = {};
    add(phase, now.QuadPart, false, static_cast<long long>(memory.WorkingSetSize),
        static_cast<long long>(memory.PeakWorkingSetSize));
}

void StartupCount(const char* name, long count) { add(name, count, true); }

long CountThreadWindows() {
    long count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), countTopLevel, reinterpret_cast<LPARAM>(&count));
    return count;
}

void WriteStartupStamps() {
    Stamps& s = stamps();
    if (!s.on) return;
    FILE* file = _wfopen(s.path, L"w");
    if (!file) return;
    for (int i = 0; i < s.size; ++i) {
        const Entry& e = s.entries[i];
        if (e.count)
            std::fprintf(file, "%s\t=%lld\n", e.name, e.value);
        else
            std::fprintf(file, "%s\t%lld\t%lld\t%lld\n", e.name, e.value, e.workingSet,
                         e.peakWorkingSet);
    }
    std::fclose(file);
}
