#pragma once
// The window message around the command server: a WM_COPYDATA from the command line
// (settings/ControlProtocol.h) is taken apart, handed to the server, and answered to the
// caller's reply window before the monitor's window procedure returns.
#include <windows.h>

#include "monitor/CommandServer.h"

namespace monitor {

// The monitor window's answer to WM_COPYDATA (`monitorWindow` is its own handle): kAnswered when
// a command was taken and its reply sent, 0 when the message was refused unread (not ours, no
// reply window of the command line's class).
LRESULT answerCommand(CommandServer& server, HWND monitorWindow, WPARAM wParam, LPARAM lParam);

}  // namespace monitor
