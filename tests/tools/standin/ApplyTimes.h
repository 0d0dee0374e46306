#pragma once
// Notes, for timing figures, when each settings-applied message was received, when the monitor
// held its copy of the new block and when it posted its answer: one line per message,
// "<received> <held> <answered>", in QueryPerformanceCounter counts, which every process of the
// machine shares, after a first line "frequency <counts per second>". A time that did not happen
// (no answer, or an answer left to a timer) is 0.
#include <windows.h>

#include <string>

class ApplyTimes {
public:
    // An empty path notes nothing. False when the file cannot be created.
    bool open(const std::wstring& path);
    bool active() const { return !path_.empty(); }

    static LONGLONG now();
    void note(LONGLONG received, LONGLONG held, LONGLONG answered);

private:
    void append(const char* line, int length);

    std::wstring path_;
};
