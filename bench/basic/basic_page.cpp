// Prints how long the basic page takes for a profile switch (refreshBasicPage and the page with
// every control repainted) and to open its menus (from the click's handler to the menu shown and
// idle: the function menu, one of its submenus opened with the keyboard, the light-effect and
// light-option menus), as medians of several runs, beside one frame at 60 Hz (16.7 ms). The menu
// frame is installed as the program installs it.
//
// The function menu is also set against the platform's own: a plain owner-drawn popup menu with
// the same items and submenus, built and drawn with nothing but the platform's calls (no frame of
// ours, each item a filled rectangle and its text), opened from the same place, timed the same way
// in the same run; our menu's time is printed as a ratio to it.
//
// Usage: bench_basic_page [runs]   (the skins folder is the build's, beside the program)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "advanced/CSensitivityDlg.h"
#include "buttons/CButtonDlg.h"
#include "settings/ButtonFunctions.h"
#include "settings/Defaults.h"
#include "settings/Session.h"
#include "skin/CaptionPainter.h"
#include "skin/GdiHandles.h"
#include "skin/MenuHook.h"
#include "skin/PageSwitch.h"
#include "skin/SkinText.h"
#include "TestPageHost.h"
#include "common/BenchTiming.h"

namespace {

double nowMs() { return 1000.0 * bench::now(); }

double median(std::vector<double> v) { return bench::summarize(std::move(v)).median; }

// The fastest run: the work itself, with the least waiting for a loaded machine.
double fastest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

void pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The pages' host of the page tests (every dialog cancelled), with the texts "Text <number>" the
// benchmark's menus have always measured.
class BenchHost : public TestPageHost {
public:
    BenchHost() : TestPageHost(L"C:\\") {}
    std::wstring text(unsigned id) const override { return L"Text " + std::to_wstring(id); }
};

// A menu run, played as a user would with the keyboard, timed at each point where the menu has
// done everything and waits for input (the page, its owner, gets WM_ENTERIDLE). The page's window
// procedure is wrapped to see it: a message hook of the bench's own would slow every message the
// menu sends.
struct MenuScript {
    enum Kind { kOpenOnly, kSubmenu } kind = kOpenOnly;
    int step = 0;
    double startedAt = 0, openedAt = 0, subStartedAt = 0, subOpenedAt = 0;
    int menusShownAtEnd = 0;
};
MenuScript g_script;
WNDPROC g_pageProc = nullptr;

BOOL CALLBACK countMenuWindow(HWND wnd, LPARAM count) {
    wchar_t name[16] = L"";
    ::GetClassNameW(wnd, name, 16);
    if (std::wcscmp(name, L"#32768") == 0 && ::IsWindowVisible(wnd))
        ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int visibleMenuWindows() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), countMenuWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

void postKey(UINT key) {
    // Keys reach the menu through the thread's queue, as typed keys do.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_KEYDOWN, key, 1);
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_KEYUP, key, 0xC0000001);
}

// One step of the script, at each WM_ENTERIDLE of a menu.
void menuIdle() {
    MenuScript& s = g_script;
    const double now = nowMs();
    if (s.step == 0) {
        s.openedAt = now;
        s.step = 1;
        if (s.kind == MenuScript::kOpenOnly) {
            s.menusShownAtEnd = visibleMenuWindows();
            ::EndMenu();
        } else {
            postKey(VK_UP);  // the last item: a submenu
        }
    } else if (s.step == 1) {
        s.step = 2;
        s.subStartedAt = nowMs();
        postKey(VK_RIGHT);
    } else if (s.step == 2 && visibleMenuWindows() >= 2) {
        s.subOpenedAt = now;
        s.step = 3;
        s.menusShownAtEnd = visibleMenuWindows();
        ::EndMenu();
    }
}

LRESULT CALLBACK WatchMenu(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) menuIdle();
    return ::CallWindowProcW(g_pageProc, wnd, message, wParam, lParam);
}

// The platform's plain owner-drawn menu: its owner window measures and draws the items.
constexpr int kPlainItemHeight = 20;  // as ours: 18 pixels and 2 more
HFONT g_plainFont = nullptr;

