#include "standin/MonitorOptions.h"

#include <cwchar>

#include "standin/StandInProtocol.h"

namespace {

// Reads a whole decimal number in [minValue, maxValue].
bool readNumber(const std::wstring& text, long long minValue, long long maxValue,
                long long& value) {
    // The 12-character cap bounds the text before conversion and still fits the widest accepted
    // value, "-2147483648" at 11 characters.
    if (text.empty() || text.size() > 12) return false;
    wchar_t* end = nullptr;
    const long long parsed = std::wcstoll(text.c_str(), &end, 10);
    // end must reach the terminator, so trailing text such as "10ms" is refused. The range check
    // runs only on a fully read number.
    if (end == nullptr || *end != L'\0' || parsed < minValue || parsed > maxValue) return false;
    value = parsed;
    return true;
}

}  // namespace

const wchar_t* MonitorOptions::usage() {
    return L"usage:\n"
           L"  MonitorStandIn.exe [--size N] [--block FILE | --config FILE] [--record FOLDER]\n"
           L"                      [--times FILE]\n"
           L"                      [--no-answer] [--answer-delay MS]\n"
           L"                      [--no-mutex | --hold-mutex MS|forever | --abandon-mutex]\n"
           L"  MonitorStandIn.exe --send 1254|1255|1257|1258\n"
           L"  MonitorStandIn.exe --load FILE | --dump FILE\n"
           L"  MonitorStandIn.exe --device-state STAGE SELECTOR\n"
           L"  MonitorStandIn.exe --quit\n";
}

bool MonitorOptions::parse(const std::vector<std::wstring>& args, std::wstring& error) {
    // Set first so that a later --size overrides it; without --size the section keeps the block
    // size.
    sectionSize = monitorlink::kBlockSize;
    bool serveOption = false;
    bool controlOption = false;
    // Refuses a second control request because controlOption is already set; for example, "--quit
    // --quit" fails at the second one.
    auto single = [&]() {
        if (!controlOption) return true;
        error = L"only one control request per invocation";
        return false;
    };
    // True when `count` values follow position i; with two arguments, i = 1 and count 1 gives 2 <
    // 2, so it is false and the error names args[1].
    auto needs = [&](size_t i, size_t count) {
        if (i + count < args.size()) return true;
        error = L"missing value after " + args[i];
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& a = args[i];
        long long n = 0;
        if (a == L"--size") {
            if (!needs(i, 1)) return false;
            // 256 * 1024 * 1024 = 268435456, the upper bound quoted in the message.
            if (!readNumber(args[++i], 1, 256LL * 1024 * 1024, n)) {
                error = L"--size needs a byte count from 1 to 268435456";
                return false;
            }
            sectionSize = static_cast<DWORD>(n);
            serveOption = true;
        } else if (a == L"--block" || a == L"--config" || a == L"--record" || a == L"--times") {
            if (!needs(i, 1)) return false;
            (a == L"--block"    ? blockFile
             : a == L"--config" ? configFile
             : a == L"--record" ? recordFolder
                                : timesFile) = args[++i];
            // The chained conditional picks which string receives the value; repeating an option
            // keeps the last value.
            serveOption = true;
        } else if (a == L"--no-mutex" || a == L"--hold-mutex" || a == L"--abandon-mutex") {
            // mutexUse starts as Normal and any of the three options moves it away from Normal, so
            // a second one is refused, even a repeat of the same option.
            if (mutexUse != MutexUse::Normal) {
                error = L"only one of --no-mutex, --hold-mutex and --abandon-mutex";
                return false;
            }
            if (a == L"--hold-mutex") {
                if (!needs(i, 1)) return false;
                const std::wstring& value = args[++i];
                if (value == L"forever") {
                    holdMutexForever = true;
                } else if (readNumber(value, 1, 600000, n)) {
                    holdMutexMs = static_cast<DWORD>(n);
                } else {
                    error = L"--hold-mutex needs milliseconds from 1 to 600000 or \"forever\"";
                    return false;
                }
            }
            mutexUse = a == L"--no-mutex"     ? MutexUse::Omit
                       : a == L"--hold-mutex" ? MutexUse::Hold
                                              : MutexUse::Abandon;
            serveOption = true;
        } else if (a == L"--no-answer") {
            noAnswer = true;
            serveOption = true;
        } else if (a == L"--answer-delay") {
            if (!needs(i, 1)) return false;
            // Zero is allowed here and means answer at once; MonitorWindow::answerApply only sets
            // a timer for a non-zero delay.
            if (!readNumber(args[++i], 0, 600000, n)) {
                error = L"--answer-delay needs milliseconds from 0 to 600000";
                return false;
            }
            answerDelayMs = static_cast<DWORD>(n);
            serveOption = true;
        } else if (a == L"--send") {
            if (!single() || !needs(i, 1)) return false;
            // The value must first fit 0..0xFFFF and then equal one of the four protocol
            // constants.
            if (!readNumber(args[++i], 0, 0xFFFF, n) ||
                (n != monitorlink::kReloadRedraw && n != monitorlink::kReload &&
                 n != monitorlink::kDeviceState && n != monitorlink::kApplyDone)) {
                error = L"--send takes 1254, 1255, 1257 or 1258";
                return false;
            }
            mode = Mode::Send;
            message = static_cast<UINT>(n);
            controlOption = true;
        } else if (a == L"--load" || a == L"--dump") {
            if (!single() || !needs(i, 1)) return false;
            mode = a == L"--load" ? Mode::Load : Mode::Dump;
            file = args[++i];
            controlOption = true;
        } else if (a == L"--device-state") {
            if (!single() || !needs(i, 2)) return false;
            long long stage = 0;
            long long selector = 0;
            // Both values are read by index and checked against the 32-bit int range before i
            // moves, so the casts to int below cannot lose anything.
            if (!readNumber(args[i + 1], -2147483647LL - 1, 2147483647LL, stage) ||
                !readNumber(args[i + 2], -2147483647LL - 1, 2147483647LL, selector)) {
                error = L"--device-state takes two whole numbers: STAGE SELECTOR";
                return false;
            }
            i += 2;
            mode = Mode::DeviceState;
            dpiStage = static_cast<int>(stage);
            selectorIndex = static_cast<int>(selector);
            controlOption = true;
        } else if (a == L"--quit") {
            if (!single()) return false;
            mode = Mode::Quit;
            controlOption = true;
        } else {
            error = L"unknown option " + a;
            return false;
        }
    }
    // Checked after the loop, so the order of the two options does not matter.
    if (!blockFile.empty() && !configFile.empty()) {
        error = L"--block and --config both give the initial section: use one";
        return false;
    }
    // For example, "--size 10 --quit" parses each option but fails here.
    if (controlOption && serveOption) {
        error = L"a control request cannot be combined with monitor options";
        return false;
    }
    // With no arguments at all, mode stays Serve and sectionSize is the block size.
    return true;
}
