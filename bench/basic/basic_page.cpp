// Prints how long the basic page takes for a profile switch (refreshBasicPage and the page with
// every control repainted) and to open the function menu (from the click's handler to the menu
// shown and idle), as medians of several runs, beside one frame at 60 Hz (16.7 ms).
//
// Usage: bench_basic_page [runs]   (the skins folder is the build's, beside the program)
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "buttons/CButtonDlg.h"
#include "settings/Defaults.h"
#include "settings/UsKeyboardLayout.h"
#include "skin/CaptionPainter.h"
#include "skin/GdiHandles.h"
#include "skin/SkinText.h"

namespace {

double nowMs() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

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

// The menu is shown and waits for input: the owner gets WM_ENTERIDLE. Note the time, close it.
double g_menuIdleAt = 0;
HHOOK g_hook = nullptr;
LRESULT CALLBACK WatchIdle(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU &&
        g_menuIdleAt == 0) {
        g_menuIdleAt = nowMs();
        ::EndMenu();
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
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

    auto block = std::make_unique<thrymax::SettingsBlock>();
    thrymax::fillDefaults(*block);
    for (int p = 0; p < 5; ++p) block->profiles[p].dpiValues[0] = 10 + 20 * p;
    thrymax::MacroLibrary library;
    thrymax::UsKeyboardLayout layout;
    NoDialogs dialogs;

    CWnd parent;
    parent.CreateEx(WS_EX_TOOLWINDOW, nullptr, L"bench", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                    20, 20, 900, 400, nullptr, nullptr);
    CButtonDlg page;
    page.setServices({block.get(), &library,
                      [](unsigned id) { return L"Text " + std::to_wstring(id); }, &layout,
                      &dialogs});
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

    g_hook = ::SetWindowsHookExW(WH_CALLWNDPROC, WatchIdle, nullptr, ::GetCurrentThreadId());
    std::vector<double> menus;
    for (int i = 0; i < runs; ++i) {
        ::Sleep(220);  // past the page's re-open guard
        pump();
        g_menuIdleAt = 0;
        const double start = nowMs();
        page.openFunctionMenu(i % 20);
        if (g_menuIdleAt > 0) menus.push_back(g_menuIdleAt - start);
    }
    ::UnhookWindowsHookEx(g_hook);

    std::printf(
        "basic page: profile switch (refresh, repaint of what changed) median %.2f ms, fastest "
        "%.2f ms over %d runs; one frame 16.7 ms\n",
        median(switches), fastest(switches), runs);
    std::printf(
        "basic page: function menu open to idle median %.2f ms, fastest %.2f ms over %zu runs; "
        "one frame 16.7 ms\n",
        median(menus), fastest(menus), menus.size());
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
    page.DestroyWindow();
    parent.DestroyWindow();
    ReleaseCaptionPictures();
    ReleaseSkinFonts();
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return 0;
}
