#pragma once
// Helpers of the skin toolkit's window tests: temporary files, bitmaps with known pixels, a
// top-level parent window that records what its skinned children send, and real mouse input.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/CWnd.h"
#include "skin/GdiHandles.h"

// A fresh folder for this test process (ends in a backslash).
const std::wstring& TestFolder();
// The folder of the test executable (ends in a backslash).
std::wstring ExeFolder();
// The checked-in test pictures.
std::wstring DataFile(const wchar_t* name);

using PixelFn = std::function<COLORREF(int x, int y)>;

// Writes a 24-bit bottom-up BMP file.
bool WriteBmp24(const std::wstring& path, int width, int height, const PixelFn& pixel);
// A 32-bit top-down DIB section with the given pixels.
GdiBitmap MakeDib32(int width, int height, const PixelFn& pixel);
// A screen-compatible bitmap filled with one colour.
GdiBitmap SolidBitmap(int width, int height, COLORREF colour);
// One pixel of a bitmap (read through a 32-bit copy); 0xFFFFFFFF when out of range.
COLORREF PixelOf(HBITMAP bitmap, int x, int y);
// Every pixel of a bitmap, rows from the top (empty on failure).
// The rectangles of a region, in the order the platform lists them (empty for no region).
std::vector<RECT> RegionRects(HRGN region);

std::vector<COLORREF> PixelsOf(HBITMAP bitmap, int* width = nullptr, int* height = nullptr);
// Saves a bitmap as a 24-bit BMP file.
bool SaveBitmap(HBITMAP bitmap, const std::wstring& path);

// What the screen shows in the rectangle (x, y, width, height).
GdiBitmap CaptureScreen(int x, int y, int width, int height);

// Processes this thread's messages for `ms` milliseconds.
void Pump(int ms);

// A top-level window that counts the WM_COMMANDs and WM_SKIN_HOVERs it receives.
class TestParent : public CWnd {
public:
    struct Hover {
        HWND from;  // unknown for posted hovers: recorded by wParam/lParam only
        WPARAM on;
        LPARAM item;
    };
    bool Create(int x, int y, int width, int height);
    int CommandsFrom(HWND control) const;
    // Only the BN_CLICKED notifications among them.
    int ClicksFrom(HWND control) const;
    void Reset() {
        commands.clear();
        hovers.clear();
        hoverHelps = 0;
    }
    std::vector<std::pair<HWND, WPARAM>> commands;  // sender handle, wParam
    std::vector<Hover> hovers;
    int hoverHelps = 0;  // WM_HOVER_HELP with wParam 1

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnSkinHover(WPARAM wParam, LPARAM lParam);
    LRESULT OnHoverHelp(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

// Real mouse input (through the system's input queue) at screen coordinates.
void MouseMoveTo(int x, int y);
void MouseLeftDown();
void MouseLeftUp();
