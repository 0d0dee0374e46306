// The tool's own floor for start-up figures: the trivial window, started with what the tool does
// before it reads its first skin: the common controls 6 manifest, the common controls, OLE and
// GDI+ started. Whatever the tool takes beyond this window is its own skin work.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <gdiplus.h>

#include "PlainWindow.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    const int result = bench::RunPlainWindow(instance, L"FloorWindow", L"Floor Window");
    Gdiplus::GdiplusShutdown(token);
    ::OleUninitialize();
    return result;
}
