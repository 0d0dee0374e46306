// Prints how long RegionFromMask takes on the main window's mask (the skins folder of the
// build, or a synthesized 1000 x 650 shaped outline when there is none), against building the
// same region with one rectangle per pixel, and the cost of one DrawSkinText call.
//
// Usage: bench_skin_region [mask file] [runs]
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "skin/GdiHandles.h"
#include "skin/MaskRunScanner.h"
#include "skin/RegionRectBuffer.h"
#include "skin/SkinImage.h"
#include "skin/SkinScreen.h"
#include "skin/SkinText.h"
#include "common/BenchTiming.h"

namespace {

// Converts the shared bench clock from seconds to milliseconds, the unit every figure here is
// printed in.
double nowMs() { return 1000.0 * bench::now(); }

// Takes the samples by value, so the caller's vector stays as it was while summarize works on this
// copy.
double median(std::vector<double> v) { return bench::summarize(std::move(v)).median; }

// Returns the running program's folder with its trailing backslash; if the path has no backslash,
// find_last_of gives npos, npos + 1 wraps to 0, and the result is empty.
std::wstring exeFolder() {
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path);
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

// A 1000 x 650 window outline: cut corners, a notched header, white outside.
GdiBitmap synthesizeMask() {
    // The negative height makes the section top-down, so p[y * w + x] is row y counted from the
    // top. Each corner triangle where the distance sum is under 24 is cut away.
    const int w = 1000, h = 650;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiBitmap mask(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool outside = x + y < 24 || (w - 1 - x) + y < 24 || x + (h - 1 - y) < 24 ||
                           (w - 1 - x) + (h - 1 - y) < 24;
            // The notch test, traced: at x = 381, (119 - 100) / 4 = 4, so rows y < 16 are outside;
            // at x = 600 the term is 0, so y < 12. Near x = 500 the bound goes negative and
            // nothing is cut, so the notch is deepest at its two ends.
            if (y < 40 && x > 380 && x < 620 && y < 12 + (std::abs(x - 500) - 100) / 4)
                outside = true;
            // Outside is painted pure white, the key colour every region builder below skips;
            // inside is a dark colour that never matches it.
            p[size_t(y) * w + size_t(x)] = outside ? 0xFFFFFF : 0x121216;
        }
    return mask;
}

// The mask's pixels as a top-down 0x00RRGGBB array.
std::vector<uint32_t> maskPixels(HBITMAP mask, int& w, int& h) {
    BITMAP bm{};
    ::GetObjectW(mask, sizeof(bm), &bm);
    // The width and height are passed back through w and h, so the caller can index the returned
    // array.
    w = bm.bmWidth;
    h = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // A negative height asks GetDIBits for top-down rows, which keeps pixel (x, y) at index y * w
    // + x, the same order that regionPixelByPixel reads.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    WindowDC screen(nullptr);
    ::GetDIBits(screen.get(), mask, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
    return pixels;
}

// The classic per-pixel build: a 1 x 1 region per opaque pixel, each OR-ed into the result.
GdiRegion regionPixelByPixel(const std::vector<uint32_t>& pixels, int w, int h) {
    GdiRegion result(::CreateRectRgn(0, 0, 0, 0));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Only the low 24 bits are compared, so whatever GetDIBits leaves in the top byte
            // cannot make a white pixel count as opaque.
            if ((pixels[size_t(y) * size_t(w) + size_t(x)] & 0xFFFFFF) == 0xFFFFFF) continue;
            HRGN dot = ::CreateRectRgn(x, y, x + 1, y + 1);
            ::CombineRgn(result.get(), result.get(), dot, RGN_OR);
            ::DeleteObject(dot);
        }
    return result;
}

// The same chunked hand-over as RegionFromMask, but one 1 x 1 rectangle per opaque pixel.
GdiRegion regionPerPixel(HBITMAP mask) {
    BITMAP bm{};
    ::GetObjectW(mask, sizeof(bm), &bm);
    const int w = bm.bmWidth, h = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    WindowDC screen(nullptr);
    ::GetDIBits(screen.get(), mask, 0, static_cast<UINT>(h), pixels.data(), &bi, DIB_RGB_COLORS);
    // Uses the same key colour and second argument that RegionFromMask gets in wmain, so the two
    // regions can be compared with EqualRgn.
    const MaskRunScanner scanner(0xFFFFFF, 0);
    RegionRectBuffer buffer;
    GdiRegion result;
    auto flush = [&]() {
        // The buffered rectangles become one region. The first part is kept as the result, and
        // each later part is OR-ed into it and then deleted.
        HRGN part = ::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.ByteSize()),
                                      static_cast<const RGNDATA*>(buffer.Data()));
        if (!result)
            result.reset(part);
        else {
            ::CombineRgn(result.get(), result.get(), part, RGN_OR);
            ::DeleteObject(part);
        }
        buffer.Reset();
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &pixels[size_t(h - 1 - y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x)
            if (!scanner.IsTransparent(row + size_t(x) * 4) && buffer.Add(x, y, x + 1, y + 1))
                flush();
    }
    // Hands over the rectangles left after the last row; without this call, a mask with few opaque
    // pixels could end up with no region at all.
    flush();
    return result;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    // GDI+ is started before any image is loaded or text is drawn, and it is shut down only after
    // the fonts are released at the end.
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    // When no run count is given it defaults to 15, and the result is never below 1, so the
    // medians below always have samples.
    const int runs = argc > 2 ? std::max(1, _wtoi(argv[2])) : 15;

