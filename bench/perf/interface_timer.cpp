// Clicks controls of the running tool as the pointer does (SendInput: the pointer moves onto the
// control and stays there) and times each click, on the clock every process shares, from the
// release of the button to the moment the tool has handled it and has nothing left to paint.
//
// Usage (points are client coordinates of the main window):
//   interface_timer idle <rounds>
//       what the observer itself adds: settling a tool that has nothing to do
//   interface_timer pages <rounds> <x1> <y1> <x2> <y2>
//       the two tabs clicked in turn, each to the new page painted
//   interface_timer profiles <rounds> <x> <y> [<x> <y> ...]
//       the profile buttons clicked in turn (the first point after the current profile)
//   interface_timer menus <rounds> <x> <y> [<x> <y> ...]
//       controls that open a menu, clicked in turn, each to the menu shown and painted; the menu
//       is closed with Escape before the next click; a click after which no menu showed within
//       3 s is made again and counted as missed
//   interface_timer apply <rounds> <x> <y> <ok-x> <ok-y> <times-file>
//       Apply: from the release to the monitor holding the new block (the monitor notes that
//       time in <times-file>, see its --times option), and from the monitor's answer to the
//       tool done with the redraws that end the busy state; also the time the tool spent
//       painting OK and Apply (timed by the probe in front of their window procedures) before
//       the monitor had received the block, the click to the block held without those
//       redraws, and the release to the tool taking it from its queue
// Prints one line of "name=value" figures in microseconds (median, min and p90 of each), after
// a few warm-up clicks that are not counted. Exit 1 when the tool or a control is missing or a
// click never took effect, 2 for a bad command line.
//
// What happens inside the tool is told by the paint probe (paint_probe.dll beside this program),
// placed as a message hook in the tool's thread (see PaintProbe.h): it counts the button
// messages the thread takes, so a click has reached the tool once its release was taken, and it
// answers a posted query after the message before it has been handled, telling whether any
// window of the thread still has to paint. Exit 1 also when the probe cannot be placed.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/MonitorMessages.h"
#include "common/BenchTiming.h"
#include "perf/PaintProbe.h"
#include "settings/ButtonFunctions.h"

