// The tool's own floor for start-up figures: the trivial window, started with what the tool does
// before it reads its first skin: the common controls 6 manifest, the common controls, OLE and
// GDI+ started. Whatever the tool takes beyond this window is its own skin work.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <gdiplus.h>

static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(h, m, w, l);
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"FloorWindow";
    ::RegisterClassW(&wc);
    HWND h = ::CreateWindowExW(0, L"FloorWindow", L"Floor Window", WS_POPUP | WS_VISIBLE, 0, 0, 900,
                               600, nullptr, nullptr, instance, nullptr);
    int result = 1;
    if (h) {
        MSG msg;
        while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        result = 0;
    }
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return result;
}
