/*
 * Sends one request to the running monitor and collects its reply. The constructor creates a
 * hidden message-only window of the reply class and stores `this` in it. send finds the monitor by
 * its exact title and sends WM_COPYDATA with our window as wParam. While SendMessageTimeoutW
 * waits, the monitor's reply sent to our window is handled on this thread and reaches takeReply
 * through replyProc. waiting_ and replied_ tie the two together, so a reply counts only during a
 * send and only once.
 */
#include "ctl/MonitorConnection.h"

#include "settings/ProductNames.h"

namespace ctl {

namespace {

LPCWSTR wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

}  // namespace

MonitorConnection::MonitorConnection(HINSTANCE instance) : instance_(instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MonitorConnection::replyProc;
    wc.hInstance = instance_;
    wc.lpszClassName = wide(controllink::kReplyWindowClass);
    ::RegisterClassExW(&wc);
    // Being message-only, the window is never shown. If creation fails, window_ stays null and
    // send returns NoAnswer.
    window_ = ::CreateWindowExW(0, wide(controllink::kReplyWindowClass), L"", 0, 0, 0, 0, 0,
                                HWND_MESSAGE, nullptr, instance_, nullptr);
    // Until this pointer is stored, replyProc finds null and refuses any WM_COPYDATA.
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
}

// The window is destroyed before its class is unregistered, because a class that still has windows
// cannot be unregistered.
MonitorConnection::~MonitorConnection() {
    if (window_ != nullptr) ::DestroyWindow(window_);
    ::UnregisterClassW(wide(controllink::kReplyWindowClass), instance_);
}

LRESULT CALLBACK MonitorConnection::replyProc(HWND hwnd, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
    if (message == WM_COPYDATA) {
        auto* self = reinterpret_cast<MonitorConnection*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        const bool taken = self != nullptr &&
                           self->takeReply(wParam, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        // The answer tells the sender whether the reply was accepted.
        return taken ? TRUE : FALSE;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// One reply, from the monitor the command went to, while the command is on its way.
bool MonitorConnection::takeReply(WPARAM from, const COPYDATASTRUCT* reply) {
    // Rejects replies outside a send, a second reply, and replies whose sender window (wParam) is
    // not the monitor that was sent to.
    if (!waiting_ || replied_ || reply == nullptr || reinterpret_cast<HWND>(from) != monitor_) {
        return false;
    }
    // Oversized data is refused, and so is a nonzero size without a data pointer.
    if (reply->cbData > controllink::kMaxReplyBytes ||
        (reply->cbData > 0 && reply->lpData == nullptr)) {
        return false;
    }
    replyCode_ = static_cast<std::uint64_t>(reply->dwData);
    // The data is copied at once, because lpData is valid only while WM_COPYDATA is being handled.
    replyText_.assign(static_cast<const char*>(reply->lpData), reply->cbData);
    replied_ = true;
    return true;
}

MonitorConnection::Sent MonitorConnection::send(const ControlRequest& request) {
    monitor_ = ::FindWindowW(nullptr, wide(product::kMonitorWindowTitle));
    if (monitor_ == nullptr) return Sent::NoMonitor;
    ::GetWindowThreadProcessId(monitor_, &monitorProcess_);
    if (window_ == nullptr) return Sent::NoAnswer;

    COPYDATASTRUCT message{};
    message.dwData = request.code();
    message.cbData = static_cast<DWORD>(request.payload.size());
    message.lpData =
        request.payload.empty() ? nullptr : const_cast<unsigned char*>(request.payload.data());
    DWORD_PTR answer = 0;
    // Set before sending, since the reply arrives while SendMessageTimeoutW is still waiting.
    waiting_ = true;
    replied_ = false;
    // While it waits, this thread takes the reply the monitor sends to our window.
    const LRESULT sent =
        ::SendMessageTimeoutW(monitor_, WM_COPYDATA, reinterpret_cast<WPARAM>(window_),
                              reinterpret_cast<LPARAM>(&message), SMTO_ABORTIFHUNG,
                              controllink::kCommandTimeoutMs, &answer);
    // Read at once, before any other call can overwrite the error code.
    const DWORD error = ::GetLastError();
    waiting_ = false;
    if (sent == 0) {
        // A failure that is not a timeout, with the window gone, means the monitor closed
        // meanwhile. A timeout, or a hung monitor caught by SMTO_ABORTIFHUNG, is NoAnswer.
        if (error != ERROR_TIMEOUT && !::IsWindow(monitor_)) return Sent::NoMonitor;
        return Sent::NoAnswer;
    }
    // Both are needed: the monitor's return value must be kAnswered, and a reply must have reached
    // takeReply.
    if (static_cast<std::intptr_t>(answer) != controllink::kAnswered || !replied_) {
        return Sent::NoReply;
    }
    return Sent::Answered;
}

}  // namespace ctl
