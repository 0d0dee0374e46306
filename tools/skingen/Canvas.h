// A picture in memory with straight alpha, and the few drawing operations the skins use.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Rgba.h"
#include "Shape.h"

// A colour chosen per pixel centre (gradients); solid colours convert implicitly.
class Paint {
public:
    Paint(const Rgba& colour);  // NOLINT: a colour is a paint
    explicit Paint(std::function<Rgba(float, float)> at);

    Rgba at(float x, float y) const { return at_ ? at_(x, y) : colour_; }

    static Paint vertical(float y0, float y1, const Rgba& top, const Rgba& bottom);
    static Paint horizontal(float x0, float x1, const Rgba& left, const Rgba& right);

private:
    Rgba colour_;
    std::function<Rgba(float, float)> at_;
};

class Canvas {
public:
    Canvas(int width, int height, const Rgba& fill = Rgba::hex(0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    const Rgba& at(int x, int y) const { return pixels_[index(x, y)]; }
    void set(int x, int y, const Rgba& colour) { pixels_[index(x, y)] = colour; }

    // Paints `colour` over the pixel with the given weight (source-over).
    void blend(int x, int y, const Rgba& colour, float weight);
    // Fills the shape, antialiased, with the paint at the given opacity.
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.0f);
    // A soft light around the inside of a shape's outline, fading over `reach` pixels.
    void innerGlow(const Shape& shape, const Rgba& colour, float reach, float strength);
    // Pixel art: one character per pixel, '.' leaves the pixel, other characters index `palette`.
    void pixelArt(int x, int y, const std::vector<std::string>& rows,
                  const std::function<Rgba(char)>& palette);

    // A copy of the rectangle [x, x + w) x [y, y + h).
    Canvas crop(int x, int y, int w, int h) const;
    // Copies `source` with its top-left corner at (x, y), replacing pixels.
    void paste(const Canvas& source, int x, int y);
    // The picture over an opaque colour (for files without alpha).
    Canvas flattened(const Rgba& under) const;

private:
    size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};