LRESULT CALLBACK PlainMenuOwner(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ENTERIDLE:
            if (wParam == MSGF_MENU) menuIdle();
            return 0;
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            const auto* text = reinterpret_cast<const std::wstring*>(mis->itemData);
            HDC dc = ::GetDC(wnd);
            const HGDIOBJ old = ::SelectObject(dc, g_plainFont);
            SIZE size{};
            ::GetTextExtentPoint32W(dc, text->c_str(), static_cast<int>(text->size()), &size);
            ::SelectObject(dc, old);
            ::ReleaseDC(wnd, dc);
            mis->itemWidth = static_cast<UINT>(std::max<LONG>(142, size.cx + 24));
            mis->itemHeight = kPlainItemHeight;
            return TRUE;
        }
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            const auto* text = reinterpret_cast<const std::wstring*>(dis->itemData);
            const bool selected = (dis->itemState & ODS_SELECTED) != 0;
            ::FillRect(dis->hDC, &dis->rcItem,
                       ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
            ::SetBkMode(dis->hDC, TRANSPARENT);
            ::SetTextColor(dis->hDC,
                           ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
            const HGDIOBJ old = ::SelectObject(dis->hDC, g_plainFont);
            RECT r = dis->rcItem;
            r.left += 8;
            ::DrawTextW(dis->hDC, text->c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
            ::SelectObject(dis->hDC, old);
            return TRUE;
        }
        default:
            return ::DefWindowProcW(wnd, message, wParam, lParam);
    }
}

