/*
 * Hidden top-level window that receives the tool's messages and the control requests of a second
 * invocation. windowProc ties the Win32 window to its MonitorWindow through GWLP_USERDATA at
 * WM_NCCREATE and passes every later message to handle. A settings-applied message copies the
 * section out for the recorder and the timing log, then posts apply-done at once or from a timer
 * of its own. Control requests post a message to the tool, rewrite device-state fields, load or
 * dump the section through WM_COPYDATA, or destroy the window, which ends the message loop. The
 * options, section, recorder and times are held by reference, so they must outlive the window.
 */
#include "standin/MonitorWindow.h"

#include <string>
#include <vector>

#include "settings/ProductNames.h"
#include "standin/ApplyTimes.h"
#include "standin/BlockRecorder.h"
#include "standin/MonitorOptions.h"
#include "standin/StandInProtocol.h"
#include "standin/SharedSection.h"

namespace {

const wchar_t kClassName[] = L"MonitorStandInWindow";

// Relies on wchar_t being 16 bits wide, as it is on Windows, so the char16_t titles can be passed
// as they are.
const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

MonitorWindow::MonitorWindow(const MonitorOptions& options, SharedSection& section,
                             BlockRecorder& recorder, ApplyTimes& times)
    : options_(options), section_(section), recorder_(recorder), times_(times) {}

bool MonitorWindow::create(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MonitorWindow::windowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kClassName;
    // Registration of an existing class name fails, so create works once per process.
    if (!RegisterClassExW(&wc)) return false;
    // Top-level and never shown: found by title, out of the user's way.
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, wide(product::kMonitorWindowTitle),
                            WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, instance, this);
    // hwnd_ has already been set during WM_NCCREATE, before CreateWindowExW returns.
    return hwnd_ != nullptr;
}

void MonitorWindow::releaseMutexAfter(DWORD ms) {
    SetTimer(hwnd_, kReleaseMutexTimer, ms, nullptr);
}

LRESULT CALLBACK MonitorWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE is the earliest message that carries the `this` passed to CreateWindowExW; any
    // message before it finds no pointer and goes to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<MonitorWindow*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MonitorWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

bool MonitorWindow::postToTool(UINT message) const {
    // Looked up for every post, so a restarted tool is still found; with no such window nothing is
    // posted and the result is false.
    HWND tool = FindWindowW(nullptr, wide(product::kMainWindowTitle));
    return tool != nullptr && PostMessageW(tool, message, 0, 0) != FALSE;
}

void MonitorWindow::settingsApplied() {
    // Times are read only when a times file is open; 0 stands for "did not happen".
    const LONGLONG received = times_.active() ? ApplyTimes::now() : 0;
    LONGLONG held = 0;
    if (recorder_.active() || times_.active()) {
        // The block is held once it has been copied out under the mutex.
        std::vector<unsigned char> block;
        // The read fails if the mutex is not had within its timeout; held then stays 0 and no
        // block is saved, but the apply is still answered.
        if (section_.read(block)) {
            if (times_.active()) held = ApplyTimes::now();
            recorder_.saveBlock(block);
        }
    }
    // answered is 0 when answering is off, delayed, or the post failed.
    const LONGLONG answered = answerApply();
    times_.note(received, held, answered);
}

LONGLONG MonitorWindow::answerApply() {
    if (options_.noAnswer) return 0;
    if (options_.answerDelayMs == 0) {
        const LONGLONG at = times_.active() ? ApplyTimes::now() : 0;
        return postToTool(monitorlink::kApplyDone) ? at : 0;
    }
    // One timer per outstanding apply, so every 1224 gets its own answer.
    SetTimer(hwnd_, nextTimer_++, options_.answerDelayMs, nullptr);
    // A delayed answer reports 0 because the post happens later in the WM_TIMER branch of handle.
    return 0;
}

LRESULT MonitorWindow::copyData(const COPYDATASTRUCT& data) {
    // cbData counts bytes, so an odd byte is dropped; 9 bytes give 4 characters.
    const size_t chars = data.cbData / sizeof(wchar_t);
    if (data.lpData == nullptr || chars == 0) return standin::kReplyFailed;
    std::wstring path(static_cast<const wchar_t*>(data.lpData), chars);
    // Cuts at the first NUL, so a path sent with its terminator becomes the bare path.
    path.resize(path.find(L'\0') == std::wstring::npos ? path.size() : path.find(L'\0'));
    std::vector<unsigned char> bytes;
    // dwData chooses load or dump; any other value is refused.
    if (data.dwData == standin::kCopyDataLoad) {
        // write copies at most the section's size and zeroes what the file does not cover.
        if (!BlockRecorder::readFile(path, bytes) || !section_.write(bytes))
            return standin::kReplyFailed;
        return standin::kReplyDone;
    }
    if (data.dwData == standin::kCopyDataDump) {
        if (!section_.read(bytes) || !BlockRecorder::writeFile(path, bytes))
            return standin::kReplyFailed;
        return standin::kReplyDone;
    }
    return standin::kReplyFailed;
}

LRESULT MonitorWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message of the tool's range is logged, whatever it is.
    if (message >= WM_USER && message < WM_APP) recorder_.logMessage(message, wParam, lParam);
    switch (message) {
        case monitorlink::kSettingsApplied:
            settingsApplied();
            return 0;
        case WM_TIMER:
            // Killing first makes every timer fire once. The mutex-release timer is recognised by
            // its id; any other id is a delayed apply answer.
            KillTimer(hwnd_, wParam);
            if (wParam == kReleaseMutexTimer) {
                section_.releaseHeld();
                return 0;
            }
            postToTool(monitorlink::kApplyDone);
            return 0;
        case standin::kRequestNotify:
            return postToTool(static_cast<UINT>(wParam)) ? standin::kReplyDone
                                                         : standin::kReplyNoTool;
        case standin::kRequestDeviceState: {
            // wParam goes through INT_PTR so that a negative stage keeps its sign; lParam carries
            // the selector.
            const auto written = section_.setDeviceState(
                static_cast<int>(static_cast<INT_PTR>(wParam)), static_cast<int>(lParam));
            // The fields are written before the post, so the reply can be NoTool even though the
            // write succeeded.
            if (!postToTool(monitorlink::kDeviceState)) return standin::kReplyNoTool;
            return written == SharedSection::DeviceStateResult::Written ? standin::kReplyDone
                                                                        : standin::kReplyNotWritten;
        }
        case WM_COPYDATA:
            return copyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
        case standin::kRequestQuit:
        case WM_CLOSE:
            // DestroyWindow leads to WM_DESTROY, whose PostQuitMessage makes GetMessageW return 0
            // and ends the loop in serve.
            DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}
