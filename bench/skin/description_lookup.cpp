// Prints how long the placements of the basic page take to read from its description file: every
// key of its BUTTONPOS section read with the platform's profile reader (which opens the file for
// each lookup) against the same keys from the file parsed once (ReadSkinString), as medians and
// fastest of several runs.
//
// Usage: bench_skin_description [description file] [runs]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "skin/SkinScreen.h"
#include "common/BenchTiming.h"

namespace {

double nowMs() { return 1000.0 * bench::now(); }

double median(std::vector<double> v) { return bench::summarize(std::move(v)).median; }

std::wstring besideProgram(const wchar_t* relative) {
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + relative;
}

// The key names of a section (the platform's reader lists them).
std::vector<std::wstring> sectionKeys(const std::wstring& file, const wchar_t* section) {
    std::vector<wchar_t> buffer(65536, L'\0');
    const DWORD n = ::GetPrivateProfileStringW(section, nullptr, L"", buffer.data(),
                                               static_cast<DWORD>(buffer.size()), file.c_str());
    std::vector<std::wstring> keys;
    for (DWORD i = 0; i < n; i += static_cast<DWORD>(keys.back().size()) + 1)
        keys.emplace_back(buffer.data() + i);
    return keys;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring file =
        argc > 1 ? argv[1] : besideProgram(L"..\\bin\\skins\\skin_button_page.ini");
    const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 15;
    const std::vector<std::wstring> keys = sectionKeys(file, L"BUTTONPOS");
    if (keys.empty()) {
        std::fwprintf(stderr, L"no BUTTONPOS keys in %ls\n", file.c_str());
        return 1;
    }
    std::vector<double> platform, parsed;
    size_t mismatches = 0;
    for (int r = 0; r < runs; ++r) {
        std::vector<std::wstring> a, b;
        double t0 = nowMs();
        for (const std::wstring& key : keys) {
            wchar_t value[4096] = L"";
            ::GetPrivateProfileStringW(L"BUTTONPOS", key.c_str(), L"", value, 4096, file.c_str());
            a.emplace_back(value);
        }
        double t1 = nowMs();
        for (const std::wstring& key : keys)
            b.push_back(ReadSkinString(file, L"BUTTONPOS", key.c_str()));
        double t2 = nowMs();
        platform.push_back(t1 - t0);
        parsed.push_back(t2 - t1);
        if (a != b) ++mismatches;
    }
    std::printf("%zu placements of %ls\n", keys.size(), file.c_str());
    std::printf("  profile reader per lookup   median %7.1f ms  fastest %7.1f ms (all %zu)\n",
                median(platform), *std::min_element(platform.begin(), platform.end()), keys.size());
    std::printf("  parsed once                 median %7.1f ms  fastest %7.1f ms (all %zu)\n",
                median(parsed), *std::min_element(parsed.begin(), parsed.end()), keys.size());
    std::printf("  runs %d, runs with a differing value %zu\n", runs, mismatches);
    return mismatches == 0 ? 0 : 1;
}
