// thrymax-inspect: prints a settings block, "macro.data" or a "*.macro" file as JSON, and writes
// such a file back from that JSON.
//
//   thrymax-inspect [--check] [--type=block|macro-data|macro-file] FILE
//   thrymax-inspect --from-json JSON_FILE OUTPUT_FILE
//
// Exit status: 0 when the file was read (with --check: and no anomaly was found) or written,
// 1 when --check found anomalies (each is named on standard error) or the JSON does not describe
// a whole file (its first problem is named on standard error, nothing is written), 2 for a usage
// error or a file that cannot be read or written.

#include <cstdio>
#include <string>
#include <vector>

#include "settings/Utf16Text.h"
#include "tools/FileFromJson.h"
#include "tools/Inspector.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const char kUsage[] =
    "usage: thrymax-inspect [--check] [--type=block|macro-data|macro-file] FILE\n"
    "       thrymax-inspect --from-json JSON_FILE OUTPUT_FILE\n"
    "Prints a settings block (Config.data), macro.data or a *.macro file as JSON.\n"
    "--check exits with status 1 and names every anomaly when the file is not sound.\n"
    "--from-json writes the file the JSON describes (as printed by this tool) to OUTPUT_FILE;\n"
    "JSON that does not describe a whole file is refused with its first problem named.\n";

#ifdef _WIN32
std::FILE* openFile(const std::string& utf8Path, const wchar_t* mode) {
    const std::u16string path = thrymax::fromUtf8(utf8Path);
    return _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), mode);
}
std::FILE* openForReading(const std::string& utf8Path) { return openFile(utf8Path, L"rb"); }
std::FILE* openForWriting(const std::string& utf8Path) { return openFile(utf8Path, L"wb"); }
#else
std::FILE* openForReading(const std::string& utf8Path) {
    return std::fopen(utf8Path.c_str(), "rb");
}
std::FILE* openForWriting(const std::string& utf8Path) {
    return std::fopen(utf8Path.c_str(), "wb");
}
#endif

// Reads a whole file; false (with the reason on standard error) when it cannot.
bool readWholeFile(const std::string& path, std::string& bytes) {
    std::FILE* file = openForReading(path);
    if (file == nullptr) {
        std::fprintf(stderr, "thrymax-inspect: cannot open %s\n", path.c_str());
        return false;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "thrymax-inspect: cannot read %s\n", path.c_str());
        return false;
    }
    return true;
}

int writeFromJson(const std::string& jsonPath, const std::string& outputPath) {
    std::string json;
    if (!readWholeFile(jsonPath, json)) return 2;
    const thrymax::FileFromJson::Result result = thrymax::FileFromJson::read(json);
    if (!result.ok) {
        std::fprintf(stderr, "thrymax-inspect: %s: %s\n", jsonPath.c_str(), result.problem.c_str());
        return 1;
    }
    std::FILE* file = openForWriting(outputPath);
    bool written = file != nullptr && std::fwrite(result.bytes.data(), 1, result.bytes.size(),
                                                  file) == result.bytes.size();
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "thrymax-inspect: cannot write %s\n", outputPath.c_str());
        return 2;
    }
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "--from-json") {
        if (args.size() != 3) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        return writeFromJson(args[1], args[2]);
    }
    bool check = false;
    bool kindGiven = false;
    thrymax::Inspector::FileKind kind = thrymax::Inspector::FileKind::settingsBlock;
    std::string path;
    for (const std::string& arg : args) {
        if (arg == "--check") {
            check = true;
        } else if (arg.rfind("--type=", 0) == 0) {
            if (!thrymax::Inspector::parseKind(arg.substr(7), kind)) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            kindGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (path.empty() && (arg.empty() || arg[0] != '-' || arg == "-")) {
            path = arg;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (path.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string bytes;
    if (!readWholeFile(path, bytes)) return 2;
    if (!kindGiven) kind = thrymax::Inspector::kindFromFileName(path);
    const thrymax::Inspector::Report report = thrymax::Inspector::inspect(kind, bytes);
    std::fwrite(report.json.data(), 1, report.json.size(), stdout);
    if (!check) return 0;
    for (const std::string& anomaly : report.anomalies) {
        std::fprintf(stderr, "anomaly: %s\n", anomaly.c_str());
    }
    return report.anomalies.empty() ? 0 : 1;
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    // The same bytes on every platform: no CR LF translation of the JSON.
    _setmode(_fileno(stdout), _O_BINARY);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(thrymax::toUtf8(reinterpret_cast<const char16_t*>(argv[i])));
    }
    return run(args);
}
#else
int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
#endif
