// Thrymax2Monitor.exe, "BRASK GAMING Thrymax 2 Monitor": the resident program beside the tool
// that makes the settings take effect. It starts at sign-in and runs without a main window.
//
//   Thrymax2Monitor.exe             run (a second start shows the running monitor's status and
//                                   ends with 0)
//   Thrymax2Monitor.exe --exit      end the running monitor (it puts the user's own pointer
//                                   settings back); 0 when none runs any more
//   Thrymax2Monitor.exe --uninstall the same, then the user's own pointer settings are put back
//                                   from the file a monitor that did not end cleanly left
// Exit codes: 0 done, 1 bad command line, 2 the monitor did not end in time, 7 the named objects
// or the window could not be created.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "monitor/MonitorCommands.h"
#include "monitor/ResidentMonitor.h"
#include "monitor/WindowsPointer.h"
#include "settings/DataFiles.h"
#include "settings/ProductNames.h"
#include "settings/Utf16Text.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitStillRunning = 2;
constexpr int kExitSystemError = 7;
constexpr DWORD kEndWaitMs = 10000;

HWND monitorWindow() {
    return ::FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(product::kMonitorWindowTitle));
}

// Asks the running monitor to end and waits until its window is gone.
int endRunningMonitor() {
    HWND window = monitorWindow();
    if (window == nullptr) return kExitOk;
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, processId);
    ::PostMessageW(window, WM_CLOSE, 0, 0);
    bool ended = false;
    if (process != nullptr) {
        ended = ::WaitForSingleObject(process, kEndWaitMs) == WAIT_OBJECT_0;
        ::CloseHandle(process);
    } else {
        const ULONGLONG deadline = ::GetTickCount64() + kEndWaitMs;
        while (monitorWindow() != nullptr && ::GetTickCount64() < deadline) ::Sleep(50);
        ended = monitorWindow() == nullptr;
    }
    return ended ? kExitOk : kExitStillRunning;
}

std::wstring firstArgument() {
    int count = 0;
    LPWSTR* list = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::wstring argument;
    if (list != nullptr && count > 1) argument = list[1];
    if (list != nullptr) ::LocalFree(list);
    return argument;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    const std::wstring argument = firstArgument();
    const std::wstring folder = thrymax::toWide(thrymax::programFolder());
    if (argument == L"--exit") return endRunningMonitor();
    if (argument == L"--uninstall") {
        const int ended = endRunningMonitor();
        monitor::WindowsPointer(thrymax::toWide(thrymax::dataFolderIn(thrymax::programFolder())))
            .restoreUserSettings(true);
        return ended;
    }
    if (!argument.empty()) return kExitUsage;

    monitor::ResidentMonitor resident(instance, folder);
    switch (resident.start()) {
        case monitor::ResidentMonitor::StartResult::Started:
            return resident.run();
        case monitor::ResidentMonitor::StartResult::AlreadyRunning: {
            HWND running = monitorWindow();
            if (running != nullptr) ::PostMessageW(running, monitor::kShowStatus, 0, 0);
            return kExitOk;
        }
        case monitor::ResidentMonitor::StartResult::Failed:
            break;
    }
    return kExitSystemError;
}
