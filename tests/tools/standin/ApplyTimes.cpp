/*
 * Writes timing lines to a file that is reopened and closed for every line, so nothing stays
 * buffered and others can read it between writes. open creates or truncates the file and writes
 * the frequency line first. note then appends one line per message, but only once a path has been
 * opened.
 */
#include "standin/ApplyTimes.h"

#include <cstdio>

bool ApplyTimes::open(const std::wstring& path) {
    path_.clear();
    // An empty path leaves path_ cleared, so active() is false and note writes nothing; this still
    // counts as success.
    if (path.empty()) return true;
    // CREATE_ALWAYS truncates an earlier run's file, so the frequency line is always first.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    path_ = path;
    LARGE_INTEGER frequency{};
    QueryPerformanceFrequency(&frequency);
    char line[64];
    append(line, std::snprintf(line, sizeof line, "frequency %lld\n",
                               static_cast<long long>(frequency.QuadPart)));
    return true;
}

LONGLONG ApplyTimes::now() {
    LARGE_INTEGER counter{};
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

void ApplyTimes::note(LONGLONG received, LONGLONG held, LONGLONG answered) {
    if (!active()) return;
    char line[96];
    append(line,
           std::snprintf(line, sizeof line, "%lld %lld %lld\n", static_cast<long long>(received),
                         static_cast<long long>(held), static_cast<long long>(answered)));
}

void ApplyTimes::append(const char* line, int length) {
    // A zero length, or a negative one from an snprintf encoding error, writes nothing.
    if (length <= 0) return;
    HANDLE file = CreateFileW(path_.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // An open failure drops the line silently; note has no way to report it.
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(file);
}
