// Fuzzes the reader of the inspector's JSON: any text either is refused with a problem named on
// one line, or describes a file whose JSON reads back to the very same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/FileFromJson.h"
#include "tools/Inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace thrymax;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const FileFromJson::Result first = FileFromJson::read(text);
    if (!first.ok) {
        if (first.problem.empty() || first.problem.find('\n') != std::string::npos) std::abort();
        if (!first.bytes.empty()) std::abort();
        return 0;
    }
    const Inspector::Report report = Inspector::inspect(first.kind, first.bytes);
    const FileFromJson::Result again = FileFromJson::read(report.json);
    if (!again.ok || again.kind != first.kind || again.bytes != first.bytes) std::abort();
    return 0;
}