namespace {

const wchar_t kToolTitle[] = L"BRASK GAMING Thrymax 2";
const wchar_t kMenuClass[] = L"#32768";
const int kWarmUpRounds = 3;
const double kLongestSeconds = 15.0;

struct Failure {
    std::string what;
};

[[noreturn]] void fail(const std::string& what) { throw Failure{what}; }

HWND g_tool = nullptr;
DWORD g_thread = 0;

template <typename Predicate>
bool waitUntil(Predicate done, double seconds) {
    const double start = bench::now();
    while (!done()) {
        if (bench::now() - start > seconds) return false;
        ::Sleep(1);
    }
    return true;
}

template <typename Predicate>
void waitUntil(Predicate done, const char* what) {
    if (!waitUntil(done, kLongestSeconds)) fail(std::string("timed out waiting for ") + what);
}

BOOL CALLBACK collect(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The paint probe in the tool's thread, and the block it answers in.
struct Probe {
    HANDLE mapping = nullptr;
    HANDLE event = nullptr;
    paintprobe::Answer* answer = nullptr;
    HHOOK hook = nullptr;
    HMODULE module = nullptr;
    UINT query = 0;
    LONG sequence = 0;
} g_probe;

// Waits for something the probe notes, sleeping until it sets its event.
template <typename Predicate>
bool waitNoted(Predicate done, double seconds) {
    const double start = bench::now();
    while (!done()) {
        const double left = seconds - (bench::now() - start);
        if (left <= 0) return false;
        ::WaitForSingleObject(g_probe.event, static_cast<DWORD>(left * 1000) + 1);
    }
    return true;
}

template <typename Predicate>
void waitNoted(Predicate done, const char* what) {
    if (!waitNoted(done, kLongestSeconds)) fail(std::string("timed out waiting for ") + what);
}

// Asks the probe once; false when it did not answer within `seconds`.
bool ask(double seconds, bool& pending, double& at) {
    const LONG sequence = ++g_probe.sequence;
    if (!::PostMessageW(g_tool, g_probe.query, static_cast<WPARAM>(sequence), 0)) return false;
    if (!waitNoted([&] { return g_probe.answer->sequence == sequence; }, seconds)) return false;
    pending = g_probe.answer->pending != 0;
    at = bench::countsToSeconds(g_probe.answer->at);
    return true;
}

void removeProbe() {
    if (g_probe.hook) ::UnhookWindowsHookEx(g_probe.hook);
    if (g_probe.answer) ::UnmapViewOfFile(g_probe.answer);
    if (g_probe.mapping) ::CloseHandle(g_probe.mapping);
    if (g_probe.event) ::CloseHandle(g_probe.event);
    g_probe = Probe{};
}

bool placeProbe() {
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dll(path);
    dll = dll.substr(0, dll.find_last_of(L'\\') + 1) + L"paint_probe.dll";
    HMODULE module = ::LoadLibraryW(dll.c_str());
    auto proc = module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(
                             ::GetProcAddress(module, paintprobe::kHookName)))
                       : nullptr;
    g_probe.mapping = ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           sizeof(paintprobe::Answer), paintprobe::kSharedName);
    g_probe.event = ::CreateEventW(nullptr, FALSE, FALSE, paintprobe::kEventName);
    if (!proc || !g_probe.mapping || !g_probe.event) return false;
    g_probe.answer = static_cast<paintprobe::Answer*>(
        ::MapViewOfFile(g_probe.mapping, FILE_MAP_WRITE, 0, 0, sizeof(paintprobe::Answer)));
    g_probe.query = ::RegisterWindowMessageW(paintprobe::kQueryMessage);
    g_probe.module = module;
    g_probe.hook = ::SetWindowsHookExW(WH_GETMESSAGE, proc, module, g_thread);
    bool pending = false;
    double at = 0;
    if (g_probe.answer && g_probe.hook && ask(5.0, pending, at)) return true;
    removeProbe();
    return false;
}

// The paints of the timed windows since the probe had noted `firstPaint` of them: (start, end)
// in seconds on the shared clock.
std::vector<std::pair<double, double>> paintsSince(LONG firstPaint) {
    const LONG last = g_probe.answer->paints;
    if (last - firstPaint > paintprobe::kPaintRing) fail("more paints than the probe keeps");
    std::vector<std::pair<double, double>> paints;
    for (LONG i = firstPaint; i < last; ++i) {
        const int slot = i % paintprobe::kPaintRing;
        paints.emplace_back(bench::countsToSeconds(g_probe.answer->paintStart[slot]),
                            bench::countsToSeconds(g_probe.answer->paintEnd[slot]));
    }
    return paints;
}

// Asks the probe to time the paints of `windows` (true) or to stop (false), and waits until it has.
void timePaints(const std::vector<HWND>& windows, bool on) {
    for (size_t i = 0; i < paintprobe::kTimedWindows; ++i)
        g_probe.answer->timedWindows[i] =
            i < windows.size() ? static_cast<LONGLONG>(reinterpret_cast<LONG_PTR>(windows[i])) : 0;
    g_probe.answer->timePaints = on ? 1 : 0;
    bool pending = false;
    double at = 0;
    if (!ask(kLongestSeconds, pending, at) || (g_probe.answer->timingPaints != 0) != on)
        fail(on ? "the probe could not time the paints of OK and Apply"
                : "the probe could not stop timing paints");
}

// Waits until the tool has nothing left to paint; returns when the tool knew it.
double settle() {
    const double start = bench::now();
    for (;;) {
        bool pending = false;
        double at = 0;
        if (!ask(kLongestSeconds, pending, at)) fail("the paint probe stopped answering");
        if (!pending) return at;
        if (bench::now() - start > kLongestSeconds) fail("the tool kept painting");
        // Ask again a little later: each query is one more message for the tool to take.
        ::Sleep(1);
    }
}

