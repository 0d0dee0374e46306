/*
 * Wraps one top-level window whose procedure reaches its object through GWLP_USERDATA, set at
 * WM_NCCREATE. create opens the optional append-only log and makes the window; handle logs
 * messages 1024..32767 (plus input when shown) and notes the last such number in lastMessage_. run
 * pumps until WM_DESTROY posts WM_QUIT, while waitFor pumps by hand and watches lastMessage_ for
 * one awaited number.
 */
#include "wmsg/FakeToolWindow.h"

#include <cstdio>

namespace {

const wchar_t kClassName[] = L"Thrymax2FakeTool";

}  // namespace

FakeToolWindow::~FakeToolWindow() {
    if (hwnd_ != nullptr) DestroyWindow(hwnd_);
    if (logFile_ != INVALID_HANDLE_VALUE) CloseHandle(logFile_);
}

bool FakeToolWindow::create(HINSTANCE instance, const std::wstring& title,
                            const std::wstring& logPath, bool show) {
    if (!logPath.empty()) {
        // OPEN_ALWAYS creates the log if absent and FILE_APPEND_DATA puts each write at its end;
        // the share flags let a test read the log while this window keeps it open.
        logFile_ =
            CreateFileW(logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (logFile_ == INVALID_HANDLE_VALUE) return false;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &FakeToolWindow::windowProc;
    wc.hInstance = instance;
    wc.style = CS_DBLCLKS;
    wc.hbrBackground = CreateSolidBrush(kFillColor);
    wc.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // `this` travels as the creation parameter so windowProc can bind the object before
    // CreateWindowExW returns.
    hwnd_ = CreateWindowExW(0, kClassName, title.c_str(), WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                            40, 40, 240, 120, nullptr, nullptr, instance, this);
    if (hwnd_ == nullptr) return false;
    logInput_ = show;
    if (show) ShowWindow(hwnd_, SW_SHOW);
    return true;
}

LRESULT CALLBACK FakeToolWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // Storing the object at WM_NCCREATE routes that and every later message to handle;
        // messages that arrive earlier find no pointer and go to DefWindowProcW.
        auto* self =
            static_cast<FakeToolWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FakeToolWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

void FakeToolWindow::log(UINT message, WPARAM wParam, LPARAM lParam) {
    if (logFile_ == INVALID_HANDLE_VALUE) return;
    char line[96];
    // One text line per message, e.g. message 1257 with wParam 3 and lParam -1 gives "1257 3 -1".
    const int length =
        std::snprintf(line, sizeof line, "%u %llu %lld\n", message,
                      static_cast<unsigned long long>(wParam), static_cast<long long>(lParam));
    DWORD written = 0;
    WriteFile(logFile_, line, static_cast<DWORD>(length), &written, nullptr);
}

LRESULT FakeToolWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const bool input = (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK) ||
                       message == WM_KEYDOWN || message == WM_KEYUP;
    if (logInput_ && input) log(message, wParam, lParam);
    // Logged whenever a log file is open, regardless of logInput_, and answered with 0; waitFor
    // sees the number through lastMessage_.
    if (message >= WM_USER && message < WM_APP) {
        log(message, wParam, lParam);
        lastMessage_ = message;
        return 0;
    }
    if (message == WM_DESTROY) {
        closed_ = true;
        hwnd_ = nullptr;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void FakeToolWindow::run() {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

bool FakeToolWindow::waitFor(UINT message, DWORD timeoutMs) {
    // Cleared first so a message that arrived before this call does not count.
    lastMessage_ = 0;
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT, as posted by the WM_DESTROY handling, ends the wait at once.
            if (msg.message == WM_QUIT) return false;
            DispatchMessageW(&msg);
            if (lastMessage_ == message) return true;
        }
        if (closed_) return false;
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) return false;
        // Sleeps until new input arrives or the deadline passes, e.g. timeoutMs 5000 started at
        // tick 1000 gives deadline 6000, so at tick 5200 the wait lasts at most 800 ms.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(deadline - now),
                                  QS_ALLINPUT);
    }
}
