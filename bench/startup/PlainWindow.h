#pragma once
// The smallest window a program can show: a black pop-up that ends the program when closed. The
// start-up benchmarks time how long programs take to show one.
#include <windows.h>

namespace bench {

inline LRESULT CALLBACK plainWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(h, m, w, l);
}

// Shows the window titled `title` and runs its messages until it is closed; 1 when it could not
// be made.
inline int RunPlainWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = plainWindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = className;
    ::RegisterClassW(&wc);
    HWND h = ::CreateWindowExW(0, className, title, WS_POPUP | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                               nullptr, instance, nullptr);
    if (!h) return 1;
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return 0;
}

}  // namespace bench
