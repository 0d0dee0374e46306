// Presses the running tool's Apply button and times each press until the busy state has ended
// (the button is enabled again), with the monitor answering.
// Usage: apply_timer <rounds> <x> <y>   (x, y: a point inside Apply, in the main window's client
// area). Prints "median_us=... min_us=... p90_us=... rounds=N unbusy=K release_us=R" where K
// counts presses after which the button was not disabled (no monitor was told) and R is the median
// time until the release had been handled (the tool's side of the apply, before the answer). Exit 1 when the window or the
// button is missing or a press never ended, 2 for a bad command line.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

const wchar_t kToolTitle[] = L"BRASK GAMING Thrymax 2";
const int kWarmUpRounds = 5;
const double kLongestSeconds = 15.0;

double now() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    ::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

bool waitEnabled(HWND button, double since) {
    while (!::IsWindowEnabled(button)) {
        if (now() - since > kLongestSeconds) return false;
        ::Sleep(0);
    }
    return true;
}

// One press: button down and up delivered as the pointer would deliver them. The release runs
// the tool's Apply before it returns, so the busy state has begun when SendMessage comes back.
bool press(HWND button, LPARAM at, double& seconds, double& released, bool& wasBusy) {
    if (!waitEnabled(button, now())) return false;
    const double start = now();
    DWORD_PTR result = 0;
    if (!::SendMessageTimeoutW(button, WM_LBUTTONDOWN, MK_LBUTTON, at, SMTO_NORMAL, 10000,
                               &result) ||
        !::SendMessageTimeoutW(button, WM_LBUTTONUP, 0, at, SMTO_NORMAL, 10000, &result))
        return false;
    released = now() - start;
    wasBusy = !::IsWindowEnabled(button);
    if (!waitEnabled(button, start)) return false;
    seconds = now() - start;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: apply_timer <rounds> <x> <y>\n");
        return 2;
    }
    const int rounds = std::max(1, _wtoi(argv[1]));
    POINT point{_wtoi(argv[2]), _wtoi(argv[3])};
    HWND tool = ::FindWindowW(nullptr, kToolTitle);
    if (!tool) {
        std::fprintf(stderr, "apply_timer: no window titled %ls\n", kToolTitle);
        return 1;
    }
    HWND button = ::ChildWindowFromPointEx(tool, point, CWP_SKIPINVISIBLE);
    if (!button || button == tool) {
        std::fprintf(stderr, "apply_timer: no control at %ld,%ld\n", point.x, point.y);
        return 1;
    }
    ::MapWindowPoints(tool, button, &point, 1);
    const LPARAM at = MAKELPARAM(point.x, point.y);

    std::vector<double> samples;
    std::vector<double> releases;
    int unbusy = 0;
    for (int i = 0; i < kWarmUpRounds + rounds; ++i) {
        double seconds = 0;
        double released = 0;
        bool wasBusy = false;
        if (!press(button, at, seconds, released, wasBusy)) {
            std::fprintf(stderr, "apply_timer: press %d did not end\n", i + 1);
            return 1;
        }
        if (i < kWarmUpRounds) continue;
        samples.push_back(seconds * 1e6);
        releases.push_back(released * 1e6);
        if (!wasBusy) ++unbusy;
    }
    std::sort(samples.begin(), samples.end());
    std::sort(releases.begin(), releases.end());
    const double median = samples[samples.size() / 2];
    const double p90 = samples[std::min(samples.size() - 1, samples.size() * 9 / 10)];
    std::printf("median_us=%.1f min_us=%.1f p90_us=%.1f rounds=%d unbusy=%d release_us=%.1f\n",
                median, samples.front(), p90, rounds, unbusy, releases[releases.size() / 2]);
    return 0;
}
