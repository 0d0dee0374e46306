// thrymax-inspect: prints a settings block, "macro.data" or a "*.macro" file as JSON.
//
//   thrymax-inspect [--check] [--type=block|macro-data|macro-file] FILE
//
// Exit status: 0 when the file was read (with --check: and no anomaly was found), 1 when --check
// found anomalies (each is named on standard error), 2 for a usage error or an unreadable file.

#include <cstdio>
#include <string>
#include <vector>

#include "settings/Utf16Text.h"
#include "tools/Inspector.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const char kUsage[] =
    "usage: thrymax-inspect [--check] [--type=block|macro-data|macro-file] FILE\n"
    "Prints a settings block (Config.data), macro.data or a *.macro file as JSON.\n"
    "--check exits with status 1 and names every anomaly when the file is not sound.\n";

#ifdef _WIN32
std::FILE* openForReading(const std::string& utf8Path) {
    const std::u16string path = thrymax::fromUtf8(utf8Path);
    return _wfopen(reinterpret_cast<const wchar_t*>(path.c_str()), L"rb");
}
#else
std::FILE* openForReading(const std::string& utf8Path) {
    return std::fopen(utf8Path.c_str(), "rb");
}
#endif

int run(const std::vector<std::string>& args) {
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
    std::FILE* file = openForReading(path);
    if (file == nullptr) {
        std::fprintf(stderr, "thrymax-inspect: cannot open %s\n", path.c_str());
        return 2;
    }
    std::string bytes;
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        std::fprintf(stderr, "thrymax-inspect: cannot read %s\n", path.c_str());
        return 2;
    }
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
