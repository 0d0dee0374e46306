// ProgramWindow: a plain test window standing for a game or another program. It prints "ready"
// once shown and "active <us>" (performance counter in microseconds) each time it becomes the
// active window. Test fixture; never installed.
//
//   ProgramWindow.exe [--title TEXT] [--at X Y] [--watch]
//
// --watch (for the benchmark): after each activation, for up to two seconds, it looks every
// millisecond at the active profile (1..5) in the monitor's shared section and at the system's
// pointer speed in the registry, and prints "profile N <us>" and "speed TEXT <us>" first as they
// are and then at each change.
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

namespace {

bool g_watch = false;
std::atomic<long long> g_activated{0};

long long nowMicroseconds() {
    LARGE_INTEGER frequency;
    LARGE_INTEGER counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return counter.QuadPart / frequency.QuadPart * 1000000 +
           counter.QuadPart % frequency.QuadPart * 1000000 / frequency.QuadPart;
}

std::wstring pointerSpeed(HKEY key) {
    wchar_t text[32] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, L"MouseSensitivity", nullptr, &type, reinterpret_cast<BYTE*>(text),
                         &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return L"";
    }
    return text;
}

// From the activation at `since`, for two seconds or until the next activation: the profile and
// the speed as they are at first, then each change. The section is mapped once and read from
// memory; the registry, which costs a call to the server each time, is looked at only for 300 ms
// from the profile's last change (the monitor sets the pointer right after writing the section).
void watch(long long since) {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, L"Q391B_Gaming_Mouse_ShareData");
    const volatile int* block =
        mapping != nullptr
            ? static_cast<const volatile int*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 8))
            : nullptr;
    HKEY key = nullptr;
    RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Mouse", 0, KEY_QUERY_VALUE, &key);
    int profile = -2;
    long long profileSeen = 0;
    std::wstring speed = L"?";
    while (nowMicroseconds() - since < 2000000 && g_activated.load() == since) {
        const int nowProfile = block != nullptr ? block[1] : -1;
        if (nowProfile != profile) {
            profile = nowProfile;
            profileSeen = nowMicroseconds();
            std::printf("profile %d %lld\n", profile + 1, profileSeen);
            std::fflush(stdout);
        }
        if (key != nullptr && nowMicroseconds() - profileSeen < 300000) {
            const std::wstring nowSpeed = pointerSpeed(key);
            if (nowSpeed != speed) {
                speed = nowSpeed;
                std::printf("speed %ls %lld\n", speed.c_str(), nowMicroseconds());
                std::fflush(stdout);
            }
        }
        Sleep(1);
    }
    if (key != nullptr) RegCloseKey(key);
    if (block != nullptr) UnmapViewOfFile(const_cast<int*>(block));
    if (mapping != nullptr) CloseHandle(mapping);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) {
                const long long now = nowMicroseconds();
                std::printf("active %lld\n", now);
                std::fflush(stdout);
                if (g_watch) {
                    g_activated.store(now);
                    std::thread(watch, now).detach();
                }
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
        } else if (std::wcscmp(argv[i], L"--watch") == 0) {
            g_watch = true;
        } else if (std::wcscmp(argv[i], L"--at") == 0 && i + 2 < argc && number(argv[i + 1], x) &&
                   number(argv[i + 2], y)) {
            i += 2;
        } else {
            std::fprintf(stderr, "usage: ProgramWindow.exe [--title TEXT] [--at X Y] [--watch]\n");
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
