// Prints the time of computeChangeFlags on a full settings block next to a plain memcmp of the
// same 83,684 bytes (medians of several runs, measured in the same process). The goal is to stay
// within 3x of the memcmp.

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
double medianNanoseconds(Work work, int iterations, int runs) {
    std::vector<double> samples;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < iterations; ++i) work();
        const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
        samples.push_back(elapsed.count() / iterations);
    }
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace

int main() {
    using namespace thrymax;
    auto snapshot = std::make_unique<SettingsBlock>();
    auto working = std::make_unique<SettingsBlock>();
    std::memset(snapshot.get(), 0, sizeof *snapshot);
    fillDefaults(*snapshot);
    std::memcpy(working.get(), snapshot.get(), sizeof *snapshot);

    const int iterations = 2000;
    const int runs = 15;

    // Equal blocks: every compared byte is read, the worst case for both.
    const double memcmpEqual = medianNanoseconds(
        [&] {
            keep(snapshot);
            keep(working);
            const int result = std::memcmp(snapshot.get(), working.get(), sizeof *snapshot);
            keep(result);
        },
        iterations, runs);
    const double flagsEqual = medianNanoseconds(
        [&] {
            keep(snapshot);
            computeChangeFlags(*snapshot, *working);
            keep(working->buttonChanged[4][19]);
        },
        iterations, runs);

    // Every button of every profile changed in its last byte, every group changed.
    for (ProfileRecord& p : working->profiles) {
        p.perfParam2 += 1;
        p.selectorIndex += 1;
        p.lightExtra[5] += 1;
        for (ButtonRecord& b : p.buttons) b.reserved226[521] ^= 1;
    }
    const double flagsChanged = medianNanoseconds(
        [&] {
            keep(snapshot);
            computeChangeFlags(*snapshot, *working);
            keep(working->buttonChanged[4][19]);
        },
        iterations, runs);

    std::printf("settings block: %zu bytes; medians of %d runs of %d calls\n", sizeof(SettingsBlock),
                runs, iterations);
    std::printf("memcmp of the whole block (equal):        %9.1f ns\n", memcmpEqual);
    std::printf("computeChangeFlags (equal blocks):        %9.1f ns  (%.2fx memcmp)\n", flagsEqual,
                flagsEqual / memcmpEqual);
    std::printf("computeChangeFlags (every flag set):      %9.1f ns  (%.2fx memcmp)\n",
                flagsChanged, flagsChanged / memcmpEqual);
    std::printf("goal: computeChangeFlags within 3x of memcmp\n");
    return 0;
}
