#pragma once
// The monitor's hidden top-level window: the tool finds it by its title and posts it the
// settings-applied message; control invocations send it their requests.
#include <windows.h>

class ApplyTimes;
class BlockRecorder;
class MonitorOptions;
class SharedSection;

class MonitorWindow {
public:
    MonitorWindow(const MonitorOptions& options, SharedSection& section, BlockRecorder& recorder,
                  ApplyTimes& times);
    MonitorWindow(const MonitorWindow&) = delete;
    MonitorWindow& operator=(const MonitorWindow&) = delete;

    bool create(HINSTANCE instance);
    HWND handle() const { return hwnd_; }
    // Releases the mutex held since start after `ms` milliseconds.
    void releaseMutexAfter(DWORD ms);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void settingsApplied();
    // Posts `message` (wParam 0, lParam 0) to the tool's main window, found by its title.
    bool postToTool(UINT message) const;
    // Posts the answer to an apply now, or later by a timer; returns when it was posted (0: not
    // now).
    LONGLONG answerApply();
    LRESULT copyData(const COPYDATASTRUCT& data);

    const MonitorOptions& options_;
    SharedSection& section_;
    BlockRecorder& recorder_;
    ApplyTimes& times_;
    HWND hwnd_ = nullptr;
    UINT_PTR nextTimer_ = 1;  // answer timers count up from here
    static const UINT_PTR kReleaseMutexTimer = 0x7FFF0000;
};
