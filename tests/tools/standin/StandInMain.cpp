// clang-format off
// MonitorStandIn.exe: a stand-in for the resident monitor that owns the mouse. It creates the
// named section "Q391B_Gaming_Mouse_ShareData" (83,684 bytes unless --size says otherwise, holding
// the factory defaults unless --block or --config gives its content) and the named mutex
// "Q391B_Gaming_Mouse_Mutex_Object",
// keeps a hidden top-level window titled "BRASK GAMING Thrymax 2_Monitor", and answers every
// posted 1224 (settings applied) by posting 1258 (apply done) to the window titled
// "BRASK GAMING Thrymax 2".
//
// Run the monitor:
//   MonitorStandIn.exe [--size N] [--block FILE | --config FILE] [--record FOLDER]
//                       [--no-answer] [--answer-delay MS] [--times FILE]
//                       [--no-mutex | --hold-mutex MS|forever | --abandon-mutex]
//     --size N           section size in bytes (1 .. 268435456)
//     --block FILE       initial section content (shorter files leave zeros, longer ones are cut)
//     --config FILE      initial section content read from a "Config.data" as the tool reads it:
//                        its bytes over the factory defaults (without --block or --config the
//                        section holds the factory defaults)
//     --record FOLDER    after each 1224 the section's content (copied under the mutex) is saved
//                        as FOLDER\block-0001.bin, block-0002.bin, ...; every received message
//                        from 1024 to 32767 adds "<number> <wParam> <lParam>" to
//                        FOLDER\messages.log
//     --times FILE       after each 1224 a line "<received> <held> <answered>" is added to FILE:
//                        when the message arrived, when the monitor had copied the section out
//                        under the mutex and when it posted 1258, in QueryPerformanceCounter
//                        counts (one clock for every process); the first line is
//                        "frequency <counts per second>"; 0 for what did not happen
//     --no-answer        never answer 1224
//     --answer-delay MS  answer each 1224 after MS milliseconds
//     --no-mutex         create no mutex (the section is copied unguarded)
//     --hold-mutex MS    take the mutex before "ready" and release it MS milliseconds later;
//                        "forever" keeps it until the monitor ends (its own copies still work)
//     --abandon-mutex    before "ready", a thread takes the mutex and ends holding it, so the
//                        next wait of any process finds it abandoned
//   Once ready it writes "ready" to its standard output. Exit codes: 0 ended by request or
//   WM_CLOSE, 1 bad command line, 6 a monitor already runs (its named objects exist), 7 a named
//   object or the window could not be created, 8 the --block file could not be read.
//
// Ask the running monitor to act (a second invocation; it returns when the monitor has acted):
//   MonitorStandIn.exe --send 1254|1255|1257|1258  post that message to the tool
//   MonitorStandIn.exe --load FILE                 copy FILE into the section under the mutex
//   MonitorStandIn.exe --dump FILE                 write the section's content to FILE
//   MonitorStandIn.exe --device-state STAGE SEL    write currentDpiStage and selectorIndex of
//                                                   the block's current profile, then post 1257
//   MonitorStandIn.exe --quit                      end the running monitor
//   Exit codes: 0 done, 1 bad command line, 2 no monitor runs, 3 the monitor did not reply within
//   10 s, 4 the tool's window was not found (nothing posted), 5 the file or section could not be
//   used, 9 --device-state could not write the fields (current profile outside 0..4 or section
//   too small) but posted 1257.
// clang-format on
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "standin/ApplyTimes.h"
#include "standin/BlockRecorder.h"
#include "standin/ControlClient.h"
#include "standin/MonitorOptions.h"
#include "standin/StandInProtocol.h"
#include "standin/MonitorWindow.h"
#include "standin/SharedSection.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"
#include "settings/SettingsBlock.h"

namespace {

// Writes to the standard handle the starter gave us, if any (the program has no console).
void writeStd(DWORD which, const std::wstring& text) {
    HANDLE handle = GetStdHandle(which);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) return;
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    DWORD written = 0;
    WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
    FlushFileBuffers(handle);
}

