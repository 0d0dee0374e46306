// InputHost: runs the monitor's input engine on its own, with the active profile of a settings
// block file, for tests and benchmarks of the engine. Test fixture; never installed.
//
//   InputHost.exe BLOCKFILE
//
// Its hidden window "Thrymax Input Host" takes:
//   WM_APP + 1          read BLOCKFILE again and hand its active profile to the engine
//   WM_APP + 2 (w)      pause (w = 1) or resume (w = 0)
//   WM_APP + 3          release everything
//   WM_CLOSE            stop the engine and exit
// It prints "ready" once the engine runs, "profile" after every profile handed over, "paused N",
// "released", and "request N" for every request the engine posts (kInputRequest). DPI cycle is
// carried out here as the monitor does it (next enabled stage, wrapping) so motion can be tested.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "monitor/input/InputEngine.h"
#include "settings/SettingsBlock.h"

namespace {

constexpr UINT kReload = WM_APP + 1;
constexpr UINT kPause = WM_APP + 2;
constexpr UINT kRelease = WM_APP + 3;

std::wstring g_blockPath;
monitor::InputEngine* g_engine = nullptr;
thrymax::ProfileRecord g_profile{};

void say(const char* format, long value = 0) {
    std::printf(format, value);
    std::printf("\n");
    std::fflush(stdout);
}

bool loadProfile() {
    std::ifstream in(std::string(g_blockPath.begin(), g_blockPath.end()), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != sizeof(thrymax::SettingsBlock)) return false;
    auto block = std::make_unique<thrymax::SettingsBlock>();
    std::memcpy(block.get(), bytes.data(), sizeof(thrymax::SettingsBlock));
    const thrymax::ProfileRecord* active = thrymax::activeProfile(*block);
    if (!active) return false;
    g_profile = *active;
    return true;
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kReload:
            if (loadProfile()) {
                g_engine->SetProfile(g_profile);
                say("profile");
            } else {
                say("profile unreadable");
            }
            return 0;
        case kPause:
            g_engine->SetPaused(wParam != 0);
            say("paused %ld", static_cast<long>(wParam));
            return 0;
        case kRelease:
            g_engine->ReleaseAll();
            say("released");
            return 0;
        case monitor::kInputRequest:
            say("request %ld", static_cast<long>(wParam));
            if (static_cast<monitor::InputRequest>(wParam) == monitor::InputRequest::DpiCycle) {
                for (int step = 1; step <= thrymax::kDpiStages; ++step) {
                    const int stage = (g_profile.currentDpiStage + step) % thrymax::kDpiStages;
                    if (g_profile.dpiEnabled[stage]) {
                        g_profile.currentDpiStage = stage;
                        break;
                    }
                }
                g_engine->SetProfile(g_profile);
                say("stage %ld", g_profile.currentDpiStage);
            }
            return 0;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: InputHost.exe BLOCKFILE\n");
        return 1;
    }
    g_blockPath = argv[1];
    if (!loadProfile()) {
        std::fprintf(stderr, "InputHost: the block file cannot be used\n");
        return 2;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ThrymaxInputHost";
    if (!RegisterClassW(&windowClass)) return 3;
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"Thrymax Input Host", WS_POPUP, 0,
                                  0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window) return 3;
    monitor::InputEngine engine;
    g_engine = &engine;
    engine.SetProfile(g_profile);
    if (!engine.Start(window)) {
        std::fprintf(stderr, "InputHost: the mouse hook cannot be installed\n");
        return 4;
    }
    say("ready");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    engine.Stop();
    g_engine = nullptr;
    say("stopped");
    return 0;
}
