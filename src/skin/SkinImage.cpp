#include "skin/SkinImage.h"

#include <ole2.h>
#include <olectl.h>

#include <cstdint>
#include <cstring>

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

// Uncompressed 24- and 32-bit BMP files (all of our skins) are decoded directly into a DIB section:
// the same pixels the picture loader gives, at a small part of its cost. Anything else (JPEG,
// palettes, compression, odd headers) returns nullptr and goes to the picture loader.
HBITMAP decodePlainBmp(const BYTE* data, DWORD size) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    if (size < sizeof(file) + sizeof(info)) return nullptr;
    std::memcpy(&file, data, sizeof(file));
    std::memcpy(&info, data + sizeof(file), sizeof(info));
    if (file.bfType != 0x4D42 || info.biSize < sizeof(info) || info.biPlanes != 1 ||
        info.biCompression != BI_RGB || (info.biBitCount != 24 && info.biBitCount != 32) ||
        info.biWidth <= 0 || info.biHeight == 0 || info.biHeight == INT32_MIN)
        return nullptr;
    const std::uint64_t height = info.biHeight < 0 ? -static_cast<std::int64_t>(info.biHeight)
                                                   : static_cast<std::int64_t>(info.biHeight);
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(info.biWidth) * info.biBitCount + 31) / 32 * 4;
    const std::uint64_t pixelBytes = stride * height;
    if (file.bfOffBits > size || pixelBytes > size - file.bfOffBits) return nullptr;
    BITMAPINFO header{};
    header.bmiHeader = info;
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biSizeImage = 0;
    header.bmiHeader.biClrUsed = 0;
    header.bmiHeader.biClrImportant = 0;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) ::DeleteObject(bitmap);
        return nullptr;
    }
    std::memcpy(bits, data + file.bfOffBits, static_cast<size_t>(pixelBytes));
    return bitmap;
}

}  // namespace

SIZE LoadSkinImage(const wchar_t* path, GdiBitmap& target) {
    SIZE size{0, 0};
    target.reset();
    if (!path) return size;
    DWORD bytes = 0;
    HGLOBAL block = readFileToGlobal(path, bytes);
    if (!block) return size;
    if (const void* data = ::GlobalLock(block)) {
        HBITMAP plain = decodePlainBmp(static_cast<const BYTE*>(data), bytes);
        ::GlobalUnlock(block);
        if (plain) {
            ::GlobalFree(block);
            target.reset(plain);
            BITMAP bm{};
            ::GetObjectW(plain, sizeof(bm), &bm);
            return SIZE{bm.bmWidth, bm.bmHeight};
        }
    }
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
