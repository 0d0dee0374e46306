/*
 * Builds an icon file in memory and saves it in one step. write validates every image, encodes
 * each one, then emits the header, a directory and the encoded images in that order. Images 256
 * pixels wide go through pngImage, which builds an uncompressed PNG with its own CRC-32 and
 * Adler-32 checksums. Smaller images go through iconImage as a bottom-up 32-bit bitmap followed by
 * its AND mask. Both encoders zero the colour of pixels whose alpha byte is 0.
 */
#include "IconFile.h"

#include <algorithm>

#include "Bitmap24.h"
#include "ByteWriter.h"

namespace {

// Writes the most significant byte first, as PNG lengths, sizes and checksums require.
void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Bitwise CRC-32 with the reflected polynomial PNG uses. The complement on entry and exit lets a
// running crc be passed back in. 0u - (crc & 1u) is all ones when the low bit is set and zero
// otherwise, so the polynomial is applied without a branch.
std::uint32_t crc32(const std::uint8_t* data, size_t size, std::uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void pngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
    // The length counts only the data. The CRC covers the four type bytes plus the data, which is
    // why body joins them first.
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    putBigEndian(out, crc32(body.data(), body.size()));
}

// The large size is stored as PNG, as icon readers expect for 256 x 256 images. The pixel data
// goes into stored (uncompressed) deflate blocks, which keeps the writer small and exact.
std::vector<std::uint8_t> pngImage(const Canvas& image) {
    const int n = image.width();
    std::vector<std::uint8_t> raw;
    for (int y = 0; y < n; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < n; ++x) {
            const Rgba& c = image.at(x, y);
            const std::uint8_t alpha = toByte(c.a);
            raw.push_back(alpha ? toByte(c.r) : 0);
            raw.push_back(alpha ? toByte(c.g) : 0);
            raw.push_back(alpha ? toByte(c.b) : 0);
            raw.push_back(alpha);
        }
    }
    std::vector<std::uint8_t> zlib = {0x78, 0x01};
    // A stored block holds at most 65535 bytes. At 256 x 256 each row is 1 + 1024 = 1025 bytes,
    // 262400 in all, giving four full blocks and a last one of 260. The raw.empty() test still
    // emits one empty final block when there is no data.
    for (size_t at = 0; at < raw.size() || raw.empty();) {
        const size_t len = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + len == raw.size();
        // The block header byte is 1 for the final stored block and 0 otherwise; LEN follows in
        // little-endian order, then its ones' complement.
        zlib.push_back(last ? 1 : 0);
        zlib.push_back(static_cast<std::uint8_t>(len & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>(len >> 8));
        zlib.push_back(static_cast<std::uint8_t>(~len & 0xFF));
        zlib.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
        zlib.insert(zlib.end(), raw.begin() + at, raw.begin() + at + len);
        at += len;
        if (last) break;
    }
    // Adler-32 over the uncompressed bytes, reduced modulo 65521 at each step so neither sum
    // overflows; the zlib stream ends with it in big-endian order.
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    putBigEndian(zlib, (b << 16) | a);

    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<std::uint8_t> header;
    putBigEndian(header, static_cast<std::uint32_t>(n));
    putBigEndian(header, static_cast<std::uint32_t>(n));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    pngChunk(out, "IHDR", header);
    pngChunk(out, "IDAT", zlib);
    pngChunk(out, "IEND", {});
    return out;
}

std::vector<std::uint8_t> iconImage(const Canvas& image) {
    const int n = image.width();
    ByteWriter out;
    // AND mask rows are padded to 32 bits. For n = 48, (48 + 31) / 32 = 2 words, which is 8 bytes
    // per row with 6 used.
    const std::uint32_t maskRow = ((static_cast<std::uint32_t>(n) + 31) / 32) * 4;
    // A 40-byte bitmap info header: size, width, doubled height, one plane, 32 bits, no
    // compression, image size, then zero resolution and colour counts.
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
    // Rows go bottom-up in blue, green, red, alpha order; at 4 bytes per pixel they need no
    // padding.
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
            // A set bit, most significant first, marks a fully transparent pixel.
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
        // Every image is checked before anything is written, so an invalid size returns false
        // without touching the file.
        if (image.width() != image.height() || image.width() < 1 || image.width() > 256) {
            return false;
        }
        blobs.push_back(image.width() == 256 ? pngImage(image) : iconImage(image));
    }
    ByteWriter out;
    out.u16(0);
    out.u16(1);
    out.u16(static_cast<std::uint16_t>(images.size()));
    // The first image starts after the 6-byte header and one 16-byte directory entry per image.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        const int n = images[i].width();
        // A width or height byte of 0 stands for 256.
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
