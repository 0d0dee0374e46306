// The paint probe: a message hook that interface_timer places in the tool's thread. It changes
// nothing the tool does; it answers the timer's queries (see PaintProbe.h).
#include <windows.h>

#include "perf/PaintProbe.h"

namespace {

UINT g_query = 0;
HANDLE g_mapping = nullptr;
HANDLE g_event = nullptr;
paintprobe::Answer* g_answer = nullptr;
int g_paintDepth = 0;  // a WM_PAINT sent while another is handled is part of the outer one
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

void answer(WPARAM sequence) {
    if (!attach()) return;
    LARGE_INTEGER at;
    ::QueryPerformanceCounter(&at);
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

extern "C" __declspec(dllexport) LRESULT CALLBACK
    PaintProbeSentHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT && g_paintDepth++ == 0) {
        LARGE_INTEGER at;
        ::QueryPerformanceCounter(&at);
        g_paintStart = at.QuadPart;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK
    PaintProbeSentDoneHook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT && g_paintDepth > 0 && --g_paintDepth == 0 &&
        attach()) {
        LARGE_INTEGER at;
        ::QueryPerformanceCounter(&at);
        const LONG slot = g_answer->sentPaints % paintprobe::kPaintRing;
        g_answer->sentPaintStart[slot] = g_paintStart;
        g_answer->sentPaintEnd[slot] = at.QuadPart;
        ::InterlockedIncrement(&g_answer->sentPaints);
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