std::vector<std::wstring> arguments() {
    std::vector<std::wstring> args;
    int count = 0;
    LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (list == nullptr) return args;
    for (int i = 1; i < count; ++i) args.emplace_back(list[i]);
    LocalFree(list);
    return args;
}

// What the section holds at start: the --block file's bytes (the rest zero), or a
// "Config.data" read as the tool reads it over the factory defaults, or the factory defaults, as
// a monitor holds the settings of a real device. Sized to the section.
bool initialBlock(const MonitorOptions& options, std::vector<unsigned char>& block) {
    if (!options.blockFile.empty()) return BlockRecorder::readFile(options.blockFile, block);
    thrymax::SettingsBlock settings{};
    thrymax::fillDefaults(settings);
    if (!options.configFile.empty()) {
        std::vector<unsigned char> file;
        if (!BlockRecorder::readFile(options.configFile, file)) return false;
        thrymax::readSettingsImage(file.data(), file.size(), settings);
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(&settings);
    const size_t count =
        options.sectionSize < sizeof settings ? options.sectionSize : sizeof settings;
    block.assign(bytes, bytes + count);
    return true;
}

int serve(HINSTANCE instance, const MonitorOptions& options) {
    SharedSection section;
    switch (
        section.create(options.sectionSize, options.mutexUse != MonitorOptions::MutexUse::Omit)) {
        case SharedSection::CreateResult::Created:
            break;
        case SharedSection::CreateResult::AlreadyExists:
            writeStd(STD_ERROR_HANDLE, L"MonitorStandIn: a monitor already runs\n");
            return standin::kExitAlreadyRunning;
        case SharedSection::CreateResult::Failed:
            writeStd(STD_ERROR_HANDLE,
                     L"MonitorStandIn: could not create the section or the mutex\n");
            return standin::kExitSystemError;
    }
    std::vector<unsigned char> block;
    const std::wstring& file = options.blockFile.empty() ? options.configFile : options.blockFile;
    if (!initialBlock(options, block) || !section.write(block)) {
        writeStd(STD_ERROR_HANDLE, L"MonitorStandIn: could not read " + file + L"\n");
        return standin::kExitBadBlockFile;
    }
    BlockRecorder recorder;
    if (!recorder.open(options.recordFolder)) {
        writeStd(STD_ERROR_HANDLE,
                 L"MonitorStandIn: could not create " + options.recordFolder + L"\n");
        return standin::kExitSystemError;
    }
    ApplyTimes times;
    if (!times.open(options.timesFile)) {
        writeStd(STD_ERROR_HANDLE,
                 L"MonitorStandIn: could not create " + options.timesFile + L"\n");
        return standin::kExitSystemError;
    }
    MonitorWindow window(options, section, recorder, times);
    if (!window.create(instance)) {
        writeStd(STD_ERROR_HANDLE, L"MonitorStandIn: could not create the window\n");
        return standin::kExitSystemError;
    }
    switch (options.mutexUse) {
        case MonitorOptions::MutexUse::Hold:
            if (!section.holdMutex()) {
                writeStd(STD_ERROR_HANDLE, L"MonitorStandIn: could not take the mutex\n");
                return standin::kExitSystemError;
            }
            if (!options.holdMutexForever) window.releaseMutexAfter(options.holdMutexMs);
            break;
        case MonitorOptions::MutexUse::Abandon:
            if (!section.abandonMutex()) {
                writeStd(STD_ERROR_HANDLE, L"MonitorStandIn: could not abandon the mutex\n");
                return standin::kExitSystemError;
            }
            break;
        case MonitorOptions::MutexUse::Normal:
        case MonitorOptions::MutexUse::Omit:
            break;
    }
    writeStd(STD_OUTPUT_HANDLE, L"ready\n");
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return standin::kExitOk;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    MonitorOptions options;
    std::wstring error;
    if (!options.parse(arguments(), error)) {
        writeStd(STD_ERROR_HANDLE, L"MonitorStandIn: " + error + L"\n" + MonitorOptions::usage());
        return standin::kExitUsage;
    }
    if (options.mode != MonitorOptions::Mode::Serve) return ControlClient::run(options);
    return serve(instance, options);
}
