#pragma once
// The command line's side of the link to the running monitor: finds its window by the exact
// title, sends one command as WM_COPYDATA with a bounded wait, and takes the reply that the
// monitor sends to a hidden message window of ours before it returns.
#include <windows.h>

#include <cstdint>
#include <string>

#include "ctl/ControlRequest.h"

namespace ctl {

class MonitorConnection {
public:
    explicit MonitorConnection(HINSTANCE instance);
    ~MonitorConnection();
    MonitorConnection(const MonitorConnection&) = delete;
    MonitorConnection& operator=(const MonitorConnection&) = delete;

    enum class Sent {
        Answered,   // the reply is in replyCode() and replyText()
        NoMonitor,  // no window with the monitor's title
        NoAnswer,   // no reply within controllink::kCommandTimeoutMs
        NoReply,    // the window answered at once without a reply: it takes no commands
    };
    Sent send(const ControlRequest& request);

    std::uint64_t replyCode() const { return replyCode_; }
    const std::string& replyText() const { return replyText_; }
    // The process of the monitor the command went to (0 when unknown).
    DWORD monitorProcess() const { return monitorProcess_; }

private:
    static LRESULT CALLBACK replyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool takeReply(WPARAM from, const COPYDATASTRUCT* reply);

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND monitor_ = nullptr;
    DWORD monitorProcess_ = 0;
    bool waiting_ = false;
    bool replied_ = false;
    std::uint64_t replyCode_ = 0;
    std::string replyText_;
};

}  // namespace ctl
