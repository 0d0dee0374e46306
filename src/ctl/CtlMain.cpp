// Thrymax2Ctl.exe: the command line of the running Thrymax 2 Monitor, for scripts and hotkey
// tools. A console program: every shell waits for it and gets its output and exit code.
//
//   Thrymax2Ctl --profile N | --dpi-stage N | --pause | --resume | --exit | --status
//             | --load FILE.json | --link PROGRAM N | --unlink PROGRAM | --help
//
// Exit codes: 0 done, 2 bad arguments, 3 no monitor running, 4 refused (the reason on standard
// error), 5 the monitor did not answer in time. Output is UTF-8. See the README's "Command line".
#include <windows.h>

#include <string>
#include <vector>

#include "ctl/CommandLine.h"
#include "ctl/ControlRequest.h"
#include "ctl/MonitorConnection.h"
#include "ctl/ReplyOutcome.h"
#include "framework/KernelHandle.h"
#include "settings/ProductNames.h"
#include "settings/Utf16Text.h"

namespace {

// How long --exit waits for the monitor's process to end after it answered.
constexpr DWORD kExitWaitMs = 10000;
// A settings backup is a few megabytes of JSON; anything far larger is not one.
constexpr LONGLONG kMaxBackupBytes = 64LL << 20;

// Writes UTF-8 text to standard output or error: to a console as its characters, to a file or a
// pipe as the UTF-8 bytes.
void write(DWORD which, const std::string& text) {
    if (text.empty()) return;
    HANDLE handle = ::GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        const std::u16string wideText = thrymax::fromUtf8(text);
        ::WriteConsoleW(handle, wideText.data(), static_cast<DWORD>(wideText.size()), &written,
                        nullptr);
        return;
    }
    ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

int finish(const ctl::ReplyOutcome& outcome) {
    write(STD_OUTPUT_HANDLE, outcome.out);
    write(STD_ERROR_HANDLE, outcome.err);
    return outcome.exitCode;
}

// The whole file at the path the shell gave; false with the reason when it cannot be read.
bool readFile(const std::u16string& path, std::string& bytes, std::string& reason) {
    const std::string shown = thrymax::toUtf8(path);
    KernelHandle file(::CreateFileW(reinterpret_cast<LPCWSTR>(path.c_str()), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        reason = "cannot open " + shown;
        return false;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxBackupBytes) {
        reason = shown + " is not a settings backup (too large)";
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size())) {
        reason = "cannot read " + shown;
        return false;
    }
    return true;
}

// A program as a full path: one given relative to the current folder is made full.
std::u16string fullPath(const std::u16string& program) {
    const auto* given = reinterpret_cast<LPCWSTR>(program.c_str());
    const DWORD needed = ::GetFullPathNameW(given, 0, nullptr, nullptr);
    if (needed == 0) return program;
    std::wstring full(needed, L'\0');
    const DWORD length = ::GetFullPathNameW(given, needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return program;
    return std::u16string(reinterpret_cast<const char16_t*>(full.data()), length);
}

// After the monitor answered --exit: until its process has ended.
bool waitForEnd(DWORD processId) {
    KernelHandle process(processId != 0 ? ::OpenProcess(SYNCHRONIZE, FALSE, processId) : nullptr);
    if (process) return ::WaitForSingleObject(process.get(), kExitWaitMs) == WAIT_OBJECT_0;
    const ULONGLONG deadline = ::GetTickCount64() + kExitWaitMs;
    auto running = [] {
        return ::FindWindowW(nullptr, reinterpret_cast<LPCWSTR>(product::kMonitorWindowTitle)) !=
               nullptr;
    };
    while (running() && ::GetTickCount64() < deadline) ::Sleep(50);
    return !running();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(reinterpret_cast<const char16_t*>(argv[i]));
    }
    const ctl::CommandLine::Result parsed = ctl::CommandLine::parse(arguments);
    if (!parsed.ok) {
        ctl::ReplyOutcome outcome =
            ctl::ReplyOutcome::failure(ctl::kExitBadArguments, parsed.problem);
        outcome.err += "Try Thrymax2Ctl --help.\n";
        return finish(outcome);
    }
    const ctl::Invocation& invocation = parsed.invocation;
    if (invocation.action == ctl::Action::Help) {
        ctl::ReplyOutcome outcome;
        outcome.exitCode = ctl::kExitDone;
        outcome.out = ctl::CommandLine::kUsage;
        return finish(outcome);
    }

    ctl::ControlRequest request;
    if (invocation.action == ctl::Action::Load) {
        std::string json;
        std::string reason;
        if (!readFile(invocation.target, json, reason)) {
            return finish(ctl::ReplyOutcome::failure(ctl::kExitRefused, reason));
        }
        ctl::ControlRequest::Backup backup = ctl::ControlRequest::fromBackup(json);
        if (!backup.ok) {
            return finish(ctl::ReplyOutcome::failure(
                ctl::kExitRefused, thrymax::toUtf8(invocation.target) + ": " + backup.problem));
        }
        request = std::move(backup.request);
    } else {
        ctl::Invocation resolved = invocation;
        if (invocation.action == ctl::Action::Link || invocation.action == ctl::Action::Unlink) {
            resolved.target = fullPath(invocation.target);
        }
        request = ctl::ControlRequest::forInvocation(resolved);
    }

    ctl::MonitorConnection connection(::GetModuleHandleW(nullptr));
    switch (connection.send(request)) {
        case ctl::MonitorConnection::Sent::NoMonitor:
            return finish(
                ctl::ReplyOutcome::failure(ctl::kExitNoMonitor, "no Thrymax 2 Monitor is running"));
        case ctl::MonitorConnection::Sent::NoAnswer:
            return finish(ctl::ReplyOutcome::failure(ctl::kExitNoAnswer,
                                                     "the monitor did not answer in time"));
        case ctl::MonitorConnection::Sent::NoReply:
            return finish(ctl::ReplyOutcome::failure(
                ctl::kExitNoAnswer,
                "the program with the monitor's window does not take commands"));
        case ctl::MonitorConnection::Sent::Answered:
            break;
    }
    const ctl::ReplyOutcome outcome =
        ctl::ReplyOutcome::of(invocation.action, connection.replyCode(), connection.replyText());
    if (invocation.action == ctl::Action::Exit && outcome.exitCode == ctl::kExitDone &&
        !waitForEnd(connection.monitorProcess())) {
        return finish(
            ctl::ReplyOutcome::failure(ctl::kExitNoAnswer, "the monitor did not end in time"));
    }
    return finish(outcome);
}
