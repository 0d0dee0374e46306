// The link between the command line and the monitor as window messages: a hidden window with the
// monitor's title answers through answerCommand, MonitorConnection sends to it and takes the
// reply. Messages that are not a command from the command line's reply window are refused
// unread: nothing is done and nothing is sent back.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ctl/CommandLine.h"
#include "ctl/ControlRequest.h"
#include "ctl/MonitorConnection.h"
#include "monitor/CommandServer.h"
#include "monitor/CommandServerWindows.h"
#include "settings/Defaults.h"
#include "settings/ProductNames.h"
#include "settings/Utf16Text.h"

namespace {

using monitor::CommandServer;

// Stands in for the monitor behind CommandServer. Each action appends a readable line to calls,
// while the queries return the settings block, an unpaused state and empty results.
class RecordingTarget : public CommandServer::Target {
public:
    RecordingTarget() {
        // The block is zeroed before fillDefaults, so any bytes that fillDefaults does not set are
        // zero too.
        std::memset(block.get(), 0, sizeof *block);
        thrymax::fillDefaults(*block);
    }
    std::unique_ptr<thrymax::SettingsBlock> block = std::make_unique<thrymax::SettingsBlock>();
    std::vector<std::string> calls;

    const thrymax::SettingsBlock& heldBlock() const override { return *block; }
    bool inputPaused() const override { return false; }
    CommandServer::LinkState programLinks() const override { return {}; }
    void chooseProfile(int index) override { calls.push_back("profile " + std::to_string(index)); }
    void chooseDpiStage(int stage) override { calls.push_back("stage " + std::to_string(stage)); }
    void pauseInput(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }
    void endMonitor() override { calls.push_back("end"); }
    void loadBlock(const thrymax::SettingsBlock&) override { calls.push_back("load"); }
    std::string linkProgram(const std::u16string&, int) override { return {}; }
    std::string unlinkProgram(const std::u16string&) override { return {}; }
};

// A hidden top-level window with the monitor's title that answers as the monitor does.
class FakeMonitor {
public:
    // server_ is built from target; this works because target is declared before server_ and so is
    // constructed first.
    FakeMonitor() : server_(target) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &FakeMonitor::proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ThrymaxFakeMonitor";
        ::RegisterClassExW(&wc);
        // Carrying the monitor's title is what makes this window the one a MonitorConnection sends
        // to.
        hwnd = ::CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName,
                                 reinterpret_cast<LPCWSTR>(product::kMonitorWindowTitle), WS_POPUP,
                                 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~FakeMonitor() {
        if (hwnd != nullptr) ::DestroyWindow(hwnd);
        ::UnregisterClassW(L"ThrymaxFakeMonitor", ::GetModuleHandleW(nullptr));
    }

    RecordingTarget target;
    HWND hwnd = nullptr;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<FakeMonitor*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (message == WM_COPYDATA && self != nullptr) {
            // Only WM_COPYDATA reaches answerCommand, and its return value becomes the sender's
            // SendMessage result.
            return monitor::answerCommand(self->server_, hwnd, wParam, lParam);
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    CommandServer server_;
};

// A message-only window of another class that counts the WM_COPYDATA it gets.
class OtherWindow {
public:
    OtherWindow() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &OtherWindow::proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ThrymaxNotAReplyWindow";
        ::RegisterClassExW(&wc);
        // HWND_MESSAGE makes this a message-only window, the same kind as the reply window the
        // test later looks up.
        hwnd = ::CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                 wc.hInstance, nullptr);
        // received is shared by every instance, so each construction starts it again at zero.
        received = 0;
    }
    ~OtherWindow() {
        ::DestroyWindow(hwnd);
        ::UnregisterClassW(L"ThrymaxNotAReplyWindow", ::GetModuleHandleW(nullptr));
    }
    HWND hwnd = nullptr;
    static int received;

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COPYDATA) ++received;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};
int OtherWindow::received = 0;

// Parses the arguments as the command line would; a parse failure is reported, but the request is
// still built.
ctl::ControlRequest requestFor(std::initializer_list<const char*> arguments) {
    std::vector<std::u16string> list;
    for (const char* a : arguments) list.push_back(thrymax::fromUtf8(a));
    const ctl::CommandLine::Result parsed = ctl::CommandLine::parse(list);
    EXPECT_TRUE(parsed.ok) << parsed.problem;
    return ctl::ControlRequest::forInvocation(parsed.invocation);
}

