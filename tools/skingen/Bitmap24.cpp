/*
 * Turns a floating-point Canvas into 8-bit opaque pixels and saves them as a 24-bit BMP.
 * fromCanvas fills a Bitmap24, and write serializes it into a ByteWriter: file header, info
 * header, then the pixel rows. The whole file is built in memory and reaches disk in a single save
 * call.
 */
#include "Bitmap24.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "ByteWriter.h"

// Out-of-range channels are clamped before scaling, and rounding is half away from zero: 0.5 gives
// 127.5, which becomes 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

Bitmap24::Bitmap24(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, Rgb8{0, 0, 0}) {}

Bitmap24 Bitmap24::fromCanvas(const Canvas& canvas) {
    Bitmap24 out(canvas.width(), canvas.height());
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const Rgba& c = canvas.at(x, y);
            out.set(x, y, Rgb8{toByte(c.r * c.a), toByte(c.g * c.a), toByte(c.b * c.a)});
        }
    }
    return out;
}

bool Bitmap24::write(const std::string& path) const {
    // Each BMP row is padded to a multiple of four bytes. For width 5 that is 15 bytes, (15 + 3) &
    // ~3 = 16, so each row gets one zero byte.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width_) * 3 + 3) & ~3u;
    const std::uint32_t imageBytes = rowBytes * static_cast<std::uint32_t>(height_);
    ByteWriter out;
    out.u8('B');
    out.u8('M');
    out.u32(14 + 40 + imageBytes);
    out.u32(0);
    out.u32(14 + 40);
    out.u32(40);
    out.i32(width_);
    out.i32(height_);
    out.u16(1);
    out.u16(24);
    out.u32(0);
    out.u32(imageBytes);
    out.i32(2835);
    out.i32(2835);
    out.u32(0);
    out.u32(0);
    // A positive height in the header means the rows are stored bottom-up, so the last canvas row
    // is written first.
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Rgb8& p = at(x, y);
            // BMP stores each pixel in blue, green, red order.
            out.u8(p.b);
            out.u8(p.g);
            out.u8(p.r);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(width_) * 3; pad < rowBytes; ++pad) {
            out.u8(0);
        }
    }
    return out.save(path);
}
