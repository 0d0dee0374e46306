#include "IconFile.h"

#include "Bitmap24.h"
#include "ByteWriter.h"

namespace {

std::vector<std::uint8_t> iconImage(const Canvas& image) {
    const int n = image.width();
    ByteWriter out;
    const std::uint32_t maskRow = ((static_cast<std::uint32_t>(n) + 31) / 32) * 4;
    out.u32(40);
    out.i32(n);
    out.i32(n * 2);  // colour rows and mask rows
    out.u16(1);
    out.u16(32);
    out.u32(0);
    out.u32(static_cast<std::uint32_t>(n * n * 4) + maskRow * n);
    out.i32(0);
    out.i32(0);
    out.u32(0);
    out.u32(0);
    for (int y = n - 1; y >= 0; --y) {
        for (int x = 0; x < n; ++x) {
            const Rgba& c = image.at(x, y);
            const std::uint8_t alpha = toByte(c.a);
            out.u8(alpha ? toByte(c.b) : 0);
            out.u8(alpha ? toByte(c.g) : 0);
            out.u8(alpha ? toByte(c.r) : 0);
            out.u8(alpha);
        }
    }
    for (int y = n - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskRow, 0);
        for (int x = 0; x < n; ++x) {
            if (toByte(image.at(x, y).a) == 0)
                row[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.append(row);
    }
    return out.bytes();
}

}  // namespace

bool IconFile::write(const std::string& path, const std::vector<Canvas>& images) {
    std::vector<std::vector<std::uint8_t>> blobs;
    for (const Canvas& image : images) {
        if (image.width() != image.height() || image.width() < 1 || image.width() > 256) {
            return false;
        }
        blobs.push_back(iconImage(image));
    }
    ByteWriter out;
    out.u16(0);
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int n = images[i].width();
        out.u8(static_cast<std::uint8_t>(n == 256 ? 0 : n));
        out.u8(static_cast<std::uint8_t>(n == 256 ? 0 : n));
        out.u8(0);
        out.u8(0);
        out.u16(1);
        out.u16(32);
        out.u32(static_cast<std::uint32_t>(blobs[i].size()));
        out.u32(offset);
        offset += static_cast<std::uint32_t>(blobs[i].size());
    }
    for (const auto& blob : blobs) out.append(blob);
    return out.save(path);
}
