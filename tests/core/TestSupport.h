#pragma once
// Helpers shared by the core tests: scratch folders, whole-file reads and writes, a registry with
// values set by the test, and the file system of the platform the test runs on.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "settings/FileSystemAccess.h"
#include "settings/PointerRegistry.h"
#include "settings/SettingsBlock.h"

#ifdef _WIN32
#include "settings/WindowsFileSystemAccess.h"
#else
#include "settings/StdFileSystemAccess.h"
#endif

namespace thrymax::test {

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        const auto base = std::filesystem::temp_directory_path();
        for (;;) {
            path_ = base / ("thrymax-core-" + std::to_string(std::rand()) + "-" +
                            std::to_string(++counter));
            if (std::filesystem::create_directory(path_)) break;
        }
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeBytes(const std::filesystem::path& path, const std::string& text) {
    writeBytes(path, text.data(), text.size());
}

// The platform's file system with the executable placed in `folder`.
inline std::unique_ptr<FileSystemAccess> fileSystemIn(const std::filesystem::path& folder) {
    const std::u16string exe = (folder / "Thrymax2.exe").u16string();
#ifdef _WIN32
    return std::make_unique<WindowsFileSystemAccess>(exe);
#else
    return std::make_unique<StdFileSystemAccess>(exe);
#endif
}

// A zero-filled block on the heap (it is 83,684 bytes).
inline std::unique_ptr<SettingsBlock> zeroBlock() {
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    return block;
}

inline const std::uint8_t* bytesOf(const void* p) { return static_cast<const std::uint8_t*>(p); }
inline std::uint8_t* bytesOf(void* p) { return static_cast<std::uint8_t*>(p); }

inline std::int32_t int32At(const void* base, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytesOf(base) + offset, 4);
    return value;
}

// Registry values given by the test; a key can be made to fail opening.
class FakePointerRegistry : public PointerRegistry {
public:
    std::map<std::u16string, std::u16string> mouse;
    std::map<std::u16string, std::u16string> desktop;
    bool mouseFails = false;
    bool desktopFails = false;

    bool openKey(Key key) override {
        if ((key == Key::Mouse && mouseFails) || (key == Key::Desktop && desktopFails)) {
            return false;
        }
        open_ = key == Key::Mouse ? &mouse : &desktop;
        return true;
    }
    std::u16string queryText(const char16_t* name) override {
        if (open_ == nullptr) return {};
        const auto found = open_->find(name);
        return found == open_->end() ? std::u16string() : found->second;
    }
    void closeKey() override { open_ = nullptr; }

private:
    std::map<std::u16string, std::u16string>* open_ = nullptr;
};

}  // namespace thrymax::test
