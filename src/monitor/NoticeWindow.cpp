/*
 * Shows a short notice, topmost, at the bottom right of the work area. The first show registers
 * the class and creates the popup, passing this through CreateWindowExW so windowProc can reach
 * the object. Every show replaces the text, sizes the window to the text measured in the notice
 * font, and restarts the hide timer. windowProc paints a dark box with an accent bar and the text,
 * hides the window when the timer fires, and refuses activation on a click.
 */
#include "monitor/NoticeWindow.h"

namespace monitor {

namespace {
const wchar_t kClassName[] = L"Thrymax2MonitorNotice";
// The id that WM_TIMER checks before hiding the window.
constexpr UINT_PTR kHideTimer = 1;
constexpr int kMinimumWidth = 160;
constexpr int kHeight = 48;
constexpr int kMargin = 12;    // from the work area's edges
// The accent bar is 5 pixels wide, so this leaves an 11-pixel gap before the text.
constexpr int kTextLeft = 16;  // the accent bar and a gap
constexpr int kTextRight = 16;
constexpr COLORREF kBackground = RGB(24, 26, 31);
constexpr COLORREF kAccent = RGB(214, 40, 40);
constexpr COLORREF kText = RGB(240, 240, 240);
}  // namespace

// DestroyWindow sends WM_NCDESTROY, which clears hwnd_ through windowProc.
NoticeWindow::~NoticeWindow() {
    if (hwnd_ != nullptr) ::DestroyWindow(hwnd_);
    if (font_ != nullptr) ::DeleteObject(font_);
}

void NoticeWindow::show(HINSTANCE instance, const std::wstring& text) {
    text_ = text;
    // Kept as the work area when SystemParametersInfoW fails.
    RECT work{0, 0, 800, 600};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    if (hwnd_ == nullptr) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &NoticeWindow::windowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = kClassName;
        ::RegisterClassExW(&wc);  // fails harmlessly when registered already
        // The first position uses the minimum width; SetWindowPos below sets the real size and
        // place.
        hwnd_ = ::CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName,
                                  L"", WS_POPUP, work.right - kMinimumWidth - kMargin,
                                  work.bottom - kHeight - kMargin, kMinimumWidth, kHeight, nullptr,
                                  nullptr, instance, this);
        // hwnd_ stays null, so the next show tries to create the window again.
        if (hwnd_ == nullptr) return;
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
            // A negative height asks for a character height of 16 units. When the metrics call
            // fails, font_ stays null and the device context's default font is used both to
            // measure and to paint.
            metrics.lfMessageFont.lfHeight = -16;
            metrics.lfMessageFont.lfWeight = FW_SEMIBOLD;
            font_ = ::CreateFontIndirectW(&metrics.lfMessageFont);
        }
    }
    // The window text is what it shows, so that a screen reader reads the notice.
    ::SetWindowTextW(hwnd_, text_.c_str());
    // As wide as the whole text (within the work area), at the work area's bottom right.
    const int widest = static_cast<int>(work.right - work.left) - 2 * kMargin;
    // For example, text 300 pixels wide gives 332. Text 100 wide gives 132, which is raised to
    // 160. On a 1920-wide work area the cap is 1896.
    int width = kTextLeft + textWidth() + kTextRight;
    width = width < kMinimumWidth ? kMinimumWidth : width > widest ? widest : width;
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    ::SetWindowPos(hwnd_, HWND_TOPMOST, work.right - width - kMargin,
                   work.bottom - kHeight - kMargin, width, kHeight,
                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::SetTimer(hwnd_, kHideTimer, kShowMs, nullptr);
}

int NoticeWindow::textWidth() const {
    HDC dc = ::GetDC(hwnd_);
    // Without a device context the width counts as 0, so the notice takes the minimum width.
    if (dc == nullptr) return 0;
    HGDIOBJ oldFont = font_ != nullptr ? ::SelectObject(dc, font_) : nullptr;
    RECT measured{0, 0, 0, 0};
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &measured,
                DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    if (oldFont != nullptr) ::SelectObject(dc, oldFont);
    ::ReleaseDC(hwnd_, dc);
    return static_cast<int>(measured.right - measured.left);
}

void NoticeWindow::paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    // Brushes are created and deleted within each paint, so none are held between paints.
    HBRUSH background = ::CreateSolidBrush(kBackground);
    ::FillRect(dc, &client, background);
    ::DeleteObject(background);
    RECT bar{client.left, client.top, client.left + 5, client.bottom};
    HBRUSH accent = ::CreateSolidBrush(kAccent);
    ::FillRect(dc, &bar, accent);
    ::DeleteObject(accent);
    HGDIOBJ oldFont = font_ != nullptr ? ::SelectObject(dc, font_) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kText);
    // The right inset is only 8 pixels. When the width was capped, DT_END_ELLIPSIS shortens the
    // text to fit.
    RECT textRect{client.left + kTextLeft, client.top, client.right - kTextRight / 2,
                  client.bottom};
    ::DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX);
    if (oldFont != nullptr) ::SelectObject(dc, oldFont);
    ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK NoticeWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is where lpCreateParams first arrives. Messages before it find no object and go
    // to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<NoticeWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
        case WM_MOUSEACTIVATE:
            // A click on the notice does not activate it or take the focus from the window in
            // front.
            return MA_NOACTIVATE;
        case WM_PAINT:
            if (self != nullptr) {
                self->paint(hwnd);
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kHideTimer) {
                ::KillTimer(hwnd, kHideTimer);
                ::ShowWindow(hwnd, SW_HIDE);
                return 0;
            }
            break;
        case WM_NCDESTROY:
            // Once the window is gone, the destructor does not destroy it again, and the next show
            // creates a new one.
            if (self != nullptr) self->hwnd_ = nullptr;
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace monitor
