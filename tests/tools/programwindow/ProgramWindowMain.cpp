// ProgramWindow: a plain test window standing for a game or another program. It prints "ready"
// once shown and "active <us>" (performance counter in microseconds) each time it becomes the
// active window. Test fixture; never installed.
//
//   ProgramWindow.exe --title TEXT --at X Y
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

long long nowMicroseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / frequency.QuadPart * 1000000 +
           counter.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                std::printf("active %lld\n", nowMicroseconds());
                std::fflush(stdout);
            }
            break;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool number(const wchar_t* text, int& value) {
    wchar_t* end = nullptr;
    const long parsed = std::wcstol(text, &end, 10);
    if (end == text || *end != L'\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* title = L"Thrymax Program Window";
    int x = 100;
    int y = 100;
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else if (std::wcscmp(argv[i], L"--at") == 0 && i + 2 < argc && number(argv[i + 1], x) &&
                   number(argv[i + 2], y)) {
            i += 2;
        } else {
            std::fprintf(stderr, "usage: ProgramWindow.exe [--title TEXT] [--at X Y]\n");
            return 1;
        }
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"ThrymaxProgramWindow";
    if (!RegisterClassW(&windowClass)) return 2;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW, x, y,
                                  300, 200, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 2;
    ShowWindow(window, SW_SHOWNOACTIVATE);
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
