#pragma once
// The clock and the summary of the benchmarks that time programs from outside them.
// QueryPerformanceCounter is one clock for every process of the machine, so times noted by
// different processes can be subtracted.
#include <windows.h>

#include <algorithm>
#include <vector>

namespace bench {

inline double countsPerSecond() {
    static const double frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    return frequency;
}

inline double countsToSeconds(LONGLONG counts) {
    return static_cast<double>(counts) / countsPerSecond();
}

// Seconds on the shared clock.
inline double now() {
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return countsToSeconds(counter.QuadPart);
}

struct Summary {
    double median = 0;
    double min = 0;
    double p90 = 0;
    size_t count = 0;
};

inline Summary summarize(std::vector<double> samples) {
    Summary s;
    if (samples.empty()) return s;
    std::sort(samples.begin(), samples.end());
    s.count = samples.size();
    s.median = samples[samples.size() / 2];
    s.min = samples.front();
    s.p90 = samples[std::min(samples.size() - 1, samples.size() * 9 / 10)];
    return s;
}

}  // namespace bench
