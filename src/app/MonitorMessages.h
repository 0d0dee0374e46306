#pragma once
// Messages between the tool's main window and the monitor (numbers: settings/MonitorProtocol.h).
#include <windows.h>

#include "settings/MonitorProtocol.h"

// Tool -> monitor: the shared block holds new settings and change flags.
const UINT WM_SETTINGS_APPLIED = monitorlink::kSettingsApplied;
// Monitor -> tool: the shared block changed; reload it and redraw one area.
const UINT WM_MONITOR_RELOAD_REDRAW = monitorlink::kReloadRedraw;
// Monitor -> tool: the shared block changed; reload it.
const UINT WM_MONITOR_RELOAD = monitorlink::kReload;
// Monitor -> tool: take the device's DPI stage and selector index from the shared block.
const UINT WM_MONITOR_DEVICE_STATE = monitorlink::kDeviceState;
// Monitor -> tool: the announced apply is finished.
const UINT WM_MONITOR_APPLY_DONE = monitorlink::kApplyDone;

// The area of the main window a reload-and-redraw (1254) repaints.
constexpr RECT kReloadRedrawArea{308, 252, 348, 282};
