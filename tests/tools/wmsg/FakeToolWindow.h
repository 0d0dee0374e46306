#pragma once
// A top-level window that takes the tool's place for tests of the monitor: it carries the tool's
// title, logs every message of the range 1024..32767 it receives, and can wait for one of them.
// Shown, it also serves the harness's own tests: its client area is filled with kFillColor and
// mouse-button and key messages are logged as well.
#include <windows.h>

#include <string>

class FakeToolWindow {
public:
    FakeToolWindow() = default;
    FakeToolWindow(const FakeToolWindow&) = delete;
    FakeToolWindow& operator=(const FakeToolWindow&) = delete;
    ~FakeToolWindow();

    static constexpr COLORREF kFillColor = RGB(40, 170, 100);

    // logPath may be empty (no log). The window is shown (and activated) and logs input
    // only when `show` is set.
    bool create(HINSTANCE instance, const std::wstring& title, const std::wstring& logPath,
                bool show);
    HWND handle() const { return hwnd_; }

    // Runs the message loop until the window is destroyed.
    void run();
    // Pumps messages until `message` arrives at this window; false after timeoutMs or when the
    // window was closed.
    bool waitFor(UINT message, DWORD timeoutMs);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void log(UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    HANDLE logFile_ = INVALID_HANDLE_VALUE;
    UINT lastMessage_ = 0;
    bool closed_ = false;
    bool logInput_ = false;
};
