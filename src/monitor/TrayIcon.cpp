/*
 * Wraps one notification-area icon (id 1) for an owner window. It keeps the owner, callback
 * message, icon and tooltip so that readd can restore the icon after Explorer restarts. Tip and
 * balloon changes are sent only while the icon is shown.
 */
#include "monitor/TrayIcon.h"

#include <shellapi.h>

#include <cwchar>

namespace monitor {

namespace {
constexpr UINT kIconId = 1;

// Copies at most N-1 characters and always terminates, so a long text is cut short and never runs
// past the fixed field.
template <std::size_t N>
void copyText(wchar_t (&target)[N], const std::wstring& text) {
    std::wcsncpy(target, text.c_str(), N - 1);
    target[N - 1] = L'\0';
}
}  // namespace

NOTIFYICONDATAW TrayIcon::data() const {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof nid;
    nid.hWnd = owner_;
    nid.uID = kIconId;
    return nid;
}

bool TrayIcon::add(HWND owner, UINT callbackMessage, HICON icon, const std::wstring& tip) {
    owner_ = owner;
    callback_ = callbackMessage;
    icon_ = icon;
    tip_ = tip;
    return readd();
}

bool TrayIcon::readd() {
    // Before add there is no owner, so nothing is shown.
    if (owner_ == nullptr) return false;
    NOTIFYICONDATAW nid = data();
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = callback_;
    nid.hIcon = icon_;
    copyText(nid.szTip, tip_);
    shown_ = ::Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
    return shown_;
}

void TrayIcon::setTip(const std::wstring& tip) {
    // The tip is stored even while the icon is hidden, so readd brings back the latest one.
    tip_ = tip;
    if (!shown_) return;
    NOTIFYICONDATAW nid = data();
    nid.uFlags = NIF_TIP;
    copyText(nid.szTip, tip_);
    ::Shell_NotifyIconW(NIM_MODIFY, &nid);
}

void TrayIcon::balloon(const std::wstring& title, const std::wstring& text) {
    if (!shown_) return;
    NOTIFYICONDATAW nid = data();
    nid.uFlags = NIF_INFO;
    nid.dwInfoFlags = NIIF_WARNING;
    copyText(nid.szInfoTitle, title);
    copyText(nid.szInfo, text);
    ::Shell_NotifyIconW(NIM_MODIFY, &nid);
}

void TrayIcon::remove() {
    if (!shown_) return;
    NOTIFYICONDATAW nid = data();
    ::Shell_NotifyIconW(NIM_DELETE, &nid);
    shown_ = false;
}

}  // namespace monitor
