#include "skin/MenuHook.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include "skin/CExMenuPictures.h"
#include "skin/GdiHandles.h"

namespace {

const wchar_t kMenuClass[] = L"#32768";  // the platform's pop-up menu windows
const UINT kMenuSized = 0x1E2;           // sent to a menu window when it is sized

// A menu window taken over. Its own procedure is kept here, not in a window property: a property
// is a round trip to the window server each time it is read, and the procedure is read for every
// message the menu window gets.
struct MenuWindowRecord {
    HWND hWnd;
    WNDPROC previous = nullptr;  // the window's own procedure
    bool destroying = false;     // its destruction has begun: given back for good
};

// Menu windows are caught as they are created, by a hook that runs only when a window is created
// or destroyed (and on a few other rare events). A hook on every message the thread sends would
// make each one cost a round trip to the window server, and a menu sends dozens while it opens.
// A menu window given back when hidden but kept alive is caught again when it is next sized: for
// as long as such a window exists, a second hook watches the messages sent to windows.
HHOOK g_createHook = nullptr;
HHOOK g_sizeHook = nullptr;
std::unique_ptr<std::unordered_map<HWND, std::unique_ptr<MenuWindowRecord>>> g_records;
std::unique_ptr<std::unordered_set<HWND>> g_hidden;  // given back when hidden, still alive

// The icon every menu window gives when asked for one, made once and freed with the hook.
struct IconDestroyer {
    void operator()(HICON icon) const { ::DestroyIcon(icon); }
};
std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer> g_blankIcon;

LRESULT CALLBACK callWndProcHook(int code, WPARAM wParam, LPARAM lParam);

void watchSizing(bool on) {
    if (on && !g_sizeHook) {
        g_sizeHook =
            ::SetWindowsHookExW(WH_CALLWNDPROC, &callWndProcHook, nullptr, ::GetCurrentThreadId());
    } else if (!on && g_sizeHook) {
        ::UnhookWindowsHookEx(g_sizeHook);
        g_sizeHook = nullptr;
    }
}

void forgetHidden(HWND hWnd) {
    if (g_hidden && g_hidden->erase(hWnd) && g_hidden->empty()) watchSizing(false);
}

bool isMenuWindow(HWND hWnd) {
    wchar_t cls[10] = {};
    const int n = ::GetClassNameW(hWnd, cls, 10);
    return n == 6 && lstrcmpW(cls, kMenuClass) == 0;
}

WNDPROC oldProc(HWND hWnd) {
    if (!g_records) return nullptr;
    const auto found = g_records->find(hWnd);
    return found != g_records->end() ? found->second->previous : nullptr;
}

bool hasRecord(HWND hWnd) { return g_records && g_records->count(hWnd) != 0; }

// A band `width` pixels wide just inside `outer`.
GdiRegion band(const RECT& outer, int width) {
    GdiRegion ring(::CreateRectRgnIndirect(&outer));
    GdiRegion inside(::CreateRectRgn(outer.left + width, outer.top + width, outer.right - width,
                                     outer.bottom - width));
    if (ring && inside) ::CombineRgn(ring.get(), ring.get(), inside.get(), RGN_DIFF);
    return ring;
}

// The frame: a red outer line and two dark grey lines, each band filled in one call (drawing on
// a window's context costs far more per call than the pixels it sets).
void paintFrame(HWND hWnd, HDC dc) {
    if (!dc) return;
    RECT r;
    ::GetWindowRect(hWnd, &r);
    ::OffsetRect(&r, -r.left, -r.top);
    GdiRegion red = band(r, 1);
    ::InflateRect(&r, -1, -1);
    GdiRegion grey = band(r, 2);
    GdiBrush redBrush(::CreateSolidBrush(RGB(255, 0, 0)));
    GdiBrush greyBrush(::CreateSolidBrush(RGB(30, 30, 30)));
    if (red && redBrush) ::FillRgn(dc, red.get(), redBrush.get());
    if (grey && greyBrush) ::FillRgn(dc, grey.get(), greyBrush.get());
}

// One blank pixel: a menu window shows its icon nowhere, but the window system asks each new
// top-level window for one as it is first shown and, told of none, loads the default program icon
// and converts it again for every menu opened.
HICON blankIcon() {
    if (!g_blankIcon) {
        const DWORD pixel = 0;
        const WORD maskRow = 0;
        GdiBitmap colour(::CreateBitmap(1, 1, 1, 32, &pixel));
        GdiBitmap mask(::CreateBitmap(1, 1, 1, 1, &maskRow));
        if (colour && mask) {
            ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
            g_blankIcon.reset(::CreateIconIndirect(&info));  // copies both bitmaps
        }
    }
    return g_blankIcon.get();
}

// Gives the window its own procedure back and forgets it. A window that stays alive is watched,
// to be taken over again when it is next sized.
void release(HWND hWnd, bool stillAlive) {
    if (!hasRecord(hWnd)) return;
    const bool watch = stillAlive && !(*g_records)[hWnd]->destroying;
    WNDPROC previous = oldProc(hWnd);
    if (previous) ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    g_records->erase(hWnd);
    if (watch && g_hidden) {
        g_hidden->insert(hWnd);
        watchSizing(true);
    }
}

LRESULT CALLBACK menuFrameProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Takes a menu window over: its procedure is kept in its record and replaced by the frame's.
void takeOver(HWND hWnd) {
    if (!g_records || oldProc(hWnd) || !isMenuWindow(hWnd)) return;
    forgetHidden(hWnd);
    const LONG_PTR current = ::GetWindowLongPtrW(hWnd, GWLP_WNDPROC);
    if (!current) return;
    auto& rec = (*g_records)[hWnd];
    if (!rec) rec.reset(new MenuWindowRecord{hWnd});
    rec->previous = reinterpret_cast<WNDPROC>(current);
    if (!::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&menuFrameProc)))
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
        case WM_GETICON:
            if (hasRecord(hWnd) && wParam == ICON_BIG)
                return reinterpret_cast<LRESULT>(blankIcon());
            return callPrevious();
        case WM_SHOWWINDOW:
            if (wParam == 0) {
                release(hWnd, true);
            }
            return previous ? ::CallWindowProcW(previous, hWnd, message, wParam, lParam)
                            : ::DefWindowProcW(hWnd, message, wParam, lParam);
        case WM_NCDESTROY:
            release(hWnd, false);
            return previous ? ::CallWindowProcW(previous, hWnd, message, wParam, lParam)
                            : ::DefWindowProcW(hWnd, message, wParam, lParam);
        default:
            return callPrevious();
    }
}

