#include "ControlsTestSupport.h"

#include <cstdint>
#include <cstdio>

#include "framework/CWnd.h"
#include "wmsg/GdiHandleCount.h"

namespace {

std::wstring widen(const std::string& s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

std::string Narrow(const std::wstring& text) {
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                        nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

bool Xdo(const std::string& arguments) {
    // Wine starts the Unix program, but the exit code it reports for one is not the program's:
    // the shell writes the status to a file beside, which is read back once it appears. The name
    // is one this call made for itself: process ids are no unique name, since the test programs
    // of other Wine prefixes (window tests run side by side) count them from the same start.
    wchar_t reserved[MAX_PATH] = L"";
    if (!::GetTempFileNameW(L"Z:\\tmp", L"xdo", 0, reserved)) return false;
    std::string status;
    for (const wchar_t* c = reserved + 2; *c; ++c) status += *c == L'\\' ? '/' : static_cast<char>(*c);
    status += ".status";
    std::wstring command = L"/bin/sh -c \"/usr/bin/xdotool " + widen(arguments) +
                           L" >/dev/null 2>&1; echo $? >" + widen(status) + L".tmp && mv " +
                           widen(status) + L".tmp " + widen(status) + L"\"";
    // The program gets standard handles of its own: sharing this process's would disturb its
    // buffered output.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE nul =
        ::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = si.hStdOutput = si.hStdError = nul;
    PROCESS_INFORMATION pi{};
    const BOOL started = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &si, &pi);
    ::CloseHandle(nul);
    if (!started) {
        ::DeleteFileW(reserved);
        return false;
    }
    // For a Unix program Wine reports success without real process and thread handles: the
    // fields hold no handle or a stray value, and closing a stray value closes whatever handle of
    // this process it happens to name (once it was standard output, so the rest of the test
    // run's output was lost). Only handles that are the started process's are closed.
    if (pi.hThread && ::GetThreadId(pi.hThread) == pi.dwThreadId && pi.dwThreadId != 0)
        ::CloseHandle(pi.hThread);
    if (pi.hProcess && ::GetProcessId(pi.hProcess) == pi.dwProcessId && pi.dwProcessId != 0)
        ::CloseHandle(pi.hProcess);
    // The X events it causes wait in the queue until the caller pumps its messages.
    std::wstring file = L"Z:" + widen(status);
    for (wchar_t& c : file)
        if (c == L'/') c = L'\\';
    const DWORD start = ::GetTickCount();
    while (::GetFileAttributesW(file.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (::GetTickCount() - start > 20000) {
            std::fprintf(stderr, "xdotool %s: no answer\n", arguments.c_str());
            ::DeleteFileW(reserved);
            return false;
        }
        ::Sleep(5);
    }
    int code = -1;
    if (FILE* f = _wfopen(file.c_str(), L"r")) {
        if (std::fscanf(f, "%d", &code) != 1) code = -1;
        std::fclose(f);
    }
    ::DeleteFileW(file.c_str());
    ::DeleteFileW(reserved);
    if (code != 0) std::fprintf(stderr, "xdotool %s: exit %d\n", arguments.c_str(), code);
    return code == 0;
}

bool XFocus(HWND wnd) {
    HWND top = ::GetAncestor(wnd, GA_ROOT);
    const auto xid = reinterpret_cast<std::uintptr_t>(::GetPropW(top, L"__wine_x11_whole_window"));
    if (!xid) return false;
    const bool ok = Xdo("windowfocus " + std::to_string(xid));
    // Without a window manager the X focus alone does not activate the window.
    ::SetForegroundWindow(top);
    return ok && PumpUntil([&] { return ::GetForegroundWindow() == top; }, 2000);
}

bool XClick(int x, int y, int button, int repeat) {
    return Xdo("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click --repeat " +
               std::to_string(repeat) + " --delay 80 " + std::to_string(button));
}

bool XKeys(const std::string& keys) { return Xdo("key --delay 40 " + keys); }

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        if (done()) return true;
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

int GdiObjectCount() {
    GdiHandleCount count;
    return count.read(::GetCurrentProcessId()) ? count.total : -1;
}

HWND FindThreadDialog(DWORD thread, UINT childId) {
    struct Search {
        UINT id;
        HWND found;
    } search{childId, nullptr};
    ::EnumThreadWindows(
        thread,
        [](HWND wnd, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            if (::IsWindowVisible(wnd) && ::GetDlgItem(wnd, static_cast<int>(s->id))) {
                s->found = wnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const DWORD start = ::GetTickCount();
    while (!done()) {
        if (static_cast<int>(::GetTickCount() - start) > timeoutMs) return false;
        ::Sleep(10);
    }
    return true;
}

POINT CentreOf(HWND wnd) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
