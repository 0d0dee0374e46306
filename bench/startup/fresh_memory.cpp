// What memory the process has not touched yet costs: the first write to each 4 KiB page, against a
// second write to the same pages, and a skin-sized picture (900 x 600, 24 bits) read from its file
// into a new DIB section, against the same read into a section already written. Under Wine in a
// virtual machine the first touch of a page can cost far more than the copy itself, and the skins a
// start reads (about 13 MB) touch every one of their pages once.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/BenchTiming.h"

namespace {

constexpr SIZE_T kPage = 4096;
constexpr SIZE_T kBlockBytes = 8 * 1024 * 1024;
constexpr int kRounds = 7;
constexpr LONG kWidth = 900, kHeight = 600;
constexpr DWORD kStride = (kWidth * 3 + 3) & ~3u;
constexpr DWORD kPixelBytes = kStride * kHeight;

// The picture's header: the skin size, 24 bits per pixel, bottom row first.
BITMAPINFOHEADER pictureHeader() {
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = kWidth;
    info.biHeight = kHeight;
    info.biPlanes = 1;
    info.biBitCount = 24;
    return info;
}

double touchPages(BYTE* memory, SIZE_T bytes) {
    const double start = bench::now();
    for (SIZE_T at = 0; at < bytes; at += kPage) memory[at] = 1;
    return bench::now() - start;
}

// Writes a plain 24-bit picture file of the skin size; returns its path ("" when it cannot).
std::wstring writePicture() {
    wchar_t folder[MAX_PATH];
    wchar_t path[MAX_PATH];
    if (!::GetTempPathW(MAX_PATH, folder) || !::GetTempFileNameW(folder, L"fm", 0, path))
        return L"";
    const BITMAPINFOHEADER info = pictureHeader();
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + kPixelBytes;
    std::vector<BYTE> pixels(kPixelBytes, 0x5A);
    HANDLE out = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return L"";
    DWORD written = 0;
    bool ok = ::WriteFile(out, &file, sizeof(file), &written, nullptr) &&
              ::WriteFile(out, &info, sizeof(info), &written, nullptr) &&
              ::WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
    ::CloseHandle(out);
    if (!ok) {
        ::DeleteFileW(path);
        return L"";
    }
    return path;
}

// Reads the picture's pixels into `bits`; returns the seconds taken, or -1.
double readPixels(const std::wstring& path, void* bits, DWORD bytes) {
    HANDLE in = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return -1;
    LARGE_INTEGER at{};
    at.QuadPart = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    DWORD got = 0;
    const double start = bench::now();
    const bool ok = ::SetFilePointerEx(in, at, nullptr, FILE_BEGIN) &&
                    ::ReadFile(in, bits, bytes, &got, nullptr) && got == bytes;
    const double taken = bench::now() - start;
    ::CloseHandle(in);
    return ok ? taken : -1;
}

}  // namespace

int main() {
    std::vector<double> fresh, again;
    for (int r = 0; r < kRounds; ++r) {
        auto* memory = static_cast<BYTE*>(
            ::VirtualAlloc(nullptr, kBlockBytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        if (!memory) {
            std::printf("fresh memory: cannot allocate %zu bytes\n", kBlockBytes);
            return 1;
        }
        fresh.push_back(touchPages(memory, kBlockBytes));
        again.push_back(touchPages(memory, kBlockBytes));
        ::VirtualFree(memory, 0, MEM_RELEASE);
    }
    const double pages = static_cast<double>(kBlockBytes / kPage);
    const bench::Summary first = bench::summarize(fresh), second = bench::summarize(again);
    std::printf(
        "fresh memory: first write per 4 KiB page median %.2f us (min %.2f), a second write "
        "%.3f us; %zu pages, %d rounds\n",
        first.median / pages * 1e6, first.min / pages * 1e6, second.median / pages * 1e6,
        static_cast<size_t>(pages), kRounds);

    const std::wstring path = writePicture();
    if (path.empty()) {
        std::printf("fresh memory: cannot write the test picture\n");
        return 1;
    }
    BITMAPINFO info{};
    info.bmiHeader = pictureHeader();
    std::vector<double> intoNew, intoWritten;
    bool failed = false;
    for (int r = 0; r < kRounds && !failed; ++r) {
        void* bits = nullptr;
        HBITMAP section = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!section || !bits) {
            failed = true;
            break;
        }
        const double first = readPixels(path, bits, kPixelBytes);
        const double second = readPixels(path, bits, kPixelBytes);
        ::DeleteObject(section);
        if (first < 0 || second < 0) failed = true;
        intoNew.push_back(first);
        intoWritten.push_back(second);
    }
    ::DeleteFileW(path.c_str());
    if (failed) {
        std::printf("fresh memory: cannot read the test picture into a DIB section\n");
        return 1;
    }
    std::printf(
        "fresh memory: a %ldx%ld 24-bit picture (%lu bytes) read into a new DIB section "
        "median %.2f ms, into one already written %.2f ms\n",
        kWidth, kHeight, kPixelBytes, bench::summarize(intoNew).median * 1e3,
        bench::summarize(intoWritten).median * 1e3);
    return 0;
}