// Builds the function menu's items and submenus as plain owner-drawn items (texts kept in
// `texts`, which must outlive the menu) and tracks it at (x, y) for `owner`.
void trackPlainFunctionMenu(HWND owner, int x, int y,
                            const std::function<std::wstring(unsigned)>& text) {
    std::vector<std::unique_ptr<std::wstring>> texts;
    auto append = [&](HMENU menu, UINT flags, UINT_PTR id, unsigned textId) {
        texts.push_back(std::make_unique<std::wstring>(text(textId)));
        ::AppendMenuW(menu, flags | MF_OWNERDRAW, id,
                      reinterpret_cast<LPCWSTR>(texts.back().get()));
    };
    HMENU top = ::CreatePopupMenu();
    for (int id : thrymax::kFunctionMenuTopLevel)
        append(top, MF_STRING, static_cast<UINT_PTR>(id), static_cast<unsigned>(id));
    for (const thrymax::FunctionSubmenu& sub : thrymax::kFunctionSubmenus) {
        HMENU popup = ::CreatePopupMenu();
        for (int i = 0; i < sub.itemCount; ++i)
            append(popup, MF_STRING, static_cast<UINT_PTR>(sub.items[i]),
                   static_cast<unsigned>(sub.items[i]));
        append(top, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
               static_cast<unsigned>(sub.captionId));
    }
    ::TrackPopupMenu(top, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, x, y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
    ::DestroyMenu(top);  // and its submenus
}

// Paints during a profile switch: how many WM_PAINT messages reached the page and its controls,
// and how many windows they went to.
struct PaintCount {
    int paints = 0;
    std::vector<HWND> windows;
};
PaintCount g_paints;
HHOOK g_paintHook = nullptr;
LRESULT CALLBACK CountPaints(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_PAINT) {
        ++g_paints.paints;
        if (std::find(g_paints.windows.begin(), g_paints.windows.end(), call->hwnd) ==
            g_paints.windows.end())
            g_paints.windows.push_back(call->hwnd);
    }
    return ::CallNextHookEx(g_paintHook, code, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int runs = argc > 1 ? std::max(3, _wtoi(argv[1])) : 15;
    ::OleInitialize(nullptr);
    InstallMenuHook();  // as the program does: every menu window gets its frame
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    wchar_t exe[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring folder(exe);
    folder = folder.substr(0, folder.find_last_of(L'\\') + 1);
    const std::wstring programFolder = folder + L"..\\bin\\";
    SetSkinFontFolder(programFolder);
    SkinContext context;
    context.skinsFolder = programFolder + L"skins\\";

    thrymax::Session session;
    thrymax::SettingsBlock* block = &session.uncheckedWorking();
    thrymax::fillDefaults(*block);
    for (int p = 0; p < 5; ++p) block->profiles[p].dpiValues[0] = 10 + 20 * p;
    BenchHost host;

    CWnd parent;
    parent.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    20, 20, 900, 400, nullptr, nullptr);
    CButtonDlg page;
    page.connect(session, host);
    // As the program makes it: the pictures it does not show at first are left for later.
    page.DeferUntilIdle();
    const double createStart = nowMs();
    if (!page.CreatePage(&parent, context)) {
        std::printf("basic page: could not be created\n");
        return 1;
    }
    std::printf("basic page: created (skins read, controls made) in %.2f ms\n",
                nowMs() - createStart);
    // The over and down pictures of the 20 labels, each cut from its screen's file when first
    // needed (as a first hover or press asks for it).
    {
        const double cutStart = nowMs();
        for (int i = 0; i < 20; ++i) {
            page.label(i).GetImage(StateImages::kOver);
            page.label(i).GetImage(StateImages::kDown);
        }
        std::printf(
            "basic page: a label's over or down picture cut from its screen's file when first "
            "needed: %.3f ms each (40 cuts)\n",
            (nowMs() - cutStart) / 40);
    }
    page.MoveWindow(0, 0, 900, 400, TRUE);
    page.ShowWindow(SW_SHOW);
    page.refreshBasicPage();
    pump();

    // Every profile differs in its labels and values, as a user's profiles do.
    for (int p = 0; p < 5; ++p) {
        for (int b = 0; b < 20; ++b) block->profiles[p].buttons[b].functionCode = 1 + (b + p) % 12;
        block->profiles[p].dpiValues[1] = 30 + p * 10;
        block->profiles[p].currentDpiStage = p % 5;
        block->profiles[p].selectorIndex = p % 4;
    }
    std::vector<double> switches, labels, full;
    std::vector<double> paints, windows;
    for (int i = 0; i < runs; ++i) {
        block->currentProfile = (i + 1) % 5;
        g_paints = PaintCount{};
        g_paintHook =
            ::SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, ::GetCurrentThreadId());
        const double start = nowMs();
        page.refreshBasicPage();
        // Whatever the refresh left invalid is painted now: the page as the user then sees it.
        page.RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
        switches.push_back(nowMs() - start);
        ::UnhookWindowsHookEx(g_paintHook);
        paints.push_back(g_paints.paints);
        windows.push_back(static_cast<double>(g_paints.windows.size()));
        pump();
        // The labels of another profile, each set and redrawn at once.
        block->currentProfile = (i + 2) % 5;
        const double labelsStart = nowMs();
        page.refreshButtonLabels();
        labels.push_back(nowMs() - labelsStart);
        // Back to the profile the page shows, so the next switch changes every label.
        block->currentProfile = (i + 1) % 5;
        page.refreshButtonLabels();
        const double all = nowMs();
        page.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        full.push_back(nowMs() - all);
    }
    const CaptionPictureCounts counts = CaptionPictureStatistics();
    std::printf("basic page: %zu finished captions kept, %zu paints copied one\n", counts.kept,
                counts.copied);
    std::printf("basic page: 20 labels set and redrawn %.2f ms; whole page repainted %.2f ms\n",
                median(labels), median(full));
    std::printf("basic page: a profile switch paints %.0f times in %.0f windows (median)\n",
                median(paints), median(windows));

    // The menus, each opened as a click on its button does, as often as asked.
    g_pageProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(page.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(WatchMenu)));
    auto timeMenu = [&](MenuScript::Kind kind, const std::function<void()>& open,
                        std::vector<double>& opened, std::vector<double>* sub) {
        for (int i = 0; i < runs; ++i) {
            ::Sleep(thrymax::kMenuReopenDelayMs + 20);  // past the page's re-open guard
            pump();
            g_script = MenuScript{};
            g_script.kind = kind;
            g_script.startedAt = nowMs();
            open();
            if (g_script.openedAt > 0) opened.push_back(g_script.openedAt - g_script.startedAt);
            if (sub && g_script.subOpenedAt > 0)
                sub->push_back(g_script.subOpenedAt - g_script.subStartedAt);
        }
    };
    std::vector<double> menus, submenus, withSub, lightEffect, lightOption;
    int next = 0;
    timeMenu(
        MenuScript::kOpenOnly, [&] { page.openFunctionMenu(next++ % 20); }, menus, nullptr);
    timeMenu(
        MenuScript::kSubmenu, [&] { page.openFunctionMenu(next++ % 20); }, withSub, &submenus);
    timeMenu(
        MenuScript::kOpenOnly, [&] { page.openLightEffectMenu(); }, lightEffect, nullptr);
    block->profiles[block->currentProfile].lightEffect = 0;  // the longest option menu
    timeMenu(
        MenuScript::kOpenOnly, [&] { page.openLightOptionMenu(); }, lightOption, nullptr);
    ::SetWindowLongPtrW(page.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pageProc));

    // The platform's plain owner-drawn menu, opened where ours opens, without our menu frame.
    std::vector<double> plainMenus, plainWithSub, plainSubmenus;
    {
        RemoveMenuHook();
        WNDCLASSW plainClass{};
        plainClass.lpfnWndProc = PlainMenuOwner;
        plainClass.hInstance = ::GetModuleHandleW(nullptr);
        plainClass.lpszClassName = L"BenchPlainMenuOwner";
        ::RegisterClassW(&plainClass);
        const HWND owner =
            ::CreateWindowExW(WS_EX_TOOLWINDOW, L"BenchPlainMenuOwner", L"", WS_POPUP, 0, 0, 1, 1,
                              parent.m_hWnd, nullptr, plainClass.hInstance, nullptr);
        g_plainFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
        const auto text = [](unsigned id) { return L"Text " + std::to_wstring(id); };
        auto openPlain = [&] {
            RECT r;
            page.label(next++ % 20).GetWindowRect(&r);
            trackPlainFunctionMenu(owner, r.left + 1, r.bottom, text);
        };
        timeMenu(MenuScript::kOpenOnly, openPlain, plainMenus, nullptr);
        timeMenu(MenuScript::kSubmenu, openPlain, plainWithSub, &plainSubmenus);
        ::DestroyWindow(owner);
        InstallMenuHook();
    }

    std::printf(
        "basic page: profile switch (refresh, repaint of what changed) median %.2f ms, fastest "
        "%.2f ms over %d runs; one frame 16.7 ms\n",
        median(switches), fastest(switches), runs);
    auto printMenu = [](const char* what, const std::vector<double>& v) {
        std::printf(
            "basic page: %s median %.2f ms, fastest %.2f ms over %zu runs; one frame 16.7 ms\n",
            what, median(v), fastest(v), v.size());
    };
    printMenu("function menu open to idle", menus);
    printMenu("function submenu (key Right) open to idle", submenus);
    printMenu("plain owner-drawn menu of the platform (same items) open to idle", plainMenus);
    printMenu("plain menu's submenu (key Right) open to idle", plainSubmenus);
    std::printf(
        "basic page: function menu against the platform's plain menu: ratio %.2f (medians), %.2f "
        "(fastest); submenu %.2f (goal: at most 1.1)\n",
        median(menus) / median(plainMenus), fastest(menus) / fastest(plainMenus),
        median(submenus) / median(plainSubmenus));
    printMenu("light-effect menu open to idle", lightEffect);
    printMenu("light-option menu (11 colours) open to idle", lightOption);
    // One label's picture with its caption, painted off-screen: drawn afresh (a caption never
    // shown before) against copied from the kept picture.
    {
        CBitmapBtn& first = page.label(0);
        const HBITMAP image = first.GetImage(StateImages::kNormal);
        RECT client{};
        ::GetClientRect(first.m_hWnd, &client);
        WindowDC screen(first.m_hWnd);
        MemoryDC target(screen.get());
        GdiBitmap surface(::CreateCompatibleBitmap(screen.get(), client.right, client.bottom));
        SelectGuard selectSurface(target.get(), surface.get());
        std::vector<double> drawn, copied;
        for (int i = 0; i < runs * 4; ++i) {
            const std::wstring text = L"Caption " + std::to_wstring(i);
            Caption caption;
            caption.text = &text;
            caption.width = static_cast<float>(client.right);
            caption.height = static_cast<float>(client.bottom);
            double start = nowMs();
            PaintCaptioned(target.get(), client.right, client.bottom, image, caption);
            drawn.push_back(nowMs() - start);
            start = nowMs();
            PaintCaptioned(target.get(), client.right, client.bottom, image, caption);
            copied.push_back(nowMs() - start);
        }
        std::printf(
            "basic page: one label caption painted off-screen: drawn %.3f ms, copied from the kept "
            "picture %.3f ms (medians)\n",
            median(drawn), median(copied));
    }
    // A page switch as a tab click makes it: the other page shown in place of the one shown, to
    // every window of it painted; both ways in turn.
    {
        CSensitivityDlg advanced;
        advanced.connect(session, host);
        if (!advanced.CreatePage(&parent, context)) {
            std::printf("advanced page: could not be created\n");
            return 1;
        }
        advanced.MoveWindow(0, 0, 900, 400, TRUE);
        pump();
        std::vector<double> pageSwitches, pagePaints;
        HWND shown = page.m_hWnd;
        for (int i = 0; i < 2 * runs; ++i) {
            const HWND next = shown == page.m_hWnd ? advanced.m_hWnd : page.m_hWnd;
            g_paints = PaintCount{};
            g_paintHook =
                ::SetWindowsHookExW(WH_CALLWNDPROC, CountPaints, nullptr, ::GetCurrentThreadId());
            const double start = nowMs();
            SwitchPage(shown, next);
            // Anything the switch left to paint (the window under the pages included).
            parent.RedrawWindow(nullptr, nullptr, RDW_ALLCHILDREN | RDW_UPDATENOW);
            pageSwitches.push_back(nowMs() - start);
            ::UnhookWindowsHookEx(g_paintHook);
            pagePaints.push_back(g_paints.paints);
            shown = next;
            pump();
        }
        std::printf(
            "pages: page switch (one page shown in place of the other, painted) median %.2f ms, "
            "fastest %.2f ms over %d switches, %.0f paints (median); one frame 16.7 ms\n",
            median(pageSwitches), fastest(pageSwitches), 2 * runs, median(pagePaints));
        advanced.finishForClose();
        advanced.DestroyWindow();
    }
    page.DestroyWindow();
    parent.DestroyWindow();
    ReleaseCaptionPictures();
    RemoveMenuHook();
    ReleaseSkinFonts();
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return 0;
}