LRESULT CALLBACK callWndProcHook(int code, WPARAM wParam, LPARAM lParam) {
    const HHOOK self = g_sizeHook;
    if (code == HC_ACTION && g_records) {
        const CWPSTRUCT* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (cwp && g_hidden && g_hidden->count(cwp->hwnd)) {
            if (cwp->message == WM_CREATE || cwp->message == kMenuSized) {
                takeOver(cwp->hwnd);
            } else if (cwp->message == WM_NCDESTROY) {
                const LRESULT result = ::CallNextHookEx(self, code, wParam, lParam);
                forgetHidden(cwp->hwnd);  // may remove this hook
                return result;
            }
        }
    }
    return ::CallNextHookEx(self, code, wParam, lParam);
}

LRESULT CALLBACK cbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (g_records) {
        const HWND hWnd = reinterpret_cast<HWND>(wParam);
        if (code == HCBT_CREATEWND) {
            takeOver(hWnd);
        } else if (code == HCBT_DESTROYWND) {
            const auto found = g_records->find(hWnd);
            if (found != g_records->end()) found->second->destroying = true;
            forgetHidden(hWnd);
        }
    }
    return ::CallNextHookEx(g_createHook, code, wParam, lParam);
}

}  // namespace

void InstallMenuHook() {
    if (g_createHook) return;
    g_records.reset(new std::unordered_map<HWND, std::unique_ptr<MenuWindowRecord>>());
    g_records->reserve(1000);
    g_hidden.reset(new std::unordered_set<HWND>());
    g_createHook = ::SetWindowsHookExW(WH_CBT, &cbtHook, nullptr, ::GetCurrentThreadId());
}

void RemoveMenuHook() {
    watchSizing(false);
    g_hidden.reset();
    if (g_records) {
        for (auto& entry : *g_records) {
            HWND h = entry.first;
            WNDPROC previous = entry.second->previous;
            if (previous && ::IsWindow(h))
                ::SetWindowLongPtrW(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        }
        g_records.reset();
    }
    if (g_createHook) {
        ::UnhookWindowsHookEx(g_createHook);
        g_createHook = nullptr;
    }
    g_blankIcon.reset();
    // The menus are done with: their kept pictures go too.
    ReleaseMenuPictures();
}

int MenuHookWindowCount() { return g_records ? static_cast<int>(g_records->size()) : 0; }

bool MenuHookHolds(HWND window) { return oldProc(window) != nullptr; }

bool MenuHookWatchesSizing() { return g_sizeHook != nullptr; }