POINT toScreen(POINT client) {
    ::ClientToScreen(g_tool, &client);
    return client;
}

void sendMouse(DWORD flags, POINT screen = {}) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
        input.mi.dx = static_cast<LONG>((screen.x * 65535 + width / 2) / (width - 1));
        input.mi.dy = static_cast<LONG>((screen.y * 65535 + height / 2) / (height - 1));
    }
    if (::SendInput(1, &input, sizeof input) != 1) fail("SendInput refused the pointer");
}

void sendKey(WORD key) {
    INPUT input[2]{};
    input[0].type = input[1].type = INPUT_KEYBOARD;
    input[0].ki.wVk = input[1].ki.wVk = key;
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    if (::SendInput(2, input, sizeof input[0]) != 2) fail("SendInput refused the key");
}

// Moves the pointer onto the point and lets the tool finish what the hover starts.
void moveTo(POINT client) {
    POINT screen = toScreen(client);
    sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen);
    waitUntil(
        [&] {
            POINT at;
            return ::GetCursorPos(&at) && at.x == screen.x && at.y == screen.y;
        },
        "the pointer to arrive");
    settle();
}

// Presses and releases the left button where the pointer is, as a hand does: the release comes
// after the tool has done what the press started. Returns the time of the release, once the tool
// has taken it.
double click() {
    // A press soon after a click at the same point would be a double click.
    static POINT lastAt{-1, -1};
    static double lastReleased = 0;
    POINT at{};
    ::GetCursorPos(&at);
    const double gap = (::GetDoubleClickTime() + 50) / 1000.0 - (bench::now() - lastReleased);
    if (at.x == lastAt.x && at.y == lastAt.y && gap > 0) ::Sleep(static_cast<DWORD>(gap * 1000));
    lastAt = at;
    const LONG presses = g_probe.answer->presses, releases = g_probe.answer->releases;
    sendMouse(MOUSEEVENTF_LEFTDOWN);
    waitNoted([&] { return g_probe.answer->presses != presses; }, "the tool to take the press");
    settle();
    const double released = bench::now();
    sendMouse(MOUSEEVENTF_LEFTUP);
    waitNoted([&] { return g_probe.answer->releases != releases; }, "the tool to take the release");
    lastReleased = released;
    return released;
}

std::vector<POINT> points(int argc, wchar_t** argv, int first) {
    std::vector<POINT> list;
    for (int a = first; a + 1 < argc; a += 2) list.push_back({_wtoi(argv[a]), _wtoi(argv[a + 1])});
    return list;
}

void print(const char* name, const std::vector<double>& seconds) {
    std::vector<double> us;
    for (double s : seconds) us.push_back(s * 1e6);
    const bench::Summary s = bench::summarize(us);
    std::printf(" %s_median_us=%.1f %s_min_us=%.1f %s_p90_us=%.1f", name, s.median, name, s.min,
                name, s.p90);
}

std::vector<double> idle(int rounds) {
    std::vector<double> samples;
    for (int i = 0; i < kWarmUpRounds + rounds; ++i) {
        const double start = bench::now();
        const double done = settle();
        if (i >= kWarmUpRounds) samples.push_back(done - start);
    }
    return samples;
}