    // The mask: given, or the main window's from the build's skins folder, or synthesized.
    std::wstring source;
    GdiBitmap mask;
    if (argc > 1) {
        source = argv[1];
    } else {
        const std::wstring skins = exeFolder() + L"..\\bin\\skins\\";
        const std::wstring name = ReadSkinString(skins + L"skin_main.ini", L"SCREEN", L"Mask");
        if (!name.empty()) source = skins + name;
    }
    // If loading fails, or no mask is named, the mask stays empty and the synthesized outline
    // takes its place.
    if (!source.empty()) LoadSkinImage(source.c_str(), mask);
    if (!mask) {
        source = L"(synthesized 1000 x 650 outline)";
        mask = synthesizeMask();
    }
    BITMAP bm{};
    ::GetObjectW(mask.get(), sizeof(bm), &bm);
    std::printf("mask: %ls, %ld x %ld\n", source.c_str(), bm.bmWidth, bm.bmHeight);

    std::vector<double> runTimes;
    DWORD rects = 0;
    for (int i = 0; i < runs; ++i) {
        const double t0 = nowMs();
        GdiRegion rgn = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
        runTimes.push_back(nowMs() - t0);
        // GetRegionData with no buffer returns the byte size of the region data. It is read only
        // on the first run and printed as the region's size.
        if (i == 0) rects = ::GetRegionData(rgn.get(), 0, nullptr);
    }
    std::vector<double> pixelTimes;
    // Because per-pixel rectangles are slower, this benchmark runs a fifth as often: with 15 runs
    // that is 3, and never fewer than 1.
    const int pixelRuns = std::max(1, runs / 5);
    bool same = false;
    for (int i = 0; i < pixelRuns; ++i) {
        const double t0 = nowMs();
        GdiRegion rgn = regionPerPixel(mask.get());
        pixelTimes.push_back(nowMs() - t0);
        if (i == 0) {
            // The equality check runs only once, outside the timed span, so it does not add to any
            // sample.
            GdiRegion runs2 = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
            same = ::EqualRgn(rgn.get(), runs2.get()) != 0;
        }
    }
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = maskPixels(mask.get(), w, h);
    const double c0 = nowMs();
    // The classic build is timed once only, because of its cost per pixel.
    GdiRegion classic = regionPixelByPixel(pixels, w, h);
    const double classicMs = nowMs() - c0;
    GdiRegion check = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
    const bool classicSame = ::EqualRgn(classic.get(), check.get()) != 0;
    const double runMs = median(runTimes), pixelMs = median(pixelTimes);
    std::printf(
        "RegionFromMask (runs):        median %8.2f ms over %d runs (region data %lu bytes)\n",
        runMs, runs, static_cast<unsigned long>(rects));
    std::printf("one rectangle per pixel:      median %8.2f ms over %d runs (same region: %s)\n",
                pixelMs, pixelRuns, same ? "yes" : "NO");
    std::printf("pixel by pixel (CombineRgn):  %8.2f ms, one run (same region: %s)\n", classicMs,
                classicSame ? "yes" : "NO");
    // Each ratio is 0 when the median is 0 ms, which avoids dividing by zero. For example, a
    // classic build of 400 ms against 4 ms gives 100.0x.
    std::printf(
        "speed-up against pixel by pixel: %.1fx (goal >= 20x); against per-pixel "
        "rectangles in chunks: %.1fx\n",
        runMs > 0 ? classicMs / runMs : 0.0, runMs > 0 ? pixelMs / runMs : 0.0);
    std::printf("RegionFromMask %s 5 ms\n", runMs < 5.0 ? "under" : "NOT under");

