#include "skin/SkinImage.h"

#include <ole2.h>
#include <olectl.h>

#include <cstdint>
#include <cstring>
#include <map>

#include "skin/BmpLayout.h"
#include "skin/MaskRunScanner.h"
#include "skin/RegionRectBuffer.h"

static_assert(sizeof(RGNDATAHEADER) == RegionRectBuffer::kHeaderBytes, "region data header");
static_assert(sizeof(RECT) == RegionRectBuffer::kRectBytes, "region data rectangle");

namespace {

// Rows of the mask copied and scanned at a time by RegionFromMask.
const int kMaskBandRows = 64;

// Largest picture file we read into memory.
const LONGLONG kMaxImageFileBytes = 256LL * 1024 * 1024;

// Reads the whole file into a movable global block; nullptr on failure. `size` gets its length.
HGLOBAL readFileToGlobal(const wchar_t* path, DWORD& size) {
    size = 0;
    HANDLE file = ::CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    HGLOBAL block = nullptr;
    LARGE_INTEGER length{};
    if (::GetFileSizeEx(file, &length) && length.QuadPart > 0 &&
        length.QuadPart <= kMaxImageFileBytes) {
        const DWORD bytes = static_cast<DWORD>(length.QuadPart);
        block = ::GlobalAlloc(GMEM_MOVEABLE, bytes);
        if (block) {
            void* data = ::GlobalLock(block);
            DWORD read = 0;
            const bool ok = data && ::ReadFile(file, data, bytes, &read, nullptr) && read == bytes;
            if (data) ::GlobalUnlock(block);
            if (ok) {
                size = bytes;
            } else {
                ::GlobalFree(block);
                block = nullptr;
            }
        }
    }
    ::CloseHandle(file);
    return block;
}

// A DIB section of the layout's size and format (its pixels not yet filled); nullptr on failure.
HBITMAP createPlainBmpSection(const BmpLayout& layout, void*& bits) {
    bits = nullptr;
    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = layout.width;
    header.bmiHeader.biHeight = layout.height;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = layout.bitCount;
    header.bmiHeader.biCompression = BI_RGB;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && !bits) {
        ::DeleteObject(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

// Reads a plain BMP file's pixels straight from the file into its DIB section: no copy of the
// whole file in between (touching fresh memory is what a large picture costs most). nullptr when
// the file is not a plain BMP or cannot be read; the caller then tries the picture loader, unless
// `cutShort` says the file is a BMP whose rows run past its end: no picture is made of that (the
// picture loader would read past the file's bytes for the missing rows).
HBITMAP readPlainBmpFile(const wchar_t* path, bool& cutShort) {
    cutShort = false;
    HANDLE file = ::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    HBITMAP result = nullptr;
    LARGE_INTEGER length{};
    static_assert(kBmpHeadersBytes == sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER));
    BYTE start[kBmpHeadersBytes];
    DWORD got = 0;
    BmpLayout layout;
    BmpKind kind = BmpKind::Other;
    if (::GetFileSizeEx(file, &length) && length.QuadPart > 0 &&
        length.QuadPart <= kMaxImageFileBytes &&
        ::ReadFile(file, start, sizeof(start), &got, nullptr))
        kind = ReadBmpLayout(start, got, static_cast<std::uint64_t>(length.QuadPart), layout);
    cutShort = kind == BmpKind::CutShort;
    if (kind == BmpKind::Plain) {
        void* bits = nullptr;
        HBITMAP bitmap = createPlainBmpSection(layout, bits);
        LARGE_INTEGER at{};
        at.QuadPart = layout.pixelOffset;
        DWORD read = 0;
        if (bitmap && ::SetFilePointerEx(file, at, nullptr, FILE_BEGIN) &&
            ::ReadFile(file, bits, static_cast<DWORD>(layout.pixelBytes), &read, nullptr) &&
            read == layout.pixelBytes) {
            result = bitmap;
        } else if (bitmap) {
            ::DeleteObject(bitmap);
        }
    }
    ::CloseHandle(file);
    return result;
}

}  // namespace

SIZE LoadSkinImage(const wchar_t* path, GdiBitmap& target) {
    SIZE size{0, 0};
    target.reset();
    if (!path) return size;
    bool cutShort = false;
    if (HBITMAP plain = readPlainBmpFile(path, cutShort)) {
        target.reset(plain);
        BITMAP bm{};
        ::GetObjectW(plain, sizeof(bm), &bm);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    if (cutShort) return size;
    DWORD bytes = 0;
    HGLOBAL block = readFileToGlobal(path, bytes);
    if (!block) return size;
    IStream* stream = nullptr;
    if (FAILED(::CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        ::GlobalFree(block);
        return size;
    }
    IPicture* picture = nullptr;
    HRESULT hr = ::OleLoadPicture(stream, static_cast<LONG>(bytes), FALSE, IID_IPicture,
                                  reinterpret_cast<void**>(&picture));
    stream->Release();  // frees the block
    if (FAILED(hr) || !picture) return size;
    SHORT type = PICTYPE_UNINITIALIZED;
    OLE_HANDLE handle = 0;
    if (SUCCEEDED(picture->get_Type(&type)) && type == PICTYPE_BITMAP &&
        SUCCEEDED(picture->get_Handle(&handle)) && handle) {
        // The picture object deletes its own handle when released: keep a copy of our own.
        HBITMAP own = static_cast<HBITMAP>(::CopyImage(
            reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), IMAGE_BITMAP, 0, 0, 0));
        target.reset(own);
    }
    picture->Release();
    BITMAP bm{};
    if (target && ::GetObjectW(target.get(), sizeof(bm), &bm)) {
        size.cx = bm.bmWidth;
        size.cy = bm.bmHeight;
    } else {
        target.reset();
    }
    return size;
}

void CopyBitmapRect(HDC dc, GdiBitmap& target, HBITMAP source, int left, int top, int right,
                    int bottom) {
    if (!source) return;
    const int width = right - left;
    const int height = bottom - top;
    target.reset();
    if (width <= 0 || height <= 0) return;
    GdiBitmap copy(::CreateCompatibleBitmap(dc, width, height));
    if (!copy) return;
    if (ScreenCutScope::Cut(copy.get(), source, left, top, width, height)) {
        target = std::move(copy);
        return;
    }
    MemoryDC from(dc);
    MemoryDC to(dc);
    if (!from || !to) return;
    {
        SelectGuard selectFrom(from.get(), source);
        SelectGuard selectTo(to.get(), copy.get());
        ::StretchBlt(to.get(), 0, 0, width, height, from.get(), left, top, width, height, SRCCOPY);
    }
    target = std::move(copy);
}

namespace {
thread_local ScreenCutScope* t_innermostCutScope = nullptr;
}  // namespace

ScreenCutScope::ScreenCutScope(HWND window, std::initializer_list<HBITMAP> screens)
    : m_outer(t_innermostCutScope), m_window(window), m_windowDC(::GetDC(window)) {
    t_innermostCutScope = this;
    if (!m_windowDC) return;
    m_copyDC = ::CreateCompatibleDC(m_windowDC);
    if (!m_copyDC) return;
    for (HBITMAP screen : screens) {
        if (!screen || m_count == kMaxScreens) continue;
        bool held = false;
        for (int i = 0; i < m_count; ++i) held = held || m_held[i].screen == screen;
        if (held) continue;
        Held& slot = m_held[m_count];
        slot.dc = ::CreateCompatibleDC(m_windowDC);
        if (!slot.dc) continue;
        slot.previous = ::SelectObject(slot.dc, screen);
        if (!slot.previous) {
            // Selected elsewhere (or not a bitmap): cut from it the ordinary way.
            ::DeleteDC(slot.dc);
            slot = Held{};
            continue;
        }
        slot.screen = screen;
        ++m_count;
    }
}

ScreenCutScope::~ScreenCutScope() {
    for (int i = 0; i < m_count; ++i) {
        ::SelectObject(m_held[i].dc, m_held[i].previous);
        ::DeleteDC(m_held[i].dc);
    }
    if (m_copyDC) ::DeleteDC(m_copyDC);
    if (m_windowDC) ::ReleaseDC(m_window, m_windowDC);
    t_innermostCutScope = m_outer;
}

HDC ScreenCutScope::CompatibleDC() {
    return t_innermostCutScope ? t_innermostCutScope->m_windowDC : nullptr;
}

bool ScreenCutScope::Cut(HBITMAP target, HBITMAP source, int left, int top, int width, int height) {
    for (ScreenCutScope* scope = t_innermostCutScope; scope; scope = scope->m_outer) {
        for (int i = 0; i < scope->m_count; ++i) {
            if (scope->m_held[i].screen != source) continue;
            const HGDIOBJ previous = ::SelectObject(scope->m_copyDC, target);
            if (!previous) return false;
            ::StretchBlt(scope->m_copyDC, 0, 0, width, height, scope->m_held[i].dc, left, top,
                         width, height, SRCCOPY);
            ::SelectObject(scope->m_copyDC, previous);
            return true;
        }
    }
    return false;
}

GdiRegion RegionFromMask(HBITMAP mask, COLORREF key, COLORREF tolerance) {
    if (!mask) return {};
    BITMAP bm{};
    if (!::GetObjectW(mask, sizeof(bm), &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    const int width = bm.bmWidth;
    const int height = bm.bmHeight;

    MemoryDC maskDC(nullptr);
    if (!maskDC) return {};
    MemoryDC copyDC(nullptr);
    if (!copyDC) return {};

    // A 32-bit bottom-up copy, every pixel blue, green, red, unused, made one band of rows at a
    // time: a small buffer that stays in memory instead of a fresh full-size one, whose first
    // touch costs more than the whole scan.
    const int bandRows = height < kMaskBandRows ? height : kMaskBandRows;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = bandRows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    GdiBitmap pixels(::CreateDIBSection(copyDC.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!pixels || !bits) return {};

    GdiRegion result;
    {
        SelectGuard selectMask(maskDC.get(), mask);
        SelectGuard selectCopy(copyDC.get(), pixels.get());
        const size_t stride = ((static_cast<size_t>(width) * 32 + 31) / 32) * 4;
        const MaskRunScanner scanner(key, tolerance);
        RegionRectBuffer buffer;
        auto flush = [&]() {
            HRGN part = ::ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.ByteSize()),
                                          static_cast<const RGNDATA*>(buffer.Data()));
            if (part) {
                if (!result) {
                    result.reset(part);
                } else {
                    ::CombineRgn(result.get(), result.get(), part, RGN_OR);
                    ::DeleteObject(part);
                }
            }
            buffer.Reset();
        };
        for (int top = 0; top < height; top += bandRows) {
            const int rows = height - top < bandRows ? height - top : bandRows;
            // Rows top .. top + rows - 1 land in the band's first rows (top-down view).
            ::BitBlt(copyDC.get(), 0, 0, width, rows, maskDC.get(), 0, top, SRCCOPY);
            ::GdiFlush();
            // In the bottom-up band, the band's first `rows` rows are its last stored rows.
            const uint8_t* first =
                static_cast<const uint8_t*>(bits) + static_cast<size_t>(bandRows - rows) * stride;
            scanner.Scan(first, width, rows, stride, true, [&](int x0, int y, int x1) {
                if (buffer.Add(x0, top + y, x1, top + y + 1)) flush();
            });
        }
        flush();
    }
    return result;
}

GdiBitmap LoadMaskBitmap(const wchar_t* path) {
    if (!path || !*path) return {};
    return GdiBitmap(static_cast<HBITMAP>(
        ::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
}

bool ApplyWindowRegion(HWND window, GdiRegion region) {
    if (!window || !region) return false;
    if (!::SetWindowRgn(window, region.get(), TRUE)) return false;  // still ours: deleted here
    region.release();                                               // the window's now
    return true;
}

namespace {

struct SharedMaskShape {
    GdiRegion region;
    int uses = 0;
};

// The shapes of the mask files in use, by full path (user-interface thread only).
std::map<std::wstring, SharedMaskShape>& sharedMaskShapes() {
    static std::map<std::wstring, SharedMaskShape> shapes;
    return shapes;
}

}  // namespace

MaskShapeUse::MaskShapeUse(const std::wstring& maskPath) : m_path(maskPath) {
    SharedMaskShape& shape = sharedMaskShapes()[m_path];
    if (shape.uses++ == 0) {
        GdiBitmap mask;
        LoadSkinImage(m_path.c_str(), mask);
        shape.region = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
    }
}

MaskShapeUse::~MaskShapeUse() {
    auto& shapes = sharedMaskShapes();
    auto it = shapes.find(m_path);
    if (it != shapes.end() && --it->second.uses <= 0) shapes.erase(it);
}

GdiRegion MaskShapeUse::Copy() const {
    auto& shapes = sharedMaskShapes();
    auto it = shapes.find(m_path);
    if (it == shapes.end() || !it->second.region) return {};
    GdiRegion copy(::CreateRectRgn(0, 0, 0, 0));
    if (!copy || ::CombineRgn(copy.get(), it->second.region.get(), nullptr, RGN_COPY) == ERROR)
        return {};
    return copy;
}
