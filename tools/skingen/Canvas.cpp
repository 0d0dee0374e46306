/*
 * Rasterizes shapes onto a straight-alpha pixel grid. fill and innerGlow sample each pixel centre
 * and turn the shape's signed distance into antialiased coverage. They pass the colour and a
 * weight to blend, which composites source-over and ignores pixels off the canvas. Paint supplies
 * each pixel's colour, either fixed or from a gradient closure. crop, paste and pixelArt copy
 * pixels without blending, and flattened composites everything onto an opaque base.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

Paint::Paint(const Rgba& colour) : colour_(colour) {}

Paint::Paint(std::function<Rgba(float, float)> at) : at_(std::move(at)) {}

Paint Paint::vertical(float y0, float y1, const Rgba& top, const Rgba& bottom) {
    return Paint([=](float, float y) {
        // t is the clamped fraction of the way from y0 to y1, so pixels above y0 get top and
        // pixels below y1 get bottom. A zero or inverted span gives top everywhere instead of
        // dividing by zero.
        const float t = y1 > y0 ? std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
        return top.mix(bottom, t);
    });
}

Paint Paint::horizontal(float x0, float x1, const Rgba& left, const Rgba& right) {
    return Paint([=](float x, float) {
        // Same clamped ramp as the vertical gradient, but along x; a zero or inverted span gives
        // left everywhere.
        const float t = x1 > x0 ? std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f) : 0.0f;
        return left.mix(right, t);
    });
}

Canvas::Canvas(int width, int height, const Rgba& fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Canvas::blend(int x, int y, const Rgba& colour, float weight) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // The effective source alpha is the colour's alpha times the weight. A zero weight or a
    // transparent colour returns before the pixel is touched.
    const float sa = std::clamp(colour.a * weight, 0.0f, 1.0f);
    if (sa <= 0) return;
    Rgba& d = pixels_[index(x, y)];
    // Straight-alpha source-over: the destination counts only as much as the source lets through.
    // For example, a source of 0.5 over an opaque pixel gives da 0.5 and oa 1.0, so each channel
    // becomes an even mix. oa is above zero here because sa is.
    const float da = d.a * (1 - sa);
    const float oa = sa + da;
    d.r = (colour.r * sa + d.r * da) / oa;
    d.g = (colour.g * sa + d.g * da) / oa;
    d.b = (colour.b * sa + d.b * da) / oa;
    d.a = oa;
}

void Canvas::fill(const Shape& shape, const Paint& paint, float opacity) {
    const Box& b = shape.bounds();
    // The scan box is widened by one pixel on each side and clipped to the canvas, so pixels only
    // partly covered by the edge ramp are still reached.
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)) - 1);
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)) + 1);
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float cx = x + 0.5f;
            const float cy = y + 0.5f;
            // Coverage runs linearly from 1 at half a pixel inside the outline to 0 at half a
            // pixel outside, so each edge is one pixel wide; a centre exactly on the outline gets
            // 0.5.
            const float coverage = std::clamp(0.5f - shape.distance(cx, cy), 0.0f, 1.0f);
            if (coverage > 0) blend(x, y, paint.at(cx, cy), coverage * opacity);
        }
    }
}

void Canvas::innerGlow(const Shape& shape, const Rgba& colour, float reach, float strength) {
    const Box& b = shape.bounds();
    const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(b.x1)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(b.y1)));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float d = shape.distance(x + 0.5f, y + 0.5f);
            // Centres half a pixel or more outside the outline get no light. Unlike fill, this
            // scan box is not widened, so it relies on the shape's bounds.
            if (d >= 0.5f) continue;
            const float coverage = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float depth = std::max(0.0f, -d);
            // Light falls off exponentially with depth inside the outline: at depth equal to reach
            // it is strength times e^-1, about 37 percent. On the edge the depth is 0, so only
            // coverage scales it.
            const float light = std::exp(-depth / reach) * strength;
            blend(x, y, colour, light * coverage);
        }
    }
}

void Canvas::pixelArt(int x, int y, const std::vector<std::string>& rows,
                      const std::function<Rgba(char)>& palette) {
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            const char key = rows[r][c];
            if (key == '.') continue;
            const int px = x + static_cast<int>(c);
            const int py = y + static_cast<int>(r);
            // Characters that land off the canvas are dropped. set replaces the pixel rather than
            // blending it, so the palette's alpha is stored as given.
            if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
            set(px, py, palette(key));
        }
    }
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    // out starts filled with the constructor's default colour, so any part of the rectangle
    // outside this canvas keeps that colour.
    Canvas out(w, h);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const int sx = x + c;
            const int sy = y + r;
            if (sx >= 0 && sy >= 0 && sx < width_ && sy < height_) out.set(c, r, at(sx, sy));
        }
    }
    return out;
}

void Canvas::paste(const Canvas& source, int x, int y) {
    for (int r = 0; r < source.height(); ++r) {
        for (int c = 0; c < source.width(); ++c) {
            const int dx = x + c;
            const int dy = y + r;
            if (dx >= 0 && dy >= 0 && dx < width_ && dy < height_) set(dx, dy, source.at(c, r));
        }
    }
}

Canvas Canvas::flattened(const Rgba& under) const {
    // The base is forced opaque, so every blend over it yields alpha 1 and the result has no
    // transparency.
    Canvas out(width_, height_, under.withAlpha(1));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) out.blend(x, y, at(x, y), 1.0f);
    }
    return out;
}