    // One caption draw, as every button paints it (font chosen and released per call).
    const std::wstring fontHome = exeFolder() + L"..\\bin\\";
    // The font folder is set before the first font check or draw, so a font that is not installed
    // can be found beside the build.
    SetSkinFontFolder(fontHome);
    std::printf("Arial installed: %s\n", IsFontInstalled(L"Arial") ? "yes" : "no (private font)");
    WindowDC screen(nullptr);
    MemoryDC dc(screen.get());
    GdiBitmap canvas(::CreateCompatibleBitmap(screen.get(), 200, 40));
    // The 200 x 40 canvas stays selected into the memory DC for every draw that follows.
    SelectGuard select(dc.get(), canvas.get());
    std::vector<double> textTimes;
    for (int i = 0; i < runs; ++i) {
        SkinTextParams p;
        p.dc = dc.get();
        p.text = L"Profile 1";
        p.width = 200;
        p.height = 40;
        p.hAlign = 1;
        p.vAlign = 1;
        p.oneLine = 1;
        p.ellipsis = 1;
        const double t0 = nowMs();
        DrawSkinText(p);
        textTimes.push_back(nowMs() - t0);
    }
    std::printf("DrawSkinText:                 median %8.2f ms per call\n", median(textTimes));
    std::vector<double> checkTimes, measureTimes;
    for (int i = 0; i < runs; ++i) {
        double t0 = nowMs();
        IsFontInstalled(L"Arial");
        checkTimes.push_back(nowMs() - t0);
        t0 = nowMs();
        MeasureTextWidth(0, L"Profile 1");
        measureTimes.push_back(nowMs() - t0);
    }
    std::printf("  of which IsFontInstalled:   median %8.2f ms per call\n", median(checkTimes));
    std::printf("MeasureTextWidth:             median %8.2f ms per call\n", median(measureTimes));
    // The working set is read before and after 100 plain draws. The difference is taken as a
    // signed number, since the set can also shrink, and is then divided down to KB, truncating
    // toward zero.
    PROCESS_MEMORY_COUNTERS before{}, after{};
    before.cb = after.cb = sizeof(PROCESS_MEMORY_COUNTERS);
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &before, sizeof(before));
    for (int i = 0; i < 100; ++i) {
        SkinTextParams p;
        p.dc = dc.get();
        p.text = L"Profile 1";
        p.width = 200;
        p.height = 40;
        DrawSkinText(p);
    }
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &after, sizeof(after));
    std::printf("working set growth over 100 draws: %lld KB\n",
                (static_cast<long long>(after.WorkingSetSize) -
                 static_cast<long long>(before.WorkingSetSize)) /
                    1024);
    // The fonts are released before GDI+ is shut down.
    ReleaseSkinFonts();
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
