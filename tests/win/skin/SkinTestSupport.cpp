/*
 * Implements the skin tests' helpers: a per-process temporary folder, paths to checked-in data,
 * BMP writing, bitmaps with known pixels, pixel readback, region rectangles, screen capture, a
 * message pump, a recording parent window and synthetic mouse input. PixelOf, PixelsOf and
 * SaveBitmap all read through readPixels, which converts any bitmap to a 32-bit top-down copy, so
 * they see the same pixels whatever the bitmap's own format. TestParent::Create and every mouse
 * helper end in Pump, so the input and window messages they cause are handled before a test checks
 * the results.
 */
#include "SkinTestSupport.h"

#include <cstdio>

#include "skin/SkinMessages.h"

const std::wstring& TestFolder() {
    // Built once, on the first call; the process id in the name keeps concurrent test processes
    // apart, and a CreateDirectoryW failure because the folder already exists is ignored.
    static std::wstring folder = [] {
        wchar_t temp[MAX_PATH] = L"";
        ::GetTempPathW(MAX_PATH, temp);
        wchar_t name[MAX_PATH];
        std::swprintf(name, MAX_PATH, L"%lsthrymax-skin-%lu\\", temp,
                      static_cast<unsigned long>(::GetCurrentProcessId()));
        ::CreateDirectoryW(name, nullptr);
        return std::wstring(name);
    }();
    return folder;
}

std::wstring ExeFolder() {
    wchar_t path[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path);
    // With no backslash, find_last_of gives npos, and npos + 1 wraps to 0, so the result is an
    // empty string.
    return s.substr(0, s.find_last_of(L'\\') + 1);
}

std::wstring DataFile(const wchar_t* name) { return ExeFolder() + L"skin-data\\" + name; }

bool WriteBmp24(const std::wstring& path, int width, int height, const PixelFn& pixel) {
    // Rows are padded to a multiple of 4 bytes: a width of 13 gives 39 bytes, rounded up to 40.
    const int stride = ((width * 3) + 3) & ~3;
    std::vector<uint8_t> data(size_t(stride) * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        // A positive height makes the file bottom-up, so picture row y is stored at row height-1-y
        // and the top row is written last.
        uint8_t* row = &data[size_t(height - 1 - y) * size_t(stride)];
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixel(x, y);
            row[x * 3 + 0] = GetBValue(c);
            row[x * 3 + 1] = GetGValue(c);
            row[x * 3 + 2] = GetRValue(c);
        }
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(data.size());
    file.bfType = 0x4D42;
    // Pixel data follows the two headers directly: 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    bool ok = fwrite(&file, sizeof(file), 1, f) == 1 && fwrite(&info, sizeof(info), 1, f) == 1 &&
              fwrite(data.data(), 1, data.size(), f) == data.size();
    fclose(f);
    return ok;
}

std::vector<RECT> RegionRects(HRGN region) {
    std::vector<RECT> rects;
    if (!region) return rects;
    // The first call, with a zero size, only reports the size needed; the second must fill exactly
    // that many bytes, or the result stays empty.
    const DWORD bytes = ::GetRegionData(region, 0, nullptr);
    std::vector<BYTE> data(bytes);
    if (!bytes || ::GetRegionData(region, bytes, reinterpret_cast<RGNDATA*>(data.data())) != bytes)
        return rects;
    const RGNDATA* rgn = reinterpret_cast<const RGNDATA*>(data.data());
    const RECT* first = reinterpret_cast<const RECT*>(rgn->Buffer);
    // The nCount rectangles follow the header in Buffer.
    rects.assign(first, first + rgn->rdh.nCount);
    return rects;
}

GdiBitmap MakeDib32(int width, int height, const PixelFn& pixel) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    // The negative height makes the section top-down, so pixel (x, y) is at index y*width + x;
    // each is stored as 0x00RRGGBB, which is blue, green, red in memory.
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiBitmap bmp(::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bmp) return bmp;
    auto* p = static_cast<uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = pixel(x, y);
            p[size_t(y) * size_t(width) + size_t(x)] =
                (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
        }
    return bmp;
}

GdiBitmap SolidBitmap(int width, int height, COLORREF colour) {
    WindowDC screen(nullptr);
    // Being compatible with the screen DC, the bitmap takes the display's format, not a fixed
    // 32-bit one.
    GdiBitmap bmp(::CreateCompatibleBitmap(screen.get(), width, height));
    MemoryDC dc(screen.get());
    SelectGuard select(dc.get(), bmp.get());
    GdiBrush brush(::CreateSolidBrush(colour));
    RECT r{0, 0, width, height};
    ::FillRect(dc.get(), &r, brush.get());
    return bmp;
}

namespace {
bool readPixels(HBITMAP bitmap, int& width, int& height, std::vector<uint32_t>& pixels) {
    BITMAP bm{};
    // A null handle, or one GetObjectW cannot describe, fails before any conversion.
    if (!bitmap || !::GetObjectW(bitmap, sizeof(bm), &bm)) return false;
    width = bm.bmWidth;
    height = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    pixels.assign(size_t(width) * size_t(height), 0);
    WindowDC screen(nullptr);
    // Succeeds only when GetDIBits copies every one of the height rows.
    return ::GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi,
                       DIB_RGB_COLORS) == height;
}
}  // namespace

COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    // 0xFFFFFFFF has its high byte set, which RGB never produces, so it cannot be mistaken for a
    // real pixel.
    if (!readPixels(bitmap, w, h, px) || x < 0 || y < 0 || x >= w || y >= h) return 0xFFFFFFFF;
    uint32_t v = px[size_t(y) * size_t(w) + size_t(x)];
    // The 0x00RRGGBB value is reordered into COLORREF's 0x00BBGGRR layout.
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

std::vector<COLORREF> PixelsOf(HBITMAP bitmap, int* width, int* height) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    std::vector<COLORREF> out;
    if (!readPixels(bitmap, w, h, px)) return out;
    out.reserve(px.size());
    for (uint32_t v : px) out.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    // The size outputs are written only on success; on failure they keep the caller's values.
    if (width) *width = w;
    if (height) *height = h;
    return out;
}

bool SaveBitmap(HBITMAP bitmap, const std::wstring& path) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    if (!readPixels(bitmap, w, h, px)) return false;
    return WriteBmp24(path, w, h, [&](int x, int y) {
        uint32_t v = px[size_t(y) * size_t(w) + size_t(x)];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    });
}

GdiBitmap CaptureScreen(int x, int y, int width, int height) {
    WindowDC desktop(nullptr);
    GdiBitmap shot(::CreateCompatibleBitmap(desktop.get(), width, height));
    MemoryDC dc(desktop.get());
    SelectGuard select(dc.get(), shot.get());
    ::BitBlt(dc.get(), 0, 0, width, height, desktop.get(), x, y, SRCCOPY);
    return shot;
}

void Pump(int ms) {
    // Comparing end minus now as a signed LONG survives the tick count wrapping; the do loop
    // always runs once, even for 0 ms.
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Messages the framework's pre-translation consumes are not translated or dispatched.
            if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        ::Sleep(5);
    } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
}

BEGIN_MESSAGE_MAP(TestParent, CWnd)
ON_MESSAGE(WM_SKIN_HOVER, OnSkinHover)
ON_MESSAGE(WM_HOVER_HELP, OnHoverHelp)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

bool TestParent::Create(int x, int y, int width, int height) {
    // A visible popup tool window, made foreground and active and then pumped for 50 ms so that it
    // is shown before tests send it input.
    if (!CreateEx(WS_EX_TOOLWINDOW, nullptr, L"skin test", WS_POPUP | WS_VISIBLE, x, y, width,
                  height, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(m_hWnd);
    ::SetActiveWindow(m_hWnd);
    Pump(50);
    return true;
}

int TestParent::CommandsFrom(HWND control) const {
    int n = 0;
    for (const auto& c : commands)
        if (c.first == control) ++n;
    return n;
}

int TestParent::ClicksFrom(HWND control) const {
    int n = 0;
    for (const auto& c : commands)
        if (c.first == control && HIWORD(c.second) == BN_CLICKED) ++n;
    return n;
}

BOOL TestParent::OnCommand(WPARAM wParam, LPARAM lParam) {
    // lParam is the sending control's handle, stored alongside the full wParam (id and code).
    commands.emplace_back(reinterpret_cast<HWND>(lParam), wParam);
    return TRUE;
}

LRESULT TestParent::OnSkinHover(WPARAM wParam, LPARAM lParam) {
    // The sender is not known here, so from stays null.
    hovers.push_back({nullptr, wParam, lParam});
    return 0;
}

LRESULT TestParent::OnHoverHelp(WPARAM wParam, LPARAM lParam) {
    // Only wParam 1 with lParam 0 is counted; any other pair is ignored.
    if (wParam == 1 && lParam == 0) ++hoverHelps;
    return 0;
}

// Fills the client area with the stock gray brush and returns 1, reporting the background as
// erased.
LRESULT TestParent::OnEraseBkgnd(WPARAM wParam, LPARAM) {
    RECT r;
    GetClientRect(&r);
    ::FillRect(reinterpret_cast<HDC>(wParam), &r,
               static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    return 1;
}

namespace {
void sendMouse(DWORD flags, int x = 0, int y = 0) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        const int w = ::GetSystemMetrics(SM_CXSCREEN);
        const int h = ::GetSystemMetrics(SM_CYSCREEN);
        // Absolute coordinates are scaled to 0..65535 and rounded up: with w 1920 and x 960,
        // (960*65536 + 1919) / 1920 gives 32768.
        in.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(x) * 65536 + w - 1) / w);
        in.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(y) * 65536 + h - 1) / h);
    }
    in.mi.dwFlags = flags;
    ::SendInput(1, &in, sizeof(in));
    // Each input is followed by 60 ms of pumping so its messages reach the windows before the
    // caller continues.
    Pump(60);
}
}  // namespace

void MouseMoveTo(int x, int y) { sendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y); }
void MouseLeftDown() { sendMouse(MOUSEEVENTF_LEFTDOWN); }
void MouseLeftUp() { sendMouse(MOUSEEVENTF_LEFTUP); }
