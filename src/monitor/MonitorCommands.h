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
constexpr UINT kCommandLinksEnabled = 0x113;  // "Switch profiles by program": on or off
// The "Programs" submenu, for the program that was in front before the menu opened.
constexpr UINT kCommandLinkFirst = 0x120;   // + profile index 0..4: "Use profile N for <program>"
constexpr UINT kCommandForgetLink = 0x125;  // "Forget <program>"

// Private messages of the monitor's window.
constexpr UINT kTrayCallback = WM_APP + 1;       // the tray icon's mouse messages (lParam)
constexpr UINT kShowStatus = WM_APP + 2;         // a second start: show the status notice
constexpr UINT kForegroundChanged = WM_APP + 3;  // another window is in front (lParam: it)
constexpr UINT kToolEnded = WM_APP + 4;          // the tool's process seen running has ended
constexpr UINT kForegroundCheck = WM_APP + 5;    // under Wine: a click; see what is in front

}  // namespace monitor
