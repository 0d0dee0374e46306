/*
 * Tells the monitor's window which window came to the front, for the program links. Where ntdll
 * exports wine_get_version, start runs a thread with a low-level mouse hook that posts a check at
 * each button press and release. Elsewhere it sets an out-of-context foreground event hook whose
 * callback posts the window. The monitor's window then calls noteForeground to drop repeats and
 * describe to turn the window into a program path or NeverSwitches. toolRuns finds the tool by its
 * title and sets a one-shot thread-pool wait on its process that posts toolEnded; toolEndedSeen
 * and stop end that wait.
 */
#include "monitor/ForegroundWatch.h"

#include <cwchar>
#include <vector>

#include "settings/Utf16Text.h"
#include "settings/ProductNames.h"

namespace monitor {

namespace {

// The window the hook's callback posts to: one watch per process, and the callback runs on the
// thread that set the hook.
HWND g_notify = nullptr;
UINT g_message = 0;
// Atomic because clickHook reads it on the click thread while start and stop write it on the
// monitor's thread.
std::atomic<HWND> g_clickNotify{nullptr};
// Written before the click thread starts and only read by the hook after that.
UINT g_check = 0;

// The programs of this folder that never get links.
const wchar_t* const kOwnPrograms[] = {L"Thrymax2.exe", L"Thrymax2Monitor.exe", L"Thrymax2Ctl.exe"};

// The desktop and the taskbar (with its notification area), and the notification area Wine shows
// on its own where no window manager offers one.
const wchar_t* const kShellClasses[] = {L"Progman",
                                        L"WorkerW",
                                        L"Shell_TrayWnd",
                                        L"Shell_SecondaryTrayWnd",
                                        L"NotifyIconOverflowWindow",
                                        L"__winex11_standalone_tray"};

// Gives 0 for a null window, or when the window's process cannot be read.
DWORD processOf(HWND window) {
    DWORD processId = 0;
    if (window != nullptr) ::GetWindowThreadProcessId(window, &processId);
    return processId;
}

}  // namespace

ForegroundWatch::ForegroundWatch(std::wstring programFolder) : folder_(std::move(programFolder)) {}

ForegroundWatch::~ForegroundWatch() { stop(); }

// A missing ntdll handle also counts as a platform that sends the event.
bool ForegroundWatch::platformSendsForegroundEvent() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll == nullptr || ::GetProcAddress(ntdll, "wine_get_version") == nullptr;
}

bool ForegroundWatch::start(HWND notify, UINT message, UINT toolEnded, UINT check) {
    // Stopping first means a second start leaves no older hook, thread or tool wait behind.
    stop();
    notify_ = notify;
    toolEnded_ = toolEnded;
    // Seeded with the window in front now, so the first noteForeground of that same window reports
    // no change.
    last_ = ::GetForegroundWindow();
    if (platformSendsForegroundEvent()) {
        g_notify = notify;
        g_message = message;
        hook_ = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                  &ForegroundWatch::eventProc, 0, 0,
                                  WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        return hook_ != nullptr;
    }
    g_check = check;
    g_clickNotify.store(notify);
    // A manual-reset event, initially unset. start blocks on it until the thread has tried to set
    // its hook, so start can return whether it worked.
    HANDLE ready = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (ready == nullptr) return false;
    // Captured by reference: the thread writes it before SetEvent, and start reads it only after
    // the wait.
    std::atomic<bool> hooked{false};
    clickThread_ = std::thread([this, ready, &hooked] {
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
        // The id is published only after the queue exists, so the WM_QUIT that stop posts has a
        // queue to land in.
        clickThreadId_.store(::GetCurrentThreadId());
        // A low-level mouse hook is called through its thread's message loop, which is why this
        // thread runs GetMessageW until WM_QUIT.
        HHOOK hook = ::SetWindowsHookExW(WH_MOUSE_LL, &ForegroundWatch::clickHook,
                                         ::GetModuleHandleW(nullptr), 0);
        hooked.store(hook != nullptr);
        ::SetEvent(ready);
        // Without a hook the thread ends at once, and start joins it below.
        if (hook == nullptr) return;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
        ::UnhookWindowsHookEx(hook);
    });
    ::WaitForSingleObject(ready, INFINITE);
    ::CloseHandle(ready);
    // The thread has already returned. Clearing the id keeps a later stop from posting to it.
    if (!hooked.load()) {
        clickThread_.join();
        clickThreadId_.store(0);
        return false;
    }
    return true;
}

void ForegroundWatch::stop() {
    if (hook_ != nullptr) {
        ::UnhookWinEvent(hook_);
        hook_ = nullptr;
    }
    // With the targets cleared, a callback still on its way posts nothing.
    g_notify = nullptr;
    g_clickNotify.store(nullptr);
    if (clickThread_.joinable()) {
        ::PostThreadMessageW(clickThreadId_.load(), WM_QUIT, 0, 0);
        clickThread_.join();
        clickThreadId_.store(0);
    }
    endToolWatch();
}

LRESULT CALLBACK ForegroundWatch::clickHook(int code, WPARAM message, LPARAM data) {
    // Returns at once: only a post, and the event goes on untouched.
    if (code == HC_ACTION) {
        switch (message) {
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_XBUTTONDOWN:
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
            case WM_MBUTTONUP:
            case WM_XBUTTONUP: {
                // wParam 1 marks a release, after which the monitor checks once more a moment
                // later.
                const bool release = message == WM_LBUTTONUP || message == WM_RBUTTONUP ||
                                     message == WM_MBUTTONUP || message == WM_XBUTTONUP;
                HWND notify = g_clickNotify.load();
                if (notify != nullptr) ::PostMessageW(notify, g_check, release ? 1 : 0, 0);
                break;
            }
        }
    }
    // The click is always passed on; the hook never swallows input.
    return ::CallNextHookEx(nullptr, code, message, data);
}

