// Fuzzes the macro-file reader: what it accepts must encode back to a value it accepts again,
// and an accepted record must become safe to use.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "settings/MacroFileCodec.h"
#include "settings/MacroLibrary.h"
#include "tools/Inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace thrymax;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MacroRecord record{};
    if (decodeMacroFile(text, record) == MacroFileStatus::ok) {
        MacroRecord again{};
        if (decodeMacroFile(encodeMacroFile(record), again) != MacroFileStatus::ok) std::abort();
        if (std::memcmp(&again, &record, sizeof record) != 0) std::abort();
        record.sanitize();
        if (record.usedEventCount() != record.eventCount) std::abort();
        MacroLibrary library;
        library.append(record);
        const std::u16string name = library.uniqueImportName(record.name());
        if (name.size() > 23 || library.macroNameExists(name)) std::abort();
    }
    Inspector::inspect(Inspector::FileKind::macroFile, text);
    return 0;
}
