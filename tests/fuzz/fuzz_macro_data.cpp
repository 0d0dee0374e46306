// Fuzzes what reads "macro.data": the record reader, the library's name operations, the macro
// copies into buttons and the inspector.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "settings/MacroLibrary.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"
#include "tools/Inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace thrymax;
    MacroLibrary library;
    // Fills the library from arbitrary bytes; the loop then checks each record the reader kept.
    readMacroData(data, size, library);

    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    fillDefaults(*block);
    // Takes at most one record per button index, and puts record i into button i of profile i %
    // kProfileCount, spreading the macros over the profiles.
    for (int i = 0; i < library.count() && i < kButtonsPerProfile; ++i) {
        const MacroRecord& macro = *library.macroAt(i);
        if (macro.eventCount < 0 || macro.eventCount > kMacroMaxEvents) std::abort();
        // When the name field has no NUL in its last slot, name() must not come back 24 units
        // long.
        if (macro.macroName[kMacroNameChars - 1] != u'\0' && macro.name().size() == 24)
            std::abort();
        ButtonRecord& button = block->profiles[i % kProfileCount].buttons[i];
        button.functionCode = kFunctionMacro;
        std::memcpy(button.macroName, macro.macroName, sizeof button.macroName);
        // The suggested import name must fit in 23 units and must not clash with a name already in
        // the library.
        const std::u16string unique = library.uniqueImportName(macro.name());
        if (unique.size() > 23 || library.macroNameExists(unique)) std::abort();
    }
    refreshMacroAssignments(*block, library);
    for (const ProfileRecord& profile : block->profiles) {
        for (const ButtonRecord& button : profile.buttons) {
            // After refreshMacroAssignments, no button may hold more events than kMacroMaxEvents.
            if (button.macroEventCount > kMacroMaxEvents) std::abort();
        }
    }

    // The inspector reads the same raw bytes; only a crash fails here.
    Inspector::inspect(Inspector::FileKind::macroData,
                       std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
