#pragma once
// The monitor's icon in the notification area: its tooltip, a one-time balloon, and its return
// after Explorer restarts (TaskbarCreated).
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace monitor {

class TrayIcon {
public:
    TrayIcon() = default;
    ~TrayIcon() { remove(); }
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Adds the icon; its mouse messages come to `owner` as `callbackMessage` (lParam: message).
    bool add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip);
    // Adds it again (Explorer restarted) with the last tooltip.
    bool readd();
    void setTip(const std::wstring& tip);
    void balloon(const std::wstring& title, const std::wstring& text);
    void remove();
    bool shown() const { return shown_; }

private:
    NOTIFYICONDATAW data() const;

    HWND owner_ = nullptr;
    UINT callback_ = 0;
    HICON icon_ = nullptr;
    std::wstring tip_;
    bool shown_ = false;
};

}  // namespace monitor
