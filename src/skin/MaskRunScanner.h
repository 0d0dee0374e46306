#pragma once
// Finds the horizontal runs of opaque pixels in a 32-bit mask image (bytes blue, green, red,
// unused per pixel). A pixel is transparent when red, green and blue each lie in
// [key, key + tolerance] (the upper end capped at 255); the fourth byte is ignored.
#include <cstddef>
#include <cstdint>

class MaskRunScanner {
public:
    // Colours as 0x00BBGGRR values.
    MaskRunScanner(uint32_t keyColour, uint32_t tolerance);

    bool IsTransparent(const uint8_t* pixel) const {
        return pixel[2] >= m_low[0] && pixel[2] <= m_high[0] && pixel[1] >= m_low[1] &&
               pixel[1] <= m_high[1] && pixel[0] >= m_low[2] && pixel[0] <= m_high[2];
    }

    // Calls onRun(x0, y, x1) for every run [x0, x1) of opaque pixels of row y, rows from the top
    // (y = 0) down, runs from left to right. `bits` is the first stored row; a bottom-up image
    // stores its top row last. `stride` is the byte length of one stored row.
    template <class OnRun>
    void Scan(const uint8_t* bits, int width, int height, size_t stride, bool bottomUp,
              OnRun&& onRun) const {
        if (!bits || width <= 0 || height <= 0) return;
        for (int y = 0; y < height; ++y) {
            const size_t stored = bottomUp ? static_cast<size_t>(height - 1 - y) : size_t(y);
            const uint8_t* row = bits + stored * stride;
            for (int x = 0; x < width; ++x) {
                if (IsTransparent(row + size_t(x) * 4)) continue;
                const int x0 = x;
                while (x < width && !IsTransparent(row + size_t(x) * 4)) ++x;
                onRun(x0, y, x);
                // The transparent pixel at x (if any) is not examined again.
            }
        }
    }

private:
    uint8_t m_low[3];   // red, green, blue
    uint8_t m_high[3];  // red, green, blue
};