TEST(WindowLink, ACommandIsDoneAndAnsweredBeforeTheSendReturns) {
    FakeMonitor monitor;
    ASSERT_NE(monitor.hwnd, nullptr);
    ctl::MonitorConnection connection(::GetModuleHandleW(nullptr));

    // "--profile 4" reaches the target as chooseProfile(3), one less than the number typed.
    ASSERT_EQ(connection.send(requestFor({"--profile", "4"})),
              ctl::MonitorConnection::Sent::Answered);
    // Success is answered with kReplyTag alone and empty text.
    EXPECT_EQ(connection.replyCode(), controllink::kReplyTag);
    EXPECT_EQ(connection.replyText(), "");
    EXPECT_EQ(monitor.target.calls, std::vector<std::string>{"profile 3"});
    // The monitor process is this test's own process, since the fake window lives here.
    EXPECT_EQ(connection.monitorProcess(), ::GetCurrentProcessId());

    ASSERT_EQ(connection.send(requestFor({"--dpi-stage", "7"})),
              ctl::MonitorConnection::Sent::Answered);
    // A refusal sets bit 1 of the code and carries the reason as text; the refused stage is not
    // recorded as a call.
    EXPECT_EQ(connection.replyCode(), controllink::kReplyTag | 1u);
    EXPECT_EQ(connection.replyText(), "DPI stage 7 is not enabled in profile 1");

    ASSERT_EQ(connection.send(requestFor({"--status"})), ctl::MonitorConnection::Sent::Answered);
    // --status answers with text that opens a JSON object with the profile field and changes
    // nothing, so calls still holds one entry.
    EXPECT_EQ(connection.replyText().rfind("{\"profile\":1,", 0), 0u) << connection.replyText();
    EXPECT_EQ(monitor.target.calls.size(), 1u);
}

TEST(WindowLink, WithoutAMonitorWindowNothingIsSent) {
    ctl::MonitorConnection connection(::GetModuleHandleW(nullptr));
    // With no window carrying the monitor's title, send reports NoMonitor.
    EXPECT_EQ(connection.send(requestFor({"--status"})), ctl::MonitorConnection::Sent::NoMonitor);
}

TEST(WindowLink, MessagesThatAreNotACommandOfTheReplyWindowAreRefusedUnread) {
    FakeMonitor monitor;
    OtherWindow other;
    ASSERT_NE(monitor.hwnd, nullptr);
    ASSERT_NE(other.hwnd, nullptr);
    ctl::MonitorConnection connection(::GetModuleHandleW(nullptr));
    // The command line's reply window, found by its class among this thread's message windows.
    HWND reply = ::FindWindowExW(
        HWND_MESSAGE, nullptr, reinterpret_cast<LPCWSTR>(controllink::kReplyWindowClass), nullptr);
    ASSERT_NE(reply, nullptr);

    std::int32_t profile = 2;
    struct Case {
        const char* what;
        HWND replyTo;
        ULONG_PTR code;
        bool withData;
    };
    // Each case breaks one condition. The wParam is no window, a window of another class, the
    // monitor itself or a stale handle; or dwData is another program's code; or lParam holds no
    // COPYDATASTRUCT.
    const Case cases[] = {
        {"no reply window", nullptr, controllink::kCommandTag | 1, true},
        {"a window of another class", other.hwnd, controllink::kCommandTag | 1, true},
        {"the monitor's own window", monitor.hwnd, controllink::kCommandTag | 1, true},
        {"a window that is gone", reinterpret_cast<HWND>(static_cast<ULONG_PTR>(0x7ff0)),
         controllink::kCommandTag | 1, true},
        {"another program's data", reply, 0x1234, true},
        {"no data structure", reply, controllink::kCommandTag | 1, false},
    };
    // SCOPED_TRACE labels any failure with the case that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COPYDATASTRUCT data{};
        data.dwData = c.code;
        data.cbData = sizeof profile;
        data.lpData = &profile;
        const LRESULT answer =
            ::SendMessageW(monitor.hwnd, WM_COPYDATA, reinterpret_cast<WPARAM>(c.replyTo),
                           c.withData ? reinterpret_cast<LPARAM>(&data) : 0);
        // Every refused message is answered with 0.
        EXPECT_EQ(answer, 0);
    }
    EXPECT_TRUE(monitor.target.calls.empty());
    // Nothing was sent back to the window of another class either.
    EXPECT_EQ(OtherWindow::received, 0);
}

}  // namespace
