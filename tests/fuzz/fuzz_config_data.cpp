// Fuzzes what reads a "Config.data" image: the block reader, the active-profile accessor, the
// change flags, the macro copies into buttons and the inspector.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "settings/MacroLibrary.h"
#include "settings/ChangeFlags.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"
#include "tools/Inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace thrymax;
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    readSettingsImage(data, size, *block);

    if (ProfileRecord* profile = activeProfile(*block)) profile->wheelLines += 1;

    auto snapshot = std::make_unique<SettingsBlock>();
    std::memset(snapshot.get(), 0, sizeof *snapshot);
    fillDefaults(*snapshot);
    computeChangeFlags(*snapshot, *block);

    MacroLibrary library;
    MacroRecord macro{};
    macro.setName(u"Jump");
    macro.eventCount = 3;
    library.append(macro);
    refreshMacroAssignments(*block, library);

    Inspector::inspect(Inspector::FileKind::settingsBlock,
                       std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
