// Starts a program several times and prints the median time until its window (found by exact
// title) is visible, and the program's peak working set; closes the window after each start.
//
// Every program is started with THRYMAX_STARTUP_STAMPS naming a file: a program that keeps
// start-up stamps (the tool) writes them there when it ends, and their medians are printed, as
// milliseconds from the start, after the program's line. With --click <id>, the child window with
// that control id is clicked (real input, the pointer moved there) as soon as the window shows.
//
// Usage: launch_timer [--click <id>] <runs> <exe> <title> [<exe> <title> ...]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

double ticksPerSecond() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    return static_cast<double>(freq.QuadPart);
}

long long ticks() {
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return c.QuadPart;
}

double now() { return static_cast<double>(ticks()) / ticksPerSecond(); }

// One stamp or count the program wrote: its name, milliseconds from the start (or the count).
struct Stamp {
    std::string name;
    double value;
    bool count;
    double workingSetMiB;  // the program's working set at the stamp (0 for a count)
    double peakMiB;        // and its peak so far
};

struct Run {
    double seconds = -1;
    SIZE_T peakBytes = 0;
    std::vector<Stamp> stamps;
};

std::vector<Stamp> readStamps(const std::wstring& path, long long startTicks) {
    std::vector<Stamp> stamps;
    FILE* file = _wfopen(path.c_str(), L"r");
    if (!file) return stamps;
    char line[256];
    while (std::fgets(line, sizeof(line), file)) {
        char* tab = std::strchr(line, '\t');
        if (!tab) continue;
        *tab = '\0';
        const bool count = tab[1] == '=';
        const long long value = std::atoll(tab + (count ? 2 : 1));
        const char* second = count ? nullptr : std::strchr(tab + 1, '\t');
        const double workingSet = second ? static_cast<double>(std::atoll(second + 1)) : 0.0;
        const char* third = second ? std::strchr(second + 1, '\t') : nullptr;
        const double peak = third ? static_cast<double>(std::atoll(third + 1)) : 0.0;
        stamps.push_back(
            Stamp{line,
                  count ? static_cast<double>(value)
                        : 1000.0 * static_cast<double>(value - startTicks) / ticksPerSecond(),
                  count, workingSet / (1024.0 * 1024.0), peak / (1024.0 * 1024.0)});
    }
    std::fclose(file);
    return stamps;
}

// Moves the pointer to the middle of `control` and clicks it with the left button.
void clickControl(HWND control) {
    RECT r{};
    if (!::GetWindowRect(control, &r)) return;
    ::SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, input, sizeof(INPUT));
}

