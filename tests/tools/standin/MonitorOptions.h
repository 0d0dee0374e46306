#pragma once
// The monitor stand-in's command line.
#include <windows.h>

#include <string>
#include <vector>

class MonitorOptions {
public:
    enum class Mode {
        Serve,        // run as the monitor
        Send,         // ask the running monitor to post a message to the tool
        Load,         // ask the running monitor to copy a file into the section
        Dump,         // ask the running monitor to write the section to a file
        DeviceState,  // ask the running monitor to change the device state and post 1257
        Quit,         // ask the running monitor to end
    };

    // Parses the arguments after the program name. Returns false with a reason on bad input.
    bool parse(const std::vector<std::wstring>& args, std::wstring& error);

    Mode mode = Mode::Serve;
    // Serve mode.
    DWORD sectionSize = 0;    // set to the block size by parse unless --size is given
    std::wstring blockFile;   // the section's bytes as they are; the rest zero
    std::wstring configFile;  // a "Config.data" as the tool reads it, over the factory defaults
    std::wstring recordFolder;
    std::wstring timesFile;  // when each apply was received, held and answered (ApplyTimes)
    // How the monitor treats the mutex that guards the section, so that the tool's handling of
    // a missing, held or abandoned mutex can be tested.
    enum class MutexUse {
        Normal,   // created, taken for each copy
        Omit,     // never created: the section exists without it
        Hold,     // taken before "ready" and kept for holdMutexMs (or for ever)
        Abandon,  // taken by a thread that ends at once, before "ready"
    };
    MutexUse mutexUse = MutexUse::Normal;
    DWORD holdMutexMs = 0;
    bool holdMutexForever = false;
    bool noAnswer = false;
    DWORD answerDelayMs = 0;
    // Control invocations.
    UINT message = 0;
    std::wstring file;
    int dpiStage = 0;
    int selectorIndex = 0;

    static const wchar_t* usage();
};
