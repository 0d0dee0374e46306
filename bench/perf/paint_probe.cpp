// The paint probe: a message hook that interface_timer places in the tool's thread. It changes
// nothing the tool does; it answers the timer's queries (see PaintProbe.h).
#include <windows.h>

#include "perf/PaintProbe.h"

namespace {

UINT g_query = 0;
HANDLE g_mapping = nullptr;
HANDLE g_event = nullptr;
paintprobe::Answer* g_answer = nullptr;
// The timed windows and the procedures the probe stands in front of.
HWND g_timed[paintprobe::kTimedWindows] = {};
WNDPROC g_before[paintprobe::kTimedWindows] = {};
int g_paintDepth = 0;  // a paint within another is part of the outer one
LONGLONG g_paintStart = 0;

bool attach() {
    if (!g_answer) {
        g_mapping = ::OpenFileMappingW(FILE_MAP_WRITE, FALSE, paintprobe::kSharedName);
        if (!g_mapping) return false;
        g_answer = static_cast<paintprobe::Answer*>(
            ::MapViewOfFile(g_mapping, FILE_MAP_WRITE, 0, 0, sizeof(paintprobe::Answer)));
        g_event = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, paintprobe::kEventName);
    }
    return g_answer != nullptr;
}

LRESULT CALLBACK timedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int i = 0;
    while (i < paintprobe::kTimedWindows && g_timed[i] != window) ++i;
    if (i == paintprobe::kTimedWindows) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message != WM_PAINT) return ::CallWindowProcW(g_before[i], window, message, wParam, lParam);
    LARGE_INTEGER at;
    if (g_paintDepth++ == 0) {
        ::QueryPerformanceCounter(&at);
        g_paintStart = at.QuadPart;
    }
    const LRESULT result = ::CallWindowProcW(g_before[i], window, message, wParam, lParam);
    if (--g_paintDepth == 0) {
        ::QueryPerformanceCounter(&at);
        const LONG slot = g_answer->paints % paintprobe::kPaintRing;
        g_answer->paintStart[slot] = g_paintStart;
        g_answer->paintEnd[slot] = at.QuadPart;
        ::InterlockedIncrement(&g_answer->paints);
    }
    return result;
}

// Puts the probe's procedure in front of the named windows' or takes it away, as the timer asked.
void followTimingRequest() {
    const bool wanted = g_answer->timePaints != 0;
    if (wanted == (g_answer->timingPaints != 0)) return;
    for (int i = 0; i < paintprobe::kTimedWindows; ++i) {
        if (wanted) {
            g_timed[i] = reinterpret_cast<HWND>(static_cast<LONG_PTR>(g_answer->timedWindows[i]));
            if (!g_timed[i] || !::IsWindow(g_timed[i])) {
                g_timed[i] = nullptr;
                continue;
            }
            g_before[i] = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
                g_timed[i], GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(timedWindowProc)));
        } else if (g_timed[i]) {
            // Only while nothing stands in front of the probe's procedure: otherwise the chain
            // is left as it is, and the window keeps calling through the probe.
            if (::IsWindow(g_timed[i]) && ::GetWindowLongPtrW(g_timed[i], GWLP_WNDPROC) ==
                                              reinterpret_cast<LONG_PTR>(timedWindowProc)) {
                ::SetWindowLongPtrW(g_timed[i], GWLP_WNDPROC,
                                    reinterpret_cast<LONG_PTR>(g_before[i]));
                g_timed[i] = nullptr;
            }
        }
    }
    g_answer->timingPaints = wanted ? 1 : 0;
}

void answer(WPARAM sequence) {
    if (!attach()) return;
    LARGE_INTEGER at;
    ::QueryPerformanceCounter(&at);
    followTimingRequest();
    g_answer->pending = HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT ? 1 : 0;
    g_answer->at = at.QuadPart;
    ::InterlockedExchange(&g_answer->sequence, static_cast<LONG>(sequence));
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    PaintProbeHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        if (!g_query) g_query = ::RegisterWindowMessageW(paintprobe::kQueryMessage);
        const MSG* msg = reinterpret_cast<const MSG*>(lParam);
        bool noted = true;
        if (msg->message == g_query) {
            answer(msg->wParam);
        } else if (msg->message == WM_LBUTTONDOWN && attach()) {
            ::InterlockedIncrement(&g_answer->presses);
        } else if (msg->message == WM_LBUTTONUP && attach()) {
            LARGE_INTEGER at;
            ::QueryPerformanceCounter(&at);
            g_answer->releaseTakenAt = at.QuadPart;
            ::InterlockedIncrement(&g_answer->releases);
        } else if (g_answer && g_answer->watched != 0 &&
                   msg->message == static_cast<UINT>(g_answer->watched)) {
            ::InterlockedIncrement(&g_answer->watchedTaken);
        } else {
            noted = false;
        }
        if (noted && g_event) ::SetEvent(g_event);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_DETACH) {
        if (g_answer) ::UnmapViewOfFile(g_answer);
        if (g_mapping) ::CloseHandle(g_mapping);
        if (g_event) ::CloseHandle(g_event);
    }
    return TRUE;
}
