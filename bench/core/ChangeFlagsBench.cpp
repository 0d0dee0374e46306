// Prints the time of computeChangeFlags on a full settings block next to a plain memcmp of the
// same 83,684 bytes. Each run times a batch of both, one right after the other, so that the
// ratio of a run is measured under the same machine load; the figures are medians over the runs.
// The goal is to stay within 3x of the memcmp.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "settings/ChangeFlags.h"
#include "settings/Defaults.h"

namespace {

using Clock = std::chrono::steady_clock;

// Keeps the compiler from dropping or hoisting the measured work.
template <typename T>
void keep(T const& value) {
    asm volatile("" : : "r,m"(value) : "memory");
}

template <typename Work>
double batchNanoseconds(Work work, int iterations) {
    const auto start = Clock::now();
    for (int i = 0; i < iterations; ++i) work();
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    return elapsed.count() / iterations;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double memcmpNs;
    double flagsNs;
    double ratio;
};

// memcmp always compares `snapshot` with its equal copy (the full 83,684 bytes are read);
// computeChangeFlags runs on `working`.
Figures measure(const thrymax::SettingsBlock& snapshot, const thrymax::SettingsBlock& equalCopy,
                thrymax::SettingsBlock& working) {
    const int iterations = 1000;
    const int runs = 31;
    std::vector<double> memcmpTimes, flagTimes, ratios;
    for (int r = 0; r < runs; ++r) {
        const double m = batchNanoseconds(
            [&] {
                keep(&snapshot);
                keep(&equalCopy);
                const int result = std::memcmp(&snapshot, &equalCopy, sizeof snapshot);
                keep(result);
            },
            iterations);
        const double f = batchNanoseconds(
            [&] {
                keep(&snapshot);
                thrymax::computeChangeFlags(snapshot, working);
                keep(working.buttonChanged[4][19]);
            },
            iterations);
        memcmpTimes.push_back(m);
        flagTimes.push_back(f);
        ratios.push_back(f / m);
    }
    return {median(memcmpTimes), median(flagTimes), median(ratios)};
}

}  // namespace

int main() {
    using namespace thrymax;
    auto snapshot = std::make_unique<SettingsBlock>();
    auto working = std::make_unique<SettingsBlock>();
    std::memset(snapshot.get(), 0, sizeof *snapshot);
    fillDefaults(*snapshot);
    std::memcpy(working.get(), snapshot.get(), sizeof *snapshot);

    // Equal blocks: every compared byte is read, the worst case for both.
    const Figures equal = measure(*snapshot, *working, *working);

    // Every group and every button changed (a button in its last byte): every flag is set.
    auto changed = std::make_unique<SettingsBlock>();
    std::memcpy(changed.get(), snapshot.get(), sizeof *snapshot);
    for (ProfileRecord& p : changed->profiles) {
        p.perfParam2 += 1;
        p.selectorIndex += 1;
        p.lightExtra[5] += 1;
        for (ButtonRecord& b : p.buttons) b.reserved226[521] ^= 1;
    }
    const Figures allSet = measure(*snapshot, *working, *changed);

    std::printf("settings block: %zu bytes; medians of 31 runs of 1000 calls each\n",
                sizeof(SettingsBlock));
    std::printf("%-34s %10s %20s %8s\n", "case", "memcmp ns", "computeChangeFlags ns", "ratio");
    std::printf("%-34s %10.1f %20.1f %7.2fx\n", "equal blocks", equal.memcmpNs, equal.flagsNs,
                equal.ratio);
    std::printf("%-34s %10.1f %20.1f %7.2fx\n", "every flag set", allSet.memcmpNs, allSet.flagsNs,
                allSet.ratio);
    std::printf("goal: computeChangeFlags within 3x of memcmp\n");
    return 0;
}
