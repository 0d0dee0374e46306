// Prints how long the basic page takes for a profile switch (refreshBasicPage and the page with
// every control repainted) and to open its menus (from the click's handler to the menu shown and
// idle: the function menu, one of its submenus opened with the keyboard, the light-effect and
// light-option menus), as medians of several runs, beside one frame at 60 Hz (16.7 ms). The menu
// frame is installed as the program installs it.
//
// Usage: bench_basic_page [runs]   (the skins folder is the build's, beside the program)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "advanced/CSensitivityDlg.h"
#include "buttons/CButtonDlg.h"
#include "settings/Defaults.h"
#include "settings/Session.h"
#include "settings/UsKeyboardLayout.h"
#include "skin/CaptionPainter.h"
#include "skin/GdiHandles.h"
#include "skin/MenuHook.h"
#include "skin/PageSwitch.h"
#include "skin/SkinText.h"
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

class NoDialogs : public ButtonPageDialogs {
public:
    void warnLeftClick(CSkinPage*) override {}
    bool askKeyCombination(CSkinPage*, thrymax::ShortcutPreset&) override { return false; }
    bool askMacro(CSkinPage*, const thrymax::MacroLibrary&, const thrymax::MacroChoicePreset&,
                  const std::u16string&, int&, int&) override {
        return false;
    }
    bool pickColour(CSkinPage*, COLORREF&) override { return false; }
};

class NoAdvancedDialogs : public AdvancedPageDialogs {
public:
    bool confirmRestoreDefaults(CWnd*) override { return false; }
    bool confirmDeleteMacro(CWnd*) override { return false; }
    void warnNoMacro(CWnd*) override {}
    bool chooseMacroFileToImport(CWnd*, const std::wstring&, std::wstring&) override {
        return false;
    }
    bool chooseMacroFileToExport(CWnd*, const std::wstring&, std::wstring&) override {
        return false;
    }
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

LRESULT CALLBACK WatchMenu(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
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
    return ::CallWindowProcW(g_pageProc, wnd, message, wParam, lParam);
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
    thrymax::UsKeyboardLayout layout;
    NoDialogs dialogs;

    CWnd parent;
    parent.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    20, 20, 900, 400, nullptr, nullptr);
    CButtonDlg page;
    page.setServices(
        {&session, [](unsigned id) { return L"Text " + std::to_wstring(id); }, &layout, &dialogs});
    const double createStart = nowMs();
    if (!page.CreatePage(&parent, context)) {
        std::printf("basic page: could not be created\n");
        return 1;
    }
    std::printf("basic page: created (skins read, controls made) in %.2f ms\n",
                nowMs() - createStart);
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
        NoAdvancedDialogs advancedDialogs;
        CSensitivityDlg advanced;
        advanced.setServices({&session, [](unsigned id) { return L"Text " + std::to_wstring(id); },
                              &advancedDialogs, L"C:\\", [] {}});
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
