/*
 * Answers one WM_COPYDATA command. It checks the tag in dwData and checks that wParam names a
 * window of the command line's reply class. It then hands the payload to CommandServer::handle and
 * sends the reply back to that window as a WM_COPYDATA of its own, all before the monitor's window
 * procedure returns.
 */
#include "monitor/CommandServerWindows.h"

#include <cwchar>

namespace monitor {

namespace {

// Only a window of the command line's reply class is answered: the handle comes from another
// process and is not trusted to be anything else.
bool isReplyWindow(HWND window) {
    // IsWindow turns away a handle that no longer names a window before its class is read.
    if (window == nullptr || !::IsWindow(window)) return false;
    wchar_t name[64] = {};
    const int length = ::GetClassNameW(window, name, static_cast<int>(std::size(name)));
    return length > 0 &&
           std::wcscmp(name, reinterpret_cast<const wchar_t*>(controllink::kReplyWindowClass)) == 0;
}

}  // namespace

LRESULT answerCommand(CommandServer& server, HWND monitorWindow, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (message == nullptr) return 0;
    // Only codes whose tag bits equal kCommandTag and whose upper 32 bits are zero reach the
    // server.
    if ((static_cast<std::uint64_t>(message->dwData) & controllink::kTagMask) !=
            controllink::kCommandTag ||
        (static_cast<std::uint64_t>(message->dwData) >> 32) != 0) {
        return 0;
    }
    HWND replyTo = reinterpret_cast<HWND>(wParam);
    // The reply window is checked before the command runs, so no command acts without a window to
    // answer to.
    if (!isReplyWindow(replyTo)) return 0;

    const CommandServer::Reply reply =
        server.handle(message->dwData, static_cast<const unsigned char*>(message->lpData),
                      message->lpData != nullptr ? message->cbData : 0);
    COPYDATASTRUCT answer{};
    // The result goes in the low byte of the reply tag.
    answer.dwData = controllink::kReplyTag | static_cast<std::uint8_t>(reply.result);
    answer.cbData = static_cast<DWORD>(reply.text.size());
    // An empty text goes out with a null lpData.
    answer.lpData = answer.cbData > 0 ? const_cast<char*>(reply.text.data()) : nullptr;
    // The timeout bounds how long a hung caller can hold this window procedure. The send's outcome
    // is not looked at, and kAnswered is returned either way.
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(replyTo, WM_COPYDATA, reinterpret_cast<WPARAM>(monitorWindow),
                          reinterpret_cast<LPARAM>(&answer), SMTO_BLOCK | SMTO_ABORTIFHUNG,
                          controllink::kReplyTimeoutMs, &ignored);
    return controllink::kAnswered;
}

}  // namespace monitor
