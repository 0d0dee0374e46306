// Starts a program several times and prints the median time until its window (found by exact
// title) is visible, and the program's peak working set; closes the window after each start.
// Usage: launch_timer <runs> <exe> <title> [<exe> <title> ...]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER c;
    ::QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(freq.QuadPart);
}

struct Run {
    double seconds = -1;
    SIZE_T peakBytes = 0;
};

Run startOnce(const std::wstring& exe, const std::wstring& title) {
    Run run;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    std::wstring cmd = L"\"" + exe + L"\"";
    double start = now();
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
        ::Sleep(300);  // let it finish painting before reading its memory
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
    return run;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4 || (argc - 2) % 2 != 0) {
        std::fprintf(stderr, "usage: launch_timer <runs> <exe> <title> [<exe> <title> ...]\n");
        return 2;
    }
    int runs = std::max(1, _wtoi(argv[1]));
    for (int a = 2; a + 1 < argc; a += 2) {
        std::vector<double> times;
        SIZE_T peak = 0;
        startOnce(argv[a], argv[a + 1]);  // warm-up
        for (int i = 0; i < runs; ++i) {
            Run r = startOnce(argv[a], argv[a + 1]);
            if (r.seconds >= 0) times.push_back(r.seconds);
            peak = std::max(peak, r.peakBytes);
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
    }
    return 0;
}
