#pragma once
// Helpers of the control tests: real input through the X server (xdotool, run as a Unix program
// from the Wine process), waiting for effects while the messages are dispatched as a modal loop
// would, and a count of the process's GDI objects.
#include <windows.h>

#include <functional>
#include <string>

// A text as UTF-8, for test messages (printing wide strings is not reliable here).
std::string Narrow(const std::wstring& text);

// Runs xdotool with the arguments and waits for it; true when it exited with 0.
bool Xdo(const std::string& arguments);
// Gives the top-level window of `wnd` the X focus (keys sent with xdotool go to it).
bool XFocus(HWND wnd);
// Moves the pointer to the screen point and clicks the button there (1 left, 3 right); the pointer
// stays where it clicked.
bool XClick(int x, int y, int button = 1, int repeat = 1);
// Sends key names in xdotool syntax ("a", "Return", "ctrl+v") to the window with the X focus.
bool XKeys(const std::string& keys);

// Dispatches this thread's messages (PreTranslateMessage first, as the modal loops do) until
// `done` holds or `timeoutMs` passes; returns whether it held.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// The number of GDI objects of this process, read from the process's GDI handle table (the table
// the platform shares with every process, PEB GdiSharedHandleTable): the entries in use that
// belong to this process. -1 when the table cannot be read. GetGuiResources answers 0 under Wine.
int GdiObjectCount();

// The visible top-level window of `thread` that holds a control `childId` (a dialog run modally
// there), or nullptr.
HWND FindThreadDialog(DWORD thread, UINT childId);
// Waits, without dispatching messages (for a thread other than the window's), until `done` holds
// or `timeoutMs` passes.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 8000);
// The screen centre of a window.
POINT CentreOf(HWND wnd);
