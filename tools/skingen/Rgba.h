// Colours of the skin generator: straight (not premultiplied) alpha, every channel 0..1.
#pragma once

#include <cstdint>

struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    // 0xRRGGBB as written in style sheets.
    static Rgba hex(std::uint32_t rgb, float alpha = 1.0f) {
        return Rgba{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                    (rgb & 0xFF) / 255.0f, alpha};
    }
    Rgba withAlpha(float alpha) const { return Rgba{r, g, b, alpha}; }
    // Linear mix of two colours, t = 0 gives this colour.
    Rgba mix(const Rgba& o, float t) const {
        return Rgba{r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
