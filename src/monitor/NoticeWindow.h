#pragma once
// A brief notice near the notification area ("Profile 2", "DPI 1600"): a small window of our own
// that never takes the focus or the activation and goes by itself. It is as wide as its text, and
// its window text is the text it shows.
#include <windows.h>

#include <string>

namespace monitor {

class NoticeWindow {
public:
    NoticeWindow() = default;
    ~NoticeWindow();
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    // Shows `text` for a moment (a new notice replaces the one shown).
    void show(HINSTANCE instance, const std::wstring& text);

    static constexpr UINT kShowMs = 1500;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HWND hwnd);
    int textWidth() const;  // of text_ in the notice's font, in pixels

    HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    std::wstring text_;
};

}  // namespace monitor
