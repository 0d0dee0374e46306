#pragma once
// What is in front, for the program links: the platform's foreground event (an event hook out of
// context, no polling; its callback only posts), the full path of the program whose window came
// to the front, and whether the configuration tool runs (its main window, found by its title; the
// end of its process is posted too, so that the links take effect again when it closes).
//
// Wine sends no foreground event. There a low-level mouse hook of its own thread posts a check of
// the window in front at every mouse button press and release (the clicks that bring a window to
// the front), and the monitor checks once more a moment after a release.
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "framework/KernelHandle.h"
#include "monitor/core/ProgramLinksFollower.h"

namespace monitor {

class ForegroundWatch {
public:
    // `programFolder` ends in a backslash: the tool and the monitor there never get links.
    explicit ForegroundWatch(std::wstring programFolder);
    ~ForegroundWatch();
    ForegroundWatch(const ForegroundWatch&) = delete;
    ForegroundWatch& operator=(const ForegroundWatch&) = delete;

    // Posts `message` to `notify` (lParam: the window now in front) at every change of the
    // window in front, and `toolEnded` when a tool seen running has ended; under Wine `check`
    // (wParam 1 after a button release) at every mouse click instead. False when no hook could be
    // set.
    bool start(HWND notify, UINT message, UINT toolEnded, UINT check);
    void stop();
    // True when `window` is a window in front other than the one last noted, and notes it.
    bool noteForeground(HWND window);
    // True for a window of the monitor itself (its menu, its notices).
    static bool ownWindow(HWND window);

    // What `window` belongs to.
    Foreground describe(HWND window) const;
    // The window in front now, described.
    Foreground current() const { return describe(::GetForegroundWindow()); }
    // Whether the tool's main window exists; while it does, the end of its process is watched.
    bool toolRuns();
    // A posted `toolEnded` arrived: the watch of that process is over.
    void toolEndedSeen();

    // The tool, the monitor and the command line of the program folder: they never get links.
    bool ownProgram(std::u16string_view path) const;

    // The full path of the program of `processId`, empty when it cannot be read.
    static std::wstring programPath(DWORD processId);

private:
    static void CALLBACK eventProc(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object,
                                   LONG child, DWORD thread, DWORD time);
    static void CALLBACK processEnded(void* context, BOOLEAN timedOut);
    static LRESULT CALLBACK clickHook(int code, WPARAM message, LPARAM data);
    static bool platformSendsForegroundEvent();
    void endToolWatch();

    std::wstring folder_;
    HWINEVENTHOOK hook_ = nullptr;
    HWND notify_ = nullptr;
    UINT toolEnded_ = 0;
    KernelHandle toolProcess_;
    DWORD toolProcessId_ = 0;
    HANDLE toolWait_ = nullptr;  // the thread pool's wait on toolProcess_
    HWND last_ = nullptr;
    std::thread clickThread_;  // under Wine: the mouse hook's thread
    std::atomic<DWORD> clickThreadId_{0};
};

}  // namespace monitor
