#pragma once
// Resource numbers and private messages of the menus, the bitmap edit and the list.

// Program resources drawn by the menus and the list.
constexpr unsigned IDI_SUBMENU_MARK = 145;  // the mark of a menu item that opens a sub-menu
constexpr unsigned IDB_LIST_CLOCK = 135;    // 15 x 15
constexpr unsigned IDB_LIST_UP = 137;       // 11 x 14
constexpr unsigned IDB_LIST_DOWN = 138;     // 11 x 14
constexpr unsigned IDB_LIST_MOUSE = 146;    // 16 x 18

// The bitmap edit lost the keyboard focus; posted to its parent with wParam 0, lParam 0.
constexpr unsigned WM_EDIT_DONE = 0x0400 + 92;  // 1116
// The list's inline editor named a new item (wParam its index, lParam the list's identifier).
constexpr unsigned WM_LIST_ADDED = 0x0400 + 500;  // 1524
// The list's inline editor renamed an item (wParam its index, lParam the list's identifier).
constexpr unsigned WM_LIST_RENAMED = 0x0400 + 502;  // 1526
// The right mouse button went down over the list (wParam 0, lParam the list's identifier).
constexpr unsigned WM_LIST_RCLICK = 0x0400 + 700;  // 1724