// For example, with the sequence A, null, A, neither the null nor the second A reports a change,
// since last_ is still A.
bool ForegroundWatch::noteForeground(HWND window) {
    // No window in front is the moment between two (Wine passes through it at every change).
    if (window == nullptr || window == last_) return false;
    last_ = window;
    return true;
}

bool ForegroundWatch::ownWindow(HWND window) {
    return window != nullptr && processOf(window) == ::GetCurrentProcessId();
}

void CALLBACK ForegroundWatch::eventProc(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG,
                                         DWORD, DWORD) {
    // Returns at once: the monitor's window does the work.
    if (event == EVENT_SYSTEM_FOREGROUND && object == OBJID_WINDOW && g_notify != nullptr) {
        ::PostMessageW(g_notify, g_message, 0, reinterpret_cast<LPARAM>(window));
    }
}

// For example, the buffer grows 260, 1040, 4160, 16640, 66560 while the error is
// ERROR_INSUFFICIENT_BUFFER. A failure at 66560 (at least 32768) gives an empty path. On success,
// size holds the characters written without the terminator.
std::wstring ForegroundWatch::programPath(DWORD processId) {
    if (processId == 0) return {};
    KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return {};
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        DWORD size = static_cast<DWORD>(buffer.size());
        if (::QueryFullProcessImageNameW(process.get(), 0, buffer.data(), &size)) {
            return std::wstring(buffer.data(), size);
        }
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER || buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 4);
    }
}

Foreground ForegroundWatch::describe(HWND window) const {
    Foreground front;
    if (window == nullptr) return front;
    // GA_ROOTOWNER makes a dialog or owned popup count as the program that owns it.
    HWND root = ::GetAncestor(window, GA_ROOTOWNER);
    if (root == nullptr) root = window;
    if (root == ::GetDesktopWindow() || root == ::GetShellWindow()) {
        front.kind = Foreground::Kind::NeverSwitches;
        return front;
    }
    wchar_t className[64] = {};
    ::GetClassNameW(root, className, 64);
    for (const wchar_t* shell : kShellClasses) {
        if (std::wcscmp(className, shell) == 0) {
            front.kind = Foreground::Kind::NeverSwitches;
            return front;
        }
    }
    // When the tool's window is not found, processOf gives 0, which matches only a root whose
    // process could not be read.
    const DWORD processId = processOf(root);
    // The monitor's own windows and notices, and the tool with all of its dialogs.
    if (processId == ::GetCurrentProcessId() ||
        processId == processOf(::FindWindowW(
                         nullptr, reinterpret_cast<LPCWSTR>(product::kMainWindowTitle)))) {
        front.kind = Foreground::Kind::NeverSwitches;
        return front;
    }
    const std::wstring path = programPath(processId);
    // An unreadable path returns the default-built Foreground with no program.
    if (path.empty()) return front;
    front.program = thrymax::fromWide(path);
    front.kind =
        ownProgram(front.program) ? Foreground::Kind::NeverSwitches : Foreground::Kind::Program;
    // A NeverSwitches result carries no program path.
    if (front.kind == Foreground::Kind::NeverSwitches) front.program.clear();
    return front;
}

bool ForegroundWatch::ownProgram(std::u16string_view path) const {
    for (const wchar_t* own : kOwnPrograms) {
        // folder_ ends in a backslash, so folder_ plus the name is the full path that samePath
        // compares against.
        if (ProgramLinks::samePath(path, thrymax::fromWide(folder_ + own))) return true;
    }
    return false;
}

bool ForegroundWatch::toolRuns() {
    HWND tool = ::FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(product::kMainWindowTitle));
    // With the window gone, the tool still counts as running while its process wait is registered,
    // until toolEnded is handled.
    if (tool == nullptr) return toolWait_ != nullptr;
    const DWORD processId = processOf(tool);
    // The same process seen again keeps its existing wait; only a new process id replaces the
    // watch.
    if (processId != 0 && processId != toolProcessId_) {
        endToolWatch();
        toolProcess_.reset(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        toolProcessId_ = processId;  // before the wait: its callback reads it
        if (!toolProcess_ || !::RegisterWaitForSingleObject(&toolWait_, toolProcess_.get(),
                                                            &ForegroundWatch::processEnded, this,
                                                            INFINITE, WT_EXECUTEONLYONCE)) {
            // Everything is reset, so the next toolRuns tries this process again.
            toolWait_ = nullptr;
            toolProcess_.reset();
            toolProcessId_ = 0;
        }
    }
    return true;
}

// Runs on a thread-pool thread once. The process id goes out as wParam with the message.
void CALLBACK ForegroundWatch::processEnded(void* context, BOOLEAN) {
    auto* self = static_cast<ForegroundWatch*>(context);
    ::PostMessageW(self->notify_, self->toolEnded_, self->toolProcessId_, 0);
}

void ForegroundWatch::toolEndedSeen() { endToolWatch(); }

void ForegroundWatch::endToolWatch() {
    if (toolWait_ != nullptr) {
        // Waits until a callback on its way has finished.
        ::UnregisterWaitEx(toolWait_, INVALID_HANDLE_VALUE);
        toolWait_ = nullptr;
    }
    // The handle is closed only after the wait on it is unregistered.
    toolProcess_.reset();
    // Clearing the id lets the next toolRuns start a wait even for a process it saw before.
    toolProcessId_ = 0;
}

}  // namespace monitor
