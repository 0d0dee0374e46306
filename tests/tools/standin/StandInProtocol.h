#pragma once
// What the monitor stand-in, its control invocations and the test tools agree on, beyond the
// link itself (settings/MonitorProtocol.h).
#include <windows.h>

#include "settings/MonitorProtocol.h"

namespace standin {

// Private requests a control invocation sends to the running monitor's window.
constexpr UINT kRequestNotify = WM_APP + 1;       // wParam: 1254, 1255, 1257 or 1258
constexpr UINT kRequestDeviceState = WM_APP + 2;  // wParam: DPI stage, lParam: selector index
constexpr UINT kRequestQuit = WM_APP + 3;
// WM_COPYDATA requests carry a full file path (UTF-16, NUL-terminated) and one of these codes.
constexpr ULONG_PTR kCopyDataLoad = 0x54324C44;  // copy the file into the section
constexpr ULONG_PTR kCopyDataDump = 0x54324455;  // write the section to the file

// Replies of the private requests.
constexpr LRESULT kReplyDone = 1;
constexpr LRESULT kReplyNoTool = 2;      // the tool's window was not found, nothing posted
constexpr LRESULT kReplyFailed = 3;      // file or section could not be used
constexpr LRESULT kReplyNotWritten = 4;  // device state: fields not written (profile out of range
                                         // or section too small), 1257 posted anyway

// Exit codes of MonitorStandIn.exe.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 1,
    kExitNoMonitor = 2,       // control invocation: no running monitor window
    kExitNoReply = 3,         // control invocation: the monitor did not answer in time
    kExitNoTool = 4,          // control invocation: the tool's window was not found
    kExitRequestFailed = 5,   // control invocation: the monitor could not carry the request out
    kExitAlreadyRunning = 6,  // the section, mutex or window of a monitor already exist
    kExitSystemError = 7,     // a kernel object or the window could not be created
    kExitBadBlockFile = 8,    // the --block file could not be read
    kExitNotWritten = 9,      // --device-state: fields not written (1257 was still posted)
};

}  // namespace standin
