#pragma once
// Keeps what the monitor received, for tests: every block found in the section after a
// settings-applied message as block-0001.bin, block-0002.bin, ... and one line per received
// message in messages.log ("<number> <wParam> <lParam>", decimal).
#include <windows.h>

#include <string>
#include <vector>

class BlockRecorder {
public:
    // An empty folder records nothing. The folder is created when missing.
    bool open(const std::wstring& folder);
    bool active() const { return !folder_.empty(); }

    // Writes the next block file; it appears complete under its final name or not at all.
    bool saveBlock(const std::vector<unsigned char>& block);
    void logMessage(UINT message, WPARAM wParam, LPARAM lParam);

    static bool writeFile(const std::wstring& path, const std::vector<unsigned char>& bytes);
    static bool readFile(const std::wstring& path, std::vector<unsigned char>& bytes);

private:
    std::wstring folder_;
    unsigned blockCount_ = 0;
};