// The page the main window shows: the visible one of its dialog children.
HWND visiblePage() {
    for (HWND w = ::GetWindow(g_tool, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        wchar_t name[16] = L"";
        ::GetClassNameW(w, name, 16);
        if (std::wcscmp(name, L"#32770") == 0 && ::IsWindowVisible(w)) return w;
    }
    return nullptr;
}

void pages(int rounds, const std::vector<POINT>& tabs, std::vector<double>& first,
           std::vector<double>& second) {
    if (tabs.size() != 2) fail("pages takes the two tabs");
    for (int i = 0; i < 2 * (kWarmUpRounds + rounds); ++i) {
        const size_t tab = (i + 1) % 2;  // the second tab first: the tool starts on the first
        moveTo(tabs[tab]);
        const HWND shown = visiblePage();
        const double released = click();
        waitUntil([&] { return visiblePage() != shown && visiblePage() != nullptr; },
                  "the other page to show");
        const double done = settle();
        if (i >= 2 * kWarmUpRounds) (tab == 1 ? first : second).push_back(done - released);
    }
}

std::vector<double> profiles(int rounds, const std::vector<POINT>& buttons) {
    if (buttons.size() < 2) fail("profiles takes at least two buttons");
    std::vector<double> samples;
    for (int i = 0; i < kWarmUpRounds + rounds; ++i) {
        moveTo(buttons[i % buttons.size()]);
        const double released = click();
        const double done = settle();
        if (i >= kWarmUpRounds) samples.push_back(done - released);
    }
    return samples;
}

HWND visibleMenu() {
    std::vector<HWND> windows;
    ::EnumThreadWindows(g_thread, collect, reinterpret_cast<LPARAM>(&windows));
    for (HWND w : windows) {
        wchar_t name[16] = L"";
        ::GetClassNameW(w, name, 16);
        if (std::wcscmp(name, kMenuClass) == 0 && ::IsWindowVisible(w)) return w;
    }
    return nullptr;
}

// A click after which no menu showed is clicked again (and counted in `missed`).
std::vector<double> menus(int rounds, const std::vector<POINT>& openers, int& missed) {
    if (openers.empty()) fail("menus takes at least one control");
    const double kMenuSeconds = 3.0;
    std::vector<double> samples;
    for (int i = 0; i < kWarmUpRounds + rounds; ++i) {
        moveTo(openers[i % openers.size()]);
        // The tool opens no menu this soon after one closed.
        ::Sleep(thrymax::kMenuReopenDelayMs + 50);
        const double released = click();
        if (!waitUntil([] { return visibleMenu() != nullptr; }, kMenuSeconds)) {
            if (++missed > rounds) fail("clicks kept opening no menu");
            --i;
            continue;
        }
        const double done = settle();
        if (i >= kWarmUpRounds) samples.push_back(done - released);
        sendKey(VK_ESCAPE);
        waitUntil([] { return visibleMenu() == nullptr; }, "the menu to close");
        settle();
    }
    return samples;
}

struct ApplySample {
    double released = 0, settled = 0;
    double taken = 0;                                // the tool took the release from its queue
    std::vector<std::pair<double, double>> redraws;  // of OK and Apply, from the click to settled
};

// The monitor's lines: received, held, answered, as seconds on the shared clock.
std::vector<std::vector<double>> monitorTimes(const wchar_t* path) {
    std::vector<std::vector<double>> lines;
    const int size = ::WideCharToMultiByte(CP_ACP, 0, path, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(size > 0 ? size : 1), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, path, -1, narrow.data(), size, nullptr, nullptr);
    std::ifstream in(narrow.c_str());
    std::string word;
    long long frequency = 0;
    if (!(in >> word >> frequency) || word != "frequency" || frequency <= 0)
        fail("the monitor's times file has no frequency line");
    long long received = 0, held = 0, answered = 0;
    while (in >> received >> held >> answered) {
        lines.push_back({static_cast<double>(received) / static_cast<double>(frequency),
                         static_cast<double>(held) / static_cast<double>(frequency),
                         static_cast<double>(answered) / static_cast<double>(frequency)});
    }
    return lines;
}

void apply(int rounds, POINT at, POINT okAt, const wchar_t* timesFile) {
    HWND button = ::ChildWindowFromPointEx(g_tool, at, CWP_SKIPINVISIBLE);
    if (!button || button == g_tool) fail("no control at the Apply point");
    HWND ok = ::ChildWindowFromPointEx(g_tool, okAt, CWP_SKIPINVISIBLE);
    if (!ok || ok == g_tool || ok == button) fail("no control at the OK point");
    std::vector<ApplySample> samples;
    g_probe.answer->watched = static_cast<LONG>(WM_MONITOR_APPLY_DONE);
    timePaints({ok, button}, true);
    moveTo(at);
    for (int i = 0; i < kWarmUpRounds + rounds; ++i) {
        waitUntil([&] { return ::IsWindowEnabled(button) != FALSE; }, "Apply to be enabled");
        const LONG answers = g_probe.answer->watchedTaken;
        ApplySample s;
        const LONG firstPaint = g_probe.answer->paints;
        s.released = click();
        waitNoted([&] { return g_probe.answer->watchedTaken != answers; },
                  "the tool to take the monitor's answer");
        s.settled = settle();
        s.taken = bench::countsToSeconds(g_probe.answer->releaseTakenAt);
        s.redraws = paintsSince(firstPaint);
        samples.push_back(s);
    }
    timePaints({}, false);
    const auto lines = monitorTimes(timesFile);
    if (lines.size() != samples.size()) {
        fail("the monitor noted " + std::to_string(lines.size()) + " applies for " +
             std::to_string(samples.size()) + " clicks");
    }
    std::vector<double> toHeld, toReceived, receivedToHeld, answerToSettled, whole;
    std::vector<double> redrawsBefore, heldLessRedraws, toTaken;
    for (size_t i = kWarmUpRounds; i < samples.size(); ++i) {
        const ApplySample& s = samples[i];
        const double received = lines[i][0], held = lines[i][1], answered = lines[i][2];
        if (held <= 0 || answered <= 0) fail("the monitor did not hold or answer an apply");
        toHeld.push_back(held - s.released);
        toTaken.push_back(s.taken - s.released);
        double before = 0;  // the redraws that ended before the monitor had the block
        for (const auto& [start, end] : s.redraws)
            if (start >= s.released && end <= received) before += end - start;
        redrawsBefore.push_back(before);
        heldLessRedraws.push_back(held - s.released - before);
        toReceived.push_back(received - s.released);
        receivedToHeld.push_back(held - received);
        answerToSettled.push_back(s.settled - answered);
        whole.push_back(s.settled - s.released);
    }
    std::printf("rounds=%d", rounds);
    print("click_to_held", toHeld);
    print("click_to_received", toReceived);
    print("click_to_taken", toTaken);
    print("redraws_before_copy", redrawsBefore);
    print("click_to_held_less_redraws", heldLessRedraws);
    print("received_to_held", receivedToHeld);
    print("answer_to_painted", answerToSettled);
    print("click_to_painted", whole);
    std::printf("\n");
}

int run(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const std::wstring mode = argv[1];
    const int rounds = std::max(1, _wtoi(argv[2]));
    g_tool = ::FindWindowW(nullptr, kToolTitle);
    if (!g_tool) fail("no window titled BRASK GAMING Thrymax 2");
    g_thread = ::GetWindowThreadProcessId(g_tool, nullptr);
    const std::vector<POINT> at = points(argc, argv, 3);
    if (!placeProbe()) fail("the paint probe could not be placed in the tool");
    if (mode == L"idle") {
        std::printf("rounds=%d", rounds);
        print("settle", idle(rounds));
    } else if (mode == L"pages") {
        std::vector<double> first, second;
        pages(rounds, at, first, second);
        std::vector<double> both(first);
        both.insert(both.end(), second.begin(), second.end());
        std::printf("rounds=%d", rounds);
        print("switch", both);
        print("to_second", first);
        print("to_first", second);
    } else if (mode == L"profiles") {
        std::printf("rounds=%d", rounds);
        print("switch", profiles(rounds, at));
    } else if (mode == L"menus") {
        int missed = 0;
        const std::vector<double> opened = menus(rounds, at, missed);
        std::printf("rounds=%d missed=%d", rounds, missed);
        print("open", opened);
    } else if (mode == L"apply" && argc == 8) {
        apply(rounds, at[0], at[1], argv[7]);
        return 0;
    } else {
        return 2;
    }
    std::printf("\n");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    try {
        const int code = run(argc, argv);
        removeProbe();
        if (code == 2) std::fprintf(stderr, "usage: see the head of interface_timer.cpp\n");
        return code;
    } catch (const Failure& failure) {
        std::printf("interface_timer: %s\n", failure.what.c_str());
        return 1;
    }
}
