#pragma once
// Private messages the skinned controls post to their parent (or to the window handed to them).

// The keyboard hook's key for the advanced page or the shortcut dialog.
constexpr unsigned WM_HOOK_KEY = 0x0400 + 10;  // 1034
// A slider's new value (wParam) with the slider's identifier (lParam); posted by the thumb to its
// track and by the track to its parent (its page or DPI stage row).
constexpr unsigned WM_SLIDER_POS = 0x0400 + 70;  // 1094
// A spin control's new value, to the advanced page.
constexpr unsigned WM_SPIN_VALUE = 0x0400 + 90;  // 1114
// A bitmap edit finished its editing, to its parent.
constexpr unsigned WM_EDIT_DONE = 0x0400 + 92;  // 1116
// Hover on (wParam 1) or off (wParam 0); lParam carries the control's item value.
constexpr unsigned WM_SKIN_HOVER = 0x0400 + 100;  // 1124
// The hover-help text (HoverHelpText) changed; posted to the help window with wParam 1.
constexpr unsigned WM_HOVER_HELP = 0x0400 + 101;  // 1125
// A DPI stage row tells the basic page about its stage.
constexpr unsigned WM_DPI_STAGE = 0x0400 + 201;  // 1225
// The owner-drawn list box: an item was added, renamed, or right-clicked.
constexpr unsigned WM_LIST_ADDED = 0x0400 + 500;    // 1524
constexpr unsigned WM_LIST_RENAMED = 0x0400 + 502;  // 1526
constexpr unsigned WM_LIST_RCLICK = 0x0400 + 700;   // 1724

// Registered at start-up: the bitmap edit's text changed ("BitmapEdit_Change") and it lost the
// focus ("BitmapEdit_KillFocus"). For ON_REGISTERED_MESSAGE entries.
extern const unsigned WM_BITMAPEDIT_CHANGE;
extern const unsigned WM_BITMAPEDIT_KILLFOCUS;
