#pragma once
// Writes a settings block, a macro library or a macro file back from the JSON the inspector
// prints for it. The JSON must describe a whole, well-formed file: a block of exactly 83,684
// bytes, a macro library of whole records, a macro file that decodes. Every stored byte comes
// from the JSON (also the bytes after a text's terminator and the unused tails of records), so a
// file read into JSON and written back is the same file byte for byte. Fields the inspector only
// shows for reading (a key's name, a DPI value in DPI, a key combination's label, positions,
// anomalies) are not read; the stored numbers they come from are.

#include <string>
#include <string_view>

#include "tools/Inspector.h"

namespace thrymax {

class FileFromJson {
public:
    struct Result {
        bool ok = false;
        Inspector::FileKind kind = Inspector::FileKind::settingsBlock;
        std::string bytes;    // the file's bytes when ok
        std::string problem;  // otherwise the first problem found, one line naming the field
    };

    // Reads the JSON as the inspector printed it, also as a shell may have saved it: with a
    // byte order mark, or as UTF-16 with its mark (Windows PowerShell's ">" writes that).
    static Result read(std::string_view fileBytes);
};

}  // namespace thrymax
