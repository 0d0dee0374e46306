#include "skin/MenuHook.h"

#include <windows.h>

#include <memory>
#include <unordered_map>

#include "skin/GdiHandles.h"

namespace {

const wchar_t kOldProcProp[] = L"CoolMenu_oldProc";
const UINT kMenuSized = 0x1E2;  // sent to a menu window when it is sized

struct MenuWindowRecord {
    HWND hWnd;
};

HHOOK g_hook = nullptr;
std::unique_ptr<std::unordered_map<HWND, std::unique_ptr<MenuWindowRecord>>> g_records;

WNDPROC oldProc(HWND hWnd) { return reinterpret_cast<WNDPROC>(::GetPropW(hWnd, kOldProcProp)); }

bool hasRecord(HWND hWnd) { return g_records && g_records->count(hWnd) != 0; }

void paintFrame(HWND hWnd, HDC dc) {
    if (!dc) return;
    RECT r;
    ::GetWindowRect(hWnd, &r);
    ::OffsetRect(&r, -r.left, -r.top);
    const COLORREF colours[3] = {RGB(255, 0, 0), RGB(30, 30, 30), RGB(30, 30, 30)};
    for (COLORREF c : colours) {
        GdiBrush brush(::CreateSolidBrush(c));
        if (brush) ::FrameRect(dc, &r, brush.get());
        ::InflateRect(&r, -1, -1);
    }
}

// Gives the window its own procedure back and forgets it.
void release(HWND hWnd) {
    if (!hasRecord(hWnd)) return;
    WNDPROC previous = oldProc(hWnd);
    if (previous) ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    ::RemovePropW(hWnd, kOldProcProp);
    g_records->erase(hWnd);
}

LRESULT CALLBACK menuFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC previous = oldProc(hWnd);
    auto callPrevious = [&]() -> LRESULT {
        return previous ? ::CallWindowProcW(previous, hWnd, message, wParam, lParam)
                        : ::DefWindowProcW(hWnd, message, wParam, lParam);
    };
    switch (message) {
        case WM_NCPAINT:
            if (hasRecord(hWnd)) {
                WholeWindowDC dc(hWnd);
                paintFrame(hWnd, dc.get());
                return 0;
            }
            return callPrevious();
        case WM_PAINT: {
            // Where the platform draws the menu's border inside the client area (Wine does), the
            // frame painted with the non-client area is drawn over: paint it again on top.
            LRESULT r = callPrevious();
            if (hasRecord(hWnd)) {
                WholeWindowDC dc(hWnd);
                paintFrame(hWnd, dc.get());
            }
            return r;
        }
        case WM_PRINT: {
            LRESULT r = callPrevious();
            if (hasRecord(hWnd)) paintFrame(hWnd, reinterpret_cast<HDC>(wParam));
            return r;
        }
        case WM_SHOWWINDOW:
            if (wParam == 0) {
                release(hWnd);
            }
            return previous ? ::CallWindowProcW(previous, hWnd, message, wParam, lParam)
                            : ::DefWindowProcW(hWnd, message, wParam, lParam);
        case WM_NCDESTROY:
            release(hWnd);
            return previous ? ::CallWindowProcW(previous, hWnd, message, wParam, lParam)
                            : ::DefWindowProcW(hWnd, message, wParam, lParam);
        default:
            return callPrevious();
    }
}

LRESULT CALLBACK callWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_records) {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp && (cwp->message == WM_CREATE || cwp->message == kMenuSized)) {
            wchar_t cls[10] = {};
            int n = ::GetClassNameW(cwp->hwnd, cls, 10);
            if (n == 6 && lstrcmpW(cls, L"#32768") == 0 && !::GetPropW(cwp->hwnd, kOldProcProp)) {
                auto& rec = (*g_records)[cwp->hwnd];
                if (!rec) rec.reset(new MenuWindowRecord{cwp->hwnd});
                LONG_PTR current = ::GetWindowLongPtrW(cwp->hwnd, GWLP_WNDPROC);
                if (current &&
                    ::SetPropW(cwp->hwnd, kOldProcProp, reinterpret_cast<HANDLE>(current))) {
                    if (!::SetWindowLongPtrW(cwp->hwnd, GWLP_WNDPROC,
                                             reinterpret_cast<LONG_PTR>(&menuFrameProc)))
                        ::RemovePropW(cwp->hwnd, kOldProcProp);
                }
            }
        }
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

void InstallMenuHook() {
    if (g_hook) return;
    g_records.reset(new std::unordered_map<HWND, std::unique_ptr<MenuWindowRecord>>());
    g_records->reserve(1000);
    g_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &callWndProcHook, nullptr, ::GetCurrentThreadId());
}

void RemoveMenuHook() {
    if (g_records) {
        for (auto& entry : *g_records) {
            HWND h = entry.first;
            WNDPROC previous = oldProc(h);
            if (previous && ::IsWindow(h))
                ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            ::RemovePropW(h, kOldProcProp);
        }
        g_records.reset();
    }
    if (g_hook) {
        ::UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
}

int MenuHookWindowCount() { return g_records ? static_cast<int>(g_records->size()) : 0; }
