#pragma once
// Messages between the tool's main window and the monitor.
#include <windows.h>

// Tool -> monitor: the shared block holds new settings and change flags.
const UINT WM_SETTINGS_APPLIED = WM_USER + 200;
// Monitor -> tool: the shared block changed; reload it and redraw one area.
const UINT WM_MONITOR_RELOAD_REDRAW = WM_USER + 230;
// Monitor -> tool: the shared block changed; reload it.
const UINT WM_MONITOR_RELOAD = WM_USER + 231;
// Monitor -> tool: take the device's DPI stage and selector index from the shared block.
const UINT WM_MONITOR_DEVICE_STATE = WM_USER + 233;
// Monitor -> tool: the announced apply is finished.
const UINT WM_MONITOR_APPLY_DONE = WM_USER + 234;

// The area of the main window a reload-and-redraw (1254) repaints.
constexpr RECT kReloadRedrawArea{308, 252, 348, 282};