Run startOnce(const std::wstring& exe, const std::wstring& title, const std::wstring& stampFile,
              int clickId) {
    Run run;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + exe + L"\"";
    ::DeleteFileW(stampFile.c_str());
    const long long startTicks = ticks();
    const double start = now();
    if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                          &pi))
        return run;
    HWND window = nullptr;
    while (now() - start < 30) {
        window = ::FindWindowW(nullptr, title.c_str());
        if (window && ::IsWindowVisible(window)) break;
        window = nullptr;
        ::Sleep(1);
    }
    if (window) {
        run.seconds = now() - start;
        if (clickId) {
            if (HWND control = ::GetDlgItem(window, clickId)) clickControl(control);
        }
        // Let it finish painting, and what it does once idle, before reading its memory: a
        // close posted earlier would come before its idle work.
        ::WaitForInputIdle(pi.hProcess, 10000);
        ::Sleep(300);
        PROCESS_MEMORY_COUNTERS pmc{};
        pmc.cb = sizeof(pmc);
        if (::GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof(pmc)))
            run.peakBytes = pmc.PeakWorkingSetSize;
        ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0)
        ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    run.stamps = readStamps(stampFile, startTicks);
    return run;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    int clickId = 0;
    if (argc > 2 && std::wcscmp(argv[1], L"--click") == 0) {
        clickId = _wtoi(argv[2]);
        first = 3;
    }
    if (argc - first < 3 || (argc - first - 1) % 2 != 0) {
        std::fprintf(
            stderr,
            "usage: launch_timer [--click <id>] <runs> <exe> <title> [<exe> <title> ...]\n");
        return 2;
    }
    wchar_t folder[MAX_PATH] = L"";
    ::GetTempPathW(MAX_PATH, folder);
    const std::wstring stampFile = std::wstring(folder) + L"launch_timer_stamps_" +
                                   std::to_wstring(::GetCurrentProcessId()) + L".txt";
    ::SetEnvironmentVariableW(L"THRYMAX_STARTUP_STAMPS", stampFile.c_str());
    const int runs = std::max(1, _wtoi(argv[first]));
    for (int a = first + 1; a + 1 < argc; a += 2) {
        std::vector<double> times;
        SIZE_T peak = 0;
        // Stamps by name, in the order they first appeared.
        std::vector<std::pair<Stamp, std::vector<double>>> stamps;
        // Beside `stamps`, one list per stamp: the working sets and their peaks.
        std::vector<std::vector<double>> workingSets;
        std::vector<std::vector<double>> peaks;
        startOnce(argv[a], argv[a + 1], stampFile, clickId);  // warm-up
        for (int i = 0; i < runs; ++i) {
            Run r = startOnce(argv[a], argv[a + 1], stampFile, clickId);
            if (r.seconds >= 0) times.push_back(r.seconds);
            peak = std::max(peak, r.peakBytes);
            for (const Stamp& s : r.stamps) {
                auto it = std::find_if(stamps.begin(), stamps.end(), [&](const auto& kept) {
                    return kept.first.name == s.name && kept.first.count == s.count;
                });
                if (it == stamps.end()) {
                    it = stamps.insert(stamps.end(), {s, {}});
                    workingSets.emplace_back();
                    peaks.emplace_back();
                }
                it->second.push_back(s.value);
                const auto index = static_cast<std::size_t>(it - stamps.begin());
                workingSets[index].push_back(s.workingSetMiB);
                peaks[index].push_back(s.peakMiB);
            }
        }
        if (times.empty()) {
            std::printf("%ls: window never appeared\n", argv[a + 1]);
            continue;
        }
        std::sort(times.begin(), times.end());
        std::printf(
            "start to visible window  %-28ls median %7.1f ms  (min %.1f, max %.1f, %zu runs)  peak "
            "memory %.1f MiB\n",
            argv[a + 1], times[times.size() / 2] * 1000, times.front() * 1000, times.back() * 1000,
            times.size(), static_cast<double>(peak) / (1024.0 * 1024.0));
        // The stamps in the order of their medians, each with its step from the one before and
        // the median working set there and its peak so far, then the counts.
        for (std::size_t i = 0; i < stamps.size(); ++i) {
            stamps[i].first.workingSetMiB = median(workingSets[i]);
            stamps[i].first.peakMiB = median(peaks[i]);
        }
        std::stable_sort(stamps.begin(), stamps.end(), [](const auto& x, const auto& y) {
            if (x.first.count != y.first.count) return !x.first.count;
            return !x.first.count && median(x.second) < median(y.second);
        });
        double previous = 0;
        for (const auto& [stamp, values] : stamps) {
            const double m = median(values);
            if (stamp.count) {
                std::printf("    count  %-56s median %7.0f  (%zu runs)\n", stamp.name.c_str(), m,
                            values.size());
            } else {
                std::printf(
                    "    stamp  %-56s median %7.1f ms from the start  (+%.1f; %zu runs)  working "
                    "set %.1f MiB (peak %.1f)\n",
                    stamp.name.c_str(), m, m - previous, values.size(), stamp.workingSetMiB,
                    stamp.peakMiB);
                previous = m;
            }
        }
    }
    ::DeleteFileW(stampFile.c_str());
    return 0;
}
