/*
 * Cuts are served one of two ways, chosen once per open: when ReadBmpLayout finds a plain BMP,
 * Open keeps the handle and ReadRows pulls only the covered rows into a band bitmap that grows to
 * the tallest cut and is reused. Otherwise Cut and Size fall back to one LoadSkinImage of the
 * whole picture. Rest clears all of it so the next call starts over.
 */
#include "skin/SkinImageFile.h"

#include <cstdlib>

#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"

void SkinImageFile::Open() {
    if (m_opened) return;
    // Set before anything can fail, so an unreadable or non-plain file is not tried again until
    // Rest; m_file then stays empty and callers take the whole-picture path.
    m_opened = true;
    KernelHandle file(::CreateFileW(m_path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    LARGE_INTEGER length{};
    BYTE start[kBmpHeadersBytes];
    DWORD got = 0;
    BmpLayout layout;
    if (::GetFileSizeEx(file.get(), &length) && length.QuadPart > 0 &&
        ::ReadFile(file.get(), start, sizeof(start), &got, nullptr) &&
        ReadBmpLayout(start, got, static_cast<std::uint64_t>(length.QuadPart), layout) ==
            BmpKind::Plain) {
        m_layout = layout;
        m_file = std::move(file);
    }
}

void SkinImageFile::Rest() {
    m_opened = false;
    m_file.reset();
    m_layout = BmpLayout{};
    m_band.reset();
    m_bandBits = nullptr;
    m_bandRows = 0;
    m_whole.reset();
    m_wholeRead = false;
}

SIZE SkinImageFile::Size() {
    Open();
    // A negative BMP height marks a top-down file, hence the magnitude.
    if (m_file) return SIZE{m_layout.width, std::abs(m_layout.height)};
    ReadWhole();
    BITMAP bm{};
    if (m_whole && ::GetObjectW(m_whole.get(), sizeof(bm), &bm))
        return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
}

void SkinImageFile::ReadWhole() {
    if (m_wholeRead) return;
    m_wholeRead = true;
    LoadSkinImage(m_path.c_str(), m_whole);
}

bool SkinImageFile::ReadRows(int top, int bottom, int& bandTop) {
    const int rows = bottom - top;
    const int height = std::abs(m_layout.height);
    // Each stored row has the same length, so the pixel bytes divided by the row count give it.
    const std::uint64_t stride = m_layout.pixelBytes / static_cast<std::uint64_t>(height);
    if (rows > m_bandRows) {
        // The band grows to the tallest cut; later cuts reuse its memory.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = m_layout.width;
        info.bmiHeader.biHeight = m_layout.height > 0 ? rows : -rows;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = m_layout.bitCount;
        info.bmiHeader.biCompression = BI_RGB;
        // The old band is dropped before the new one is made, so a failed creation leaves no band
        // and a zero row count, and the next cut tries again.
        m_band.reset();
        m_bandBits = nullptr;
        m_bandRows = 0;
        GdiBitmap band(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &m_bandBits, nullptr, 0));
        if (!band || !m_bandBits) return false;
        m_band = std::move(band);
        m_bandRows = rows;
    }
    // Bottom-up files keep the picture's last row first, and the band keeps the rows read at its
    // start: at its bottom when it is bottom-up too, at its top otherwise.
    const bool bottomUp = m_layout.height > 0;
    // Example: a bottom-up picture 100 rows tall, a cut of rows 10..30 and a 50-row band: reading
    // starts at stored row 100 - 30 = 70, so the 20 rows read are picture rows 29 down to 10, and
    // they land in the band's top-down rows 30..49 (bandTop 50 - 20).
    const int firstStored = bottomUp ? height - bottom : top;
    bandTop = bottomUp ? m_bandRows - rows : 0;
    LARGE_INTEGER at{};
    at.QuadPart = static_cast<LONGLONG>(m_layout.pixelOffset +
                                        stride * static_cast<std::uint64_t>(firstStored));
    const DWORD bytes = static_cast<DWORD>(stride * static_cast<std::uint64_t>(rows));
    // Pending GDI work on the band is flushed before the read writes its memory directly.
    DWORD read = 0;
    ::GdiFlush();
    return ::SetFilePointerEx(m_file.get(), at, nullptr, FILE_BEGIN) &&
           ::ReadFile(m_file.get(), m_bandBits, bytes, &read, nullptr) && read == bytes;
}

GdiBitmap SkinImageFile::Cut(const RECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return {};
    Open();
    if (m_file) {
        // What lies outside the picture stays black, as in a cut from the whole picture.
        const RECT bounds{0, 0, m_layout.width, std::abs(m_layout.height)};
        RECT inside{};
        if (!::IntersectRect(&inside, &rect, &bounds))
            return CreatePaintBitmap(rect.right - rect.left, rect.bottom - rect.top);
        int bandTop = 0;
        if (!ReadRows(inside.top, inside.bottom, bandTop)) return {};
        // The band holds full-width rows, so only the vertical edges move to where ReadRows put
        // them.
        const RECT fromBand{inside.left, bandTop, inside.right,
                            bandTop + inside.bottom - inside.top};
        if (::EqualRect(&inside, &rect)) return CopyToPaintBitmap(m_band.get(), fromBand);
        GdiBitmap picture = CreatePaintBitmap(rect.right - rect.left, rect.bottom - rect.top);
        KeptMemoryDC from;
        KeptMemoryDC to;
        if (!picture || !from || !to) return {};
        SelectGuard selectFrom(from.get(), m_band.get());
        // Example: rect (-10, 0)-(20, 10) on a picture 15 wide gives inside (0, 0)-(15, 10),
        // blitted 15 wide at x 10, leaving the first 10 columns as CreatePaintBitmap made them.
        SelectGuard selectTo(to.get(), picture.get());
        ::BitBlt(to.get(), inside.left - rect.left, inside.top - rect.top,
                 inside.right - inside.left, inside.bottom - inside.top, from.get(), inside.left,
                 bandTop, SRCCOPY);
        return picture;
    }
    ReadWhole();
    return CopyToPaintBitmap(m_whole.get(), rect);
}
