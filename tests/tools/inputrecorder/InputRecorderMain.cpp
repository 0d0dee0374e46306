// InputRecorder: a plain test window that writes every key, mouse-button and wheel message it
// receives to standard output, one line each, with the time it arrived (performance counter in
// microseconds). Mouse moves are written only with --moves. Test fixture; never installed.
//
//   InputRecorder.exe [--title TEXT] [--moves] [--at X Y]
//
// --at places the window's top-left corner at screen point X,Y (default 100,100), for example
// beside another program's window.
// Lines: "<us> key down|up 0x4B", "<us> syskey down|up 0x12", "<us> button down|up left|right|
// middle|back|forward", "<us> wheel 120", "<us> hwheel -120", "<us> move X Y" (screen),
// "<us> char 0x61"; "ready" once the window shows; "active" when it becomes the active window.
#include <windows.h>
#include <windowsx.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>

namespace {

bool g_moves = false;

long long nowMicroseconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / frequency.QuadPart * 1000000 +
           counter.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

void line(const char* format, ...) {
    char text[160];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    std::printf("%lld %s\n", nowMicroseconds(), text);
    std::fflush(stdout);
}

const char* xbutton(WPARAM wParam) {
    return GET_XBUTTON_WPARAM(wParam) == XBUTTON1 ? "back" : "forward";
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            line("key down 0x%02X", static_cast<unsigned>(wParam));
            return 0;
        case WM_KEYUP:
            line("key up 0x%02X", static_cast<unsigned>(wParam));
            return 0;
        case WM_SYSKEYDOWN:
            line("syskey down 0x%02X", static_cast<unsigned>(wParam));
            return 0;
        case WM_SYSKEYUP:
            line("syskey up 0x%02X", static_cast<unsigned>(wParam));
            return 0;
        case WM_CHAR:
            line("char 0x%02X", static_cast<unsigned>(wParam));
            return 0;
        case WM_LBUTTONDOWN:
            line("button down left");
            return 0;
        case WM_LBUTTONUP:
            line("button up left");
            return 0;
        case WM_LBUTTONDBLCLK:
            line("button down left");
            return 0;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            line("button down right");
            return 0;
        case WM_RBUTTONUP:
            line("button up right");
            return 0;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            line("button down middle");
            return 0;
        case WM_MBUTTONUP:
            line("button up middle");
            return 0;
        case WM_XBUTTONDOWN:
        case WM_XBUTTONDBLCLK:
            line("button down %s", xbutton(wParam));
            return TRUE;
        case WM_XBUTTONUP:
            line("button up %s", xbutton(wParam));
            return TRUE;
        case WM_MOUSEWHEEL:
            line("wheel %d", GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_MOUSEHWHEEL:
            line("hwheel %d", GET_WHEEL_DELTA_WPARAM(wParam));
            return 0;
        case WM_MOUSEMOVE:
            if (g_moves) {
                POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                ClientToScreen(window, &p);
                line("move %ld %ld", p.x, p.y);
            }
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                std::printf("active\n");
                std::fflush(stdout);
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* title = L"Thrymax Input Recorder";
    int left = 100;
    int top = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else if (std::wcscmp(argv[i], L"--moves") == 0) {
            g_moves = true;
        } else if (std::wcscmp(argv[i], L"--at") == 0 && i + 2 < argc) {
            left = static_cast<int>(std::wcstol(argv[i + 1], nullptr, 10));
            top = static_cast<int>(std::wcstol(argv[i + 2], nullptr, 10));
            i += 2;
        } else {
            std::fprintf(stderr, "usage: InputRecorder.exe [--title TEXT] [--moves] [--at X Y]\n");
            return 1;
        }
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"ThrymaxInputRecorder";
    if (!RegisterClassW(&windowClass)) return 2;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW, left,
                                  top, 600, 400, nullptr, nullptr, instance, nullptr);
    if (!window) return 2;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    UpdateWindow(window);
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
