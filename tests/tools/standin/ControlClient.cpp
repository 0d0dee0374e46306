/*
 * Finds the running monitor window by its title, sends it one request chosen by the options' mode,
 * and turns the reply into the process exit code. Notify and device-state requests travel in
 * wParam and lParam. Load and dump send a full file path by WM_COPYDATA. exitCodeFor maps reply
 * values to exit codes, and any unlisted reply becomes kExitRequestFailed. Serve mode is not a
 * client request and yields the usage exit code.
 */
#include "standin/ControlClient.h"

#include <string>

#include "settings/ProductNames.h"
#include "standin/MonitorOptions.h"
#include "standin/StandInProtocol.h"

namespace {

// A monitor that has not answered within ten seconds gives kExitNoReply.
constexpr UINT kReplyTimeoutMs = 10000;

std::wstring fullPath(const std::wstring& path) {
    wchar_t buffer[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH * 4, buffer, nullptr);
    // If the call fails or the path does not fit the buffer, the path is passed on as given.
    if (length == 0 || length >= MAX_PATH * 4) return path;
    return std::wstring(buffer, length);
}

}  // namespace

int ControlClient::exitCodeFor(LRESULT reply) {
    switch (reply) {
        case standin::kReplyDone:
            return standin::kExitOk;
        case standin::kReplyNoTool:
            return standin::kExitNoTool;
        case standin::kReplyNotWritten:
            return standin::kExitNotWritten;
        default:
            return standin::kExitRequestFailed;
    }
}

int ControlClient::run(const MonitorOptions& options) {
    HWND monitorWindow =
        FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(product::kMonitorWindowTitle));
    if (monitorWindow == nullptr) return standin::kExitNoMonitor;

    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::wstring path;
    COPYDATASTRUCT data{};
    switch (options.mode) {
        case MonitorOptions::Mode::Send:
            message = standin::kRequestNotify;
            wParam = options.message;
            break;
        case MonitorOptions::Mode::DeviceState:
            message = standin::kRequestDeviceState;
            // Casting through INT_PTR keeps the sign of a negative stage when the value is read
            // back as signed.
            wParam = static_cast<WPARAM>(static_cast<INT_PTR>(options.dpiStage));
            lParam = options.selectorIndex;
            break;
        case MonitorOptions::Mode::Load:
        case MonitorOptions::Mode::Dump:
            // The monitor runs in a folder of its own: hand it a full path.
            path = fullPath(options.file);
            data.dwData = options.mode == MonitorOptions::Mode::Load ? standin::kCopyDataLoad
                                                                     : standin::kCopyDataDump;
            // The byte count includes the terminating null, so the receiver gets a terminated
            // string.
            data.cbData = static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t));
            // path and data live until run returns, which is after the synchronous send below has
            // finished with them.
            data.lpData = const_cast<wchar_t*>(path.c_str());
            message = WM_COPYDATA;
            lParam = reinterpret_cast<LPARAM>(&data);
            break;
        case MonitorOptions::Mode::Quit:
            message = standin::kRequestQuit;
            break;
        case MonitorOptions::Mode::Serve:
            return standin::kExitUsage;
    }

    DWORD_PTR reply = 0;
    // SMTO_ABORTIFHUNG makes the call return at once if the monitor window is not responding.
    if (!SendMessageTimeoutW(monitorWindow, message, wParam, lParam, SMTO_ABORTIFHUNG,
                             kReplyTimeoutMs, &reply)) {
        // A window that was destroyed while answering the quit request has done what was asked.
        if (options.mode == MonitorOptions::Mode::Quit && !IsWindow(monitorWindow))
            return standin::kExitOk;
        return standin::kExitNoReply;
    }
    // A quit reply is not inspected; any answer counts as done.
    if (options.mode == MonitorOptions::Mode::Quit) return standin::kExitOk;
    return exitCodeFor(static_cast<LRESULT>(reply));
}
