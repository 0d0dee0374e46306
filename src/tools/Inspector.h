#pragma once
// Reads a saved settings block ("Config.data"), a macro library file ("macro.data") or a macro
// file ("*.macro") and describes it as JSON, listing every anomaly found on the way (wrong size,
// field out of range, name without terminator, checksum or length error).
// Keys are named as on a US keyboard (the physical key a usage stands for), so the output is the
// same on every machine and can be compared between users.

#include <string>
#include <string_view>
#include <vector>

namespace thrymax {

class Inspector {
public:
    enum class FileKind { settingsBlock, macroData, macroFile };

    struct Report {
        std::string json;                    // the file's content, readable and stable for diffs
        std::vector<std::string> anomalies;  // empty for a sound file
    };

    // The kind a file name suggests: "*.macro" a macro file, "macro.data" the macro library,
    // anything else a settings block.
    static FileKind kindFromFileName(std::string_view fileName);

    // Parses a kind given on the command line: "block", "macro-data" or "macro-file".
    static bool parseKind(std::string_view text, FileKind& kind);

    static Report inspect(FileKind kind, std::string_view bytes);
};

}  // namespace thrymax
