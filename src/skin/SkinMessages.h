#pragma once
// Private messages the skinned controls post to their parent or to the main window.

// Hover on (wParam 1) or off (wParam 0); lParam carries the control's item value.
constexpr unsigned WM_SKIN_HOVER = 0x0400 + 100;  // 1124
// The hover-help text (HoverHelpText) changed; posted to the main window with wParam 1.
constexpr unsigned WM_HOVER_HELP = 0x0400 + 101;  // 1125
