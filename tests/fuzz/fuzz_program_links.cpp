// Fuzzes the reader of the monitor's "programs.json": any text is either refused as a whole with
// one reason on one line (the links held stay), or gives links that are all full paths with
// profiles 1..5, and whose written text reads back to the very same links.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "monitor/core/ProgramLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using monitor::ProgramLinks;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ProgramLinks links;
    links.set(u"C:\\Held.exe", 2);
    links.setEnabled(false);
    const ProgramLinks::ReadResult result = links.read(text);
    if (!result.ok) {
        if (result.reason.empty() || result.reason.find('\n') != std::string::npos) std::abort();
        if (links.links().size() != 1 || links.enabled()) std::abort();
        return 0;
    }
    for (const monitor::ProgramLink& link : links.links()) {
        if (!ProgramLinks::absolutePath(link.program) || link.profile < 1 || link.profile > 5) {
            std::abort();
        }
    }
    ProgramLinks again;
    if (!again.read(links.write()).ok || again.enabled() != links.enabled() ||
        again.links().size() != links.links().size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < links.links().size(); ++i) {
        if (again.links()[i].program != links.links()[i].program ||
            again.links()[i].profile != links.links()[i].profile) {
            std::abort();
        }
    }
    return 0;
}
