// Writes the files the tool writes, with the tool's own code, into the folder named on the
// command line, so that the inspector can be run on them:
//   Config/Config.data (factory defaults), Config/macro.data (two macros), Jump.macro,
//   and BadProfile.data (a block whose currentProfile is 9).

#include <cstdio>
#include <filesystem>
#include <string>

#include "TestSupport.h"
#include "advanced/MacroFileIo.h"
#include "advanced/MacroLibrary.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"

int main(int argc, char** argv) {
    using namespace thrymax;
    if (argc != 2) {
        std::fputs("usage: core_sample_files FOLDER\n", stderr);
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::u8path(argv[1]);
    std::filesystem::create_directories(folder);
    auto files = test::fileSystemIn(folder);

    auto block = test::zeroBlock();
    fillDefaults(*block);
    saveSettingsFile(*block, *files);

    MacroLibrary library;
    MacroRecord jump{};
    jump.setName(u"Jump");
    jump.repeatCount = 1;
    jump.eventCount = 2;
    jump.events[0] = {0x2C, kMacroActionPress, 30};
    jump.events[1] = {0x2C, kMacroActionRelease, 0};
    library.append(jump);
    MacroRecord burst = jump;
    burst.setName(u"Burst");
    burst.eventCount = 4;
    burst.events[2] = {0xF0, kMacroActionPress, 10};
    burst.events[3] = {0xF0, kMacroActionRelease, 0};
    library.append(burst);
    saveMacroFile(library, *files);

    if (!writeMacroFile((folder / "Jump.macro").u16string(), jump)) return 1;

    block->currentProfile = 9;
    test::writeBytes(folder / "BadProfile.data", block.get(), sizeof *block);
    return 0;
}
