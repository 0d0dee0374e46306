#pragma once
// The commands the monitor's window takes: from its tray menu (WM_COMMAND), from a second start of
// the monitor and from its own tray icon. A test drives the same commands by posting them.
#include <windows.h>

namespace monitor {

// WM_COMMAND identifiers of the tray menu.
constexpr UINT kCommandProfileFirst = 0x100;  // + profile index 0..4: make that profile active
constexpr UINT kCommandOpenTool = 0x110;      // start Thrymax2.exe beside the monitor, or show it
constexpr UINT kCommandPause = 0x111;         // pause or resume
constexpr UINT kCommandExit = 0x112;          // release everything and end

// Private messages of the monitor's window.
constexpr UINT kTrayCallback = WM_APP + 1;  // the tray icon's mouse messages (lParam)
constexpr UINT kShowStatus = WM_APP + 2;    // a second start: show the status notice

}  // namespace monitor
