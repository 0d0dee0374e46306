/*
 * Implements the recording popup and two input helpers. Create shows the window, brings it to the
 * foreground and pumps so it is ready for real input. WindowProc keeps every private-range message
 * (WM_USER up to 0x7FFF) that reaches it in `posted` and returns 0 without passing it on. It
 * paints its own background colour on erase. Of filters `posted` by message number; Reset clears
 * it between steps.
 */
#include "MessageRecorder.h"

#include "SkinTestSupport.h"

bool MessageRecorder::Create(int x, int y, int width, int height, COLORREF background) {
    m_background = background;
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, L"basic test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN,
                  x, y, width, height, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    Pump(50);
    return true;
}

std::vector<MessageRecorder::Posted> MessageRecorder::Of(UINT message) const {
    std::vector<Posted> out;
    for (const Posted& p : posted)
        if (p.message == message) out.push_back(p);
    return out;
}

LRESULT MessageRecorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_APP and above start at 0x8000, so application-range messages are not recorded and still
    // reach CWnd's handling.
    if (message >= WM_USER && message < 0x8000) {
        posted.push_back({message, wParam, lParam});
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(&r);
        GdiBrush brush(::CreateSolidBrush(m_background));
        ::FillRect(reinterpret_cast<HDC>(wParam), &r, brush.get());
        return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void MouseWheel(int delta) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    // A negative delta is stored in two's complement, so -120 becomes 0xFFFFFF88 and reads back as
    // -120 when taken as signed.
    in.mi.mouseData = static_cast<DWORD>(delta);
    ::SendInput(1, &in, sizeof(in));
    Pump(60);
}

int CountGdiObjects() {
    int count = 0;
    // Each index 1..0xFFFF is probed as a bare handle value.
    for (ULONG_PTR index = 1; index < 0x10000; ++index) {
        if (::GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
    }
    return count;
}
