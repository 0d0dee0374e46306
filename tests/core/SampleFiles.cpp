// Writes the files the tool writes, with the tool's own code, into the folder named on the
// command line, so that the inspector can be run on them:
//   Config/Config.data (factory defaults), Config/macro.data (two macros), Jump.macro,
//   and BadProfile.data (a block whose currentProfile is 9).
// Before that it checks the bytes of Config.data and macro.data against the file layout as
// written down here, offset by offset (not through the record definitions the writer and the
// inspector share), and exits 3 naming every byte that differs.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "settings/MacroFileIo.h"
#include "settings/MacroLibrary.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"

namespace {

// The expected file, built byte by byte from the layout tables.
class Expected {
public:
    explicit Expected(std::size_t size) : bytes_(size, 0) {}
    void u8(std::size_t at, unsigned value) { bytes_.at(at) = static_cast<std::uint8_t>(value); }
    void i32(std::size_t at, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) u8(at + k, (value >> (8 * k)) & 0xFF);
    }
    void i32s(std::size_t at, std::initializer_list<std::uint32_t> values) {
        for (std::uint32_t v : values) i32(at, v), at += 4;
    }
    void text(std::size_t at, const std::string& ascii) {  // UTF-16LE with its terminator
        for (char c : ascii) u8(at, static_cast<unsigned char>(c)), at += 2;
    }
    // Prints every differing offset (the first 20) and returns whether the file matches.
    bool matches(const char* name, const std::vector<std::uint8_t>& file) const {
        if (file.size() != bytes_.size()) {
            std::fprintf(stderr, "%s: %zu bytes, expected %zu\n", name, file.size(), bytes_.size());
            return false;
        }
        int shown = 0;
        for (std::size_t k = 0; k < file.size(); ++k) {
            if (file[k] == bytes_[k]) continue;
            if (shown++ < 20)
                std::fprintf(stderr, "%s: offset %zu holds 0x%02X, expected 0x%02X\n", name, k,
                             file[k], bytes_[k]);
        }
        return shown == 0;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

// Config.data with the factory defaults: 83,684 bytes, currentProfile at 4, five profile records
// of 16,712 bytes from offset 8, change flags from 83,568.
Expected defaultSettingsFile() {
    Expected e(83684);
    const unsigned codes[20] = {1, 2, 3, 7, 8, 13, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 9, 10};
    for (int p = 0; p < 5; ++p) {
        const std::size_t b = 8 + static_cast<std::size_t>(p) * 16712;
        e.text(b, "Default" + std::to_string(p + 1));
        e.i32s(b + 1500, {6, 3, 0, 6, 10, 0, 10, 10, 10, 1});
        for (int k = 0; k < 5; ++k) e.u8(b + 1540 + k, 1);
        e.i32s(b + 1548, {8, 12, 24, 32, 62, 9, 10, 11});
        e.i32s(b + 1580, {8, 12, 24, 32, 62, 9, 10, 11});
        e.u8(b + 1612, 1);
        e.i32(b + 1616, 1);
        e.i32s(b + 1620,
               {0x0000FF, 0xFF0000, 0x00FF00, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x00FFFF, 0x0080FF});
        e.i32s(b + 1656, {2, 2, 2, 0, 2, 10, 0x0000FF});
        for (int k = 0; k < 8; ++k) e.u8(b + 1684 + k, 1);
        e.i32s(b + 1692,
               {0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0x808080});
        e.i32s(b + 1724, {0, 2, 0, 2, 4, 255, 2});
        for (int j = 0; j < 20; ++j) {
            e.u8(b + 1752 + static_cast<std::size_t>(j) * 748, static_cast<unsigned>(j));
            e.u8(b + 1752 + static_cast<std::size_t>(j) * 748 + 1, codes[j]);
        }
    }
    return e;
}

// macro.data with "Jump" and "Burst": 216-byte records, name at 0, repeat count at 48, event
// count at 52, events from 56 (usage, action, delay as 16 bits).
Expected twoMacrosFile() {
    Expected e(432);
    e.text(0, "Jump");
    e.i32s(48, {1, 2, 0x001E012C, 0x0000022C});
    e.text(216, "Burst");
    e.i32s(216 + 48, {1, 4, 0x001E012C, 0x0000022C, 0x000A01F0, 0x000002F0});
    return e;
}

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes;
    if (std::FILE* f = std::fopen(path.string().c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<std::uint8_t>(c));
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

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

    const bool settingsOk =
        defaultSettingsFile().matches("Config.data", fileBytes(folder / "Config" / "Config.data"));
    const bool macrosOk =
        twoMacrosFile().matches("macro.data", fileBytes(folder / "Config" / "macro.data"));
    if (!settingsOk || !macrosOk) return 3;

    block->currentProfile = 9;
    test::writeBytes(folder / "BadProfile.data", block.get(), sizeof *block);
    return 0;
}
