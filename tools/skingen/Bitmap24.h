// An opaque 24-bit picture exactly as it is written to a ".bmp" file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"

struct Rgb8 {
    std::uint8_t r;
    std::uint8_t g;
    std::uint8_t b;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool isWhite() const { return r == 255 && g == 255 && b == 255; }
};

class Bitmap24 {
public:
    Bitmap24(int width, int height);
    // Rounds each channel of the canvas, composed over black where it is not opaque.
    static Bitmap24 fromCanvas(const Canvas& canvas);

    int width() const { return width_; }
    int height() const { return height_; }
    const Rgb8& at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void set(int x, int y, Rgb8 c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    bool operator==(const Bitmap24& o) const {
        return width_ == o.width_ && height_ == o.height_ && pixels_ == o.pixels_;
    }

    // Writes a bottom-up, uncompressed BITMAPINFOHEADER file; false when the file fails.
    bool write(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<Rgb8> pixels_;
};

std::uint8_t toByte(float channel);
