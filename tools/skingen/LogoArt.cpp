/*
 * Draws the product's emblem and word mark with Canvas fills and reports their widths, so callers
 * can lay them out before drawing. The word mark takes each character of kWord, looks up its
 * strokes on a 4 x 6 grid, then slants, scales and fills each stroke as a polyline. The width
 * functions repeat the same arithmetic without drawing.
 */
#include "LogoArt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Theme.h"

namespace {

// Letters as strokes on a grid 4 units wide and 6 units tall.
std::vector<std::vector<Point>> letter(char c) {
    // Grid y runs downward from 0 at the top. A character without a case gets no strokes but still
    // takes a full advance in wordMark.
    switch (c) {
        case 'T':
            return {{{0, 0}, {4, 0}}, {{2, 0}, {2, 6}}};
        case 'H':
            return {{{0, 0}, {0, 6}}, {{4, 0}, {4, 6}}, {{0, 3}, {4, 3}}};
        case 'R':
            return {{{0, 6}, {0, 0}, {3.1f, 0}, {4, 0.9f}, {4, 2.1f}, {3.1f, 3}, {0, 3}},
                    {{2.2f, 3}, {4, 6}}};
        case 'Y':
            return {{{0, 0}, {2, 3}, {4, 0}}, {{2, 3}, {2, 6}}};
        case 'M':
            return {{{0, 6}, {0, 0}, {2, 2.6f}, {4, 0}, {4, 6}}};
        case 'A':
            return {{{0, 6}, {0, 1.2f}, {1.2f, 0}, {2.8f, 0}, {4, 1.2f}, {4, 6}},
                    {{0, 3.6f}, {4, 3.6f}}};
        case 'X':
            return {{{0, 0}, {4, 6}}, {{4, 0}, {0, 6}}};
        case '2':
            return {{{0, 0},
                     {3.1f, 0},
                     {4, 0.9f},
                     {4, 2.1f},
                     {3.1f, 3},
                     {0.9f, 3},
                     {0, 3.9f},
                     {0, 6},
                     {4, 6}}};
        default:
            return {};
    }
}

const char* const kWord = "THRYMAX 2";
// With this slant, points at the top (y = 0) move right by 6 x 0.2 = 1.2 units while the baseline
// stays in place.
const float kSlant = 0.2f;    // units of x per unit of height
const float kAdvance = 5.6f;  // units from one letter to the next
const float kSpace = 3.0f;

}  // namespace

// The emblem polygon spans 22 x 16 units, so a height of 20 gives 27.5 pixels.
float LogoArt::emblemWidth(float height) { return height * 22.0f / 16.0f; }

float LogoArt::emblem(Canvas& canvas, float x, float y, float height) {
    const float u = height / 16.0f;
    std::vector<Point> points = {{0, 0},   {22, 0}, {19, 5}, {14, 5}, {14, 13},
                                 {11, 16}, {8, 13}, {8, 5},  {3, 5}};
    for (Point& p : points) p = Point{x + p.x * u, y + p.y * u};
    const Shape t = Shape::polygon(points);
    canvas.fill(t, Paint::vertical(y, y + height, theme::accentLight, theme::accentDark));
    // Only the part of the one-pixel rim above y + 1.5 is lightened, giving a highlight along the
    // top edge.
    canvas.fill(t.innerBand(1).above(y + 1.5f), Rgba::hex(0xffffff, 0.35f));
    return emblemWidth(height);
}

float LogoArt::wordMarkWidth(float height) {
    const float u = height / 6.0f;
    float width = 0;
    for (const char* c = kWord; *c; ++c) width += (*c == ' ' ? kSpace : kAdvance) * u;
    // The last letter ends 4 units into its 5.6-unit advance, so the spare 1.6 is removed, and the
    // slant adds 1.2. For height 14 (u = 7/3), 8 letters and one space give 47.8 units, 46.2 after
    // the trim and 47.4 with the slant, about 110.6 pixels. Stroke thickness is not included.
    return width - (kAdvance - 4) * u + kSlant * 6 * u;
}

float LogoArt::wordMark(Canvas& canvas, float x, float y, float height) {
    const float u = height / 6.0f;
    // The stroke is 0.95 units thick but never under 1.6 pixels.
    const float stroke = std::max(1.6f, u * 0.95f);
    float pen = x;
    for (const char* c = kWord; *c; ++c) {
        if (*c == ' ') {
            pen += kSpace * u;
            continue;
        }
        const Rgba colour = *c == '2' ? theme::accent : Rgba::hex(0xf2f2f5);
        for (const auto& stroke_points : letter(*c)) {
            std::vector<Point> placed;
            for (const Point& p : stroke_points) {
                placed.push_back(Point{pen + (p.x + (6 - p.y) * kSlant) * u, y + p.y * u});
            }
            canvas.fill(Shape::polyline(placed, stroke), colour);
        }
        pen += kAdvance * u;
    }
    return wordMarkWidth(height);
}
