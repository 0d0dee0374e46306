/*
 * Paints skin controls from shapes. Most controls are built the same way: a border fill over the
 * whole outline, then a body one pixel smaller with a vertical gradient, then an optional fading
 * top highlight. State-specific glows and accent bars are layered on top. Each function switches
 * on ControlState to choose colours and extras, and later fills cover earlier ones, so the order
 * of calls inside each case sets the layering. glyph draws the symbols used by the ghost and
 * window buttons from segments, polylines, circles and intersections.
 */
#include "ControlPainter.h"

#include <cmath>

namespace {

// Colours for drawBody: border fills the whole outline, and top and bottom are the ends of the
// body's gradient. A highlight of 0 skips the top light.
struct BodyStyle {
    Rgba border;
    Rgba top;
    Rgba bottom;
    float highlight;  // opacity of the 1 px light along the top edge
};

// Border, gradient body and top highlight of every raised control.
void drawBody(Canvas& canvas, const Shape& outline, const BodyStyle& style) {
    const Box& b = outline.bounds();
    canvas.fill(outline, style.border);
    // Shrinking by one pixel leaves the border fill showing as a one-pixel frame around the body.
    // The gradient's span just above is inset by the same pixel.
    const Shape inner = outline.grown(-1);
    canvas.fill(inner, Paint::vertical(b.y0 + 1, b.y1 - 1, style.top, style.bottom));
    if (style.highlight > 0) {
        const float y0 = b.y0 + 1;
        // The highlight is limited to a one-pixel band of the inner shape, cut off at five pixels
        // below the body's top. It fades from style.highlight to fully transparent over those five
        // pixels.
        canvas.fill(inner.innerBand(1).above(y0 + 5),
                    Paint::vertical(y0, y0 + 5, theme::highlight.withAlpha(style.highlight),
                                    theme::highlight.withAlpha(0)));
    }
}

// A soft round light, strongest at the centre.
void glow(Canvas& canvas, float cx, float cy, float radius, const Rgba& colour, float strength) {
    // The circle only bounds the paint; the alpha comes from the closure.
    canvas.fill(Shape::circle(cx, cy, radius), Paint([=](float x, float y) {
                    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / radius;
                    // Alpha falls with the square of the normalised distance: full strength at the
                    // centre, a quarter of it halfway out (d 0.5 gives 0.25), and zero at the rim.
                    const float t = d < 1 ? (1 - d) * (1 - d) : 0.0f;
                    return colour.withAlpha(strength * t);
                }));
}

Shape ellipseRing(float cx, float cy, float rx, float ry, float width) {
    return Shape(
        [=](float x, float y) {
            // Dividing by the radii makes k equal 1 on the ellipse itself. Scaling k - 1 by the
            // smaller radius approximates a distance in pixels, and subtracting half the width
            // turns the curve into a band. For example, with rx 4 the point (cx + 4, cy) gives k
            // 1, d 0 and a result of -width / 2, so it lies inside.
            const float nx = (x - cx) / rx;
            const float ny = (y - cy) / ry;
            const float k = std::sqrt(nx * nx + ny * ny);
            const float d = (k - 1) * std::min(rx, ry);
            // The bounds that follow are padded by the full width on every side, so fill's scan
            // reaches the whole band.
            return std::fabs(d) - width / 2;
        },
        Box{cx - rx - width, cy - ry - width, cx + rx + width, cy + ry + width});
}

}  // namespace

void ControlPainter::pushButton(Canvas& canvas, const Shape& outline, ControlState state,
                                bool primary) {
    const Box& b = outline.bounds();
    switch (state) {
        case ControlState::Normal:
            // Primary buttons take a border mixed toward the accent, while others get a neutral
            // border.
            drawBody(canvas, outline,
                     {primary ? theme::accent.mix(theme::line, 0.3f) : Rgba::hex(0x363641),
                      Rgba::hex(0x2b2b33), Rgba::hex(0x1f1f25), 0.10f});
            break;
        case ControlState::Over:
            drawBody(canvas, outline,
                     {primary ? theme::accentLight : theme::accent.mix(Rgba::hex(0x4a4a58), 0.35f),
                      Rgba::hex(0x35353f), Rgba::hex(0x282830), 0.14f});
            // Hover adds a faint accent glow inside the border, reaching 4 pixels.
            canvas.innerGlow(outline.grown(-1), theme::accent, 4, 0.18f);
            break;
        case ControlState::Down:
            // Pressed uses a stronger, wider glow and no top highlight.
            drawBody(canvas, outline, {theme::accent, Rgba::hex(0x131317), Rgba::hex(0x1d1d23), 0});
            canvas.innerGlow(outline.grown(-1), theme::accent, 5, 0.30f);
            // The three-pixel accent bar along the foot is drawn after the glow so that it stays
            // on top.
            canvas.fill(outline.grown(-1).below(b.y1 - 3), theme::accent.withAlpha(0.85f));
            break;
        case ControlState::Disable:
            // Disabled has equal gradient ends, which gives a flat body, and no highlight.
            drawBody(canvas, outline,
                     {Rgba::hex(0x25252c), Rgba::hex(0x1a1a1f), Rgba::hex(0x1a1a1f), 0});
            break;
    }
}

void ControlPainter::tab(Canvas& canvas, const Shape& outline, ControlState state) {
    const Box& b = outline.bounds();
    switch (state) {
        case ControlState::Normal:
            drawBody(canvas, outline,
                     {theme::line, Rgba::hex(0x202027), Rgba::hex(0x19191e), 0.06f});
            break;
        case ControlState::Over:
            drawBody(canvas, outline,
                     {Rgba::hex(0x4a4a58), Rgba::hex(0x2c2c35), Rgba::hex(0x212128), 0.12f});
            // Hover marks the tab with a two-pixel accent line along its foot at 55 percent
            // opacity.
            canvas.fill(outline.grown(-1).below(b.y1 - 2), theme::accent.withAlpha(0.55f));
            break;
        case ControlState::Down:
            drawBody(canvas, outline,
                     {theme::lineBright, Rgba::hex(0x25252d), Rgba::hex(0x1c1c22), 0.10f});
            // The selected tab's glow is limited to the lower 14 pixels. The three-pixel bar drawn
            // after it runs from accentLight at the left edge to accent at the right.
            canvas.innerGlow(outline.grown(-1).below(b.y1 - 14), theme::accent, 6, 0.22f);
            canvas.fill(outline.grown(-1).below(b.y1 - 3),
                        Paint::horizontal(b.x0, b.x1, theme::accentLight, theme::accent));
            break;
        case ControlState::Disable:
            drawBody(canvas, outline,
                     {Rgba::hex(0x222228), Rgba::hex(0x18181c), Rgba::hex(0x18181c), 0});
            break;
    }
}

void ControlPainter::profileChip(Canvas& canvas, const Box& box, ControlState state) {
    const Shape outline = Shape::roundRect(box.x0, box.y0, box.x1, box.y1, 5);
    // The chip's body never shows the pressed look: Down is drawn as Normal, and the active state
    // is shown instead by the frame and the lit light below.
    pushButton(canvas, outline, state == ControlState::Down ? ControlState::Normal : state, false);
    // The status light sits 13 pixels from the left edge, centred vertically.
    const float cx = box.x0 + 13;
    const float cy = (box.y0 + box.y1) / 2;
    switch (state) {
        case ControlState::Normal:
            // Normal and Over both draw a dark ring of radius 3.5 around a 2.5 dot, and only the
            // dot's colour differs.
            canvas.fill(Shape::circle(cx, cy, 3.5f), Rgba::hex(0x0e0e11));
            canvas.fill(Shape::circle(cx, cy, 2.5f), Rgba::hex(0x3a3a44));
            break;
        case ControlState::Over:
            canvas.fill(Shape::circle(cx, cy, 3.5f), Rgba::hex(0x0e0e11));
            canvas.fill(Shape::circle(cx, cy, 2.5f), Rgba::hex(0x7a3a44));
            break;
        case ControlState::Down:
            // The active profile: a lit light and an accent frame.
            canvas.fill(outline.innerBand(1), theme::accent);
            canvas.innerGlow(outline.grown(-1), theme::accent, 5, 0.20f);
            // A soft halo of radius 9 goes under the solid dot. The small spot up and to the left
            // of centre is drawn last, so it sits on top.
            glow(canvas, cx, cy, 9, theme::accent, 0.55f);
            canvas.fill(Shape::circle(cx, cy, 3.5f), theme::accent);
            canvas.fill(Shape::circle(cx - 0.8f, cy - 0.8f, 1.4f), Rgba::hex(0xffb0b8));
            break;
        case ControlState::Disable:
            // Disabled shows a single dim dot of radius 3 with no ring.
            canvas.fill(Shape::circle(cx, cy, 3.0f), Rgba::hex(0x24242a));
            break;
    }
}

void ControlPainter::ghostButton(Canvas& canvas, const Box& box, ControlState state, Glyph symbol) {
    const Shape outline = Shape::roundRect(box.x0, box.y0, box.x1, box.y1, 5);
    // Every state in the switch assigns all three colours, so none is read unset.
    Rgba border, fill, mark;
    switch (state) {
        case ControlState::Normal:
            border = theme::line;
            fill = Rgba::hex(0x16161b);
            mark = theme::textDim;
            break;
        case ControlState::Over:
            border = Rgba::hex(0x4a3f66);
            fill = Rgba::hex(0x1f1f27);
            mark = Rgba::hex(0x8a01ff);
            break;
        case ControlState::Down:
            border = Rgba::hex(0x5a5a66);
            fill = Rgba::hex(0x0f0f13);
            mark = theme::text;
            break;
        case ControlState::Disable:
            border = Rgba::hex(0x1f1f25);
            fill = theme::background;
            mark = theme::glyphOff;
            break;
    }
    canvas.fill(outline, border);
    // The border and then a fill one pixel inside leave a one-pixel frame; only Over adds a glow.
    canvas.fill(outline.grown(-1), fill);
    if (state == ControlState::Over) {
        canvas.innerGlow(outline.grown(-1), Rgba::hex(0x8a01ff), 4, 0.12f);
    }
    // The symbol is centred 16 pixels from the left edge at size 11.
    glyph(canvas, symbol, box.x0 + 16, (box.y0 + box.y1) / 2, 11, mark);
}

void ControlPainter::windowButton(Canvas& canvas, const Box& box, ControlState state,
                                  Glyph symbol) {
    // The plate is inset one pixel inside the box with corner radius 4. Normal and Disabled draw
    // no plate and change only the glyph colour.
    const Shape plate = Shape::roundRect(box.x0 + 1, box.y0 + 1, box.x1 - 1, box.y1 - 1, 4);
    const bool close = symbol == Glyph::Close;
    Rgba mark = theme::glyph;
    switch (state) {
        case ControlState::Normal:
            break;
        case ControlState::Over:
            // On hover, Close gets an accent gradient while the other buttons get a neutral one.
            canvas.fill(
                plate,
                close ? Paint::vertical(box.y0, box.y1, theme::accentLight, theme::accent)
                      : Paint::vertical(box.y0, box.y1, Rgba::hex(0x30303a), Rgba::hex(0x26262e)));
            mark = theme::text;
            break;
        case ControlState::Down:
            canvas.fill(plate, close ? theme::accentDark : Rgba::hex(0x0e0e12));
            // A pressed non-close button gets a one-pixel accent frame and an accent glyph. A
            // pressed Close is filled with accentDark and its glyph uses the text colour.
            if (!close) canvas.fill(plate.innerBand(1), theme::accent.withAlpha(0.8f));
            mark = close ? theme::text : theme::accent;
            break;
        case ControlState::Disable:
            mark = theme::glyphOff;
            break;
    }
    // Web is drawn at 13 pixels against 10 for the other symbols.
    glyph(canvas, symbol, (box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2,
          symbol == Glyph::Web ? 13.0f : 10.0f, mark);
}

void ControlPainter::pagePanel(Canvas& canvas, const Box& box) {
    const Shape outline = Shape::roundRect(box.x0, box.y0, box.x1, box.y1, 6);
    canvas.fill(outline, theme::line);
    const Shape inner = outline.grown(-1);
    canvas.fill(inner, Paint::vertical(box.y0, box.y1, Rgba::hex(0x1f1f26), Rgba::hex(0x1a1a1f)));
    // A faint light from the top left gives the panel some depth.
    const float lx = box.x0 + (box.x1 - box.x0) * 0.25f;
    const float ly = box.y0;
    // The light's reach is 60 percent of the panel width, measured from a point a quarter of the
    // way across the top edge.
    const float reach = (box.x1 - box.x0) * 0.6f;
    canvas.fill(inner, Paint([=](float x, float y) {
                    // Weighting the vertical offset by 4 inside the root doubles it, so the light
                    // spreads twice as far sideways as downward. For a 400-pixel panel, reach is
                    // 240; a top-edge point 120 pixels from the light gives d 0.5, t 0.25 and an
                    // alpha near 0.006.
                    const float d =
                        std::sqrt((x - lx) * (x - lx) + 4 * (y - ly) * (y - ly)) / reach;
                    const float t = d < 1 ? (1 - d) * (1 - d) : 0.0f;
                    return Rgba::hex(0xffffff, 0.025f * t);
                }));
    // A five-pixel top highlight fades from 7 percent to transparent, as in drawBody.
    canvas.fill(inner.innerBand(1).above(box.y0 + 6),
                Paint::vertical(box.y0 + 1, box.y0 + 6, theme::highlight.withAlpha(0.07f),
                                theme::highlight.withAlpha(0)));
    // Accent ticks on two corners.
    canvas.fill(
        Shape::rect(box.x0 + 10, box.y0, box.x0 + 54, box.y0 + 2),
        Paint::horizontal(box.x0 + 10, box.x0 + 54, theme::accent, theme::accent.withAlpha(0)));
    // The bottom-right tick mirrors the top-left one: 44 pixels long, 2 tall and 10 in from the
    // corner, fading toward the middle of the panel.
    canvas.fill(
        Shape::rect(box.x1 - 54, box.y1 - 2, box.x1 - 10, box.y1),
        Paint::horizontal(box.x1 - 54, box.x1 - 10, theme::accent.withAlpha(0), theme::accent));
}

void ControlPainter::glyph(Canvas& canvas, Glyph symbol, float cx, float cy, float size,
                           const Rgba& colour) {
    const float h = size / 2;
    switch (symbol) {
        case Glyph::None:
            break;
        case Glyph::Minimize: {
            // Floor snaps the bar to whole pixels so its 2-pixel height lands exactly on two rows;
            // the bar sits 2 pixels below the centre.
            const float y = std::floor(cy) + 2;
            canvas.fill(Shape::rect(std::floor(cx - h), y, std::floor(cx - h) + size, y + 2),
                        colour);
            break;
        }
        case Glyph::Close: {
            // Two 1.7-pixel diagonals cross at the centre, each reaching 90 percent of half the
            // size in every direction.
            const float k = h * 0.9f;
            canvas.fill(Shape::segment({cx - k, cy - k}, {cx + k, cy + k}, 1.7f), colour);
            canvas.fill(Shape::segment({cx - k, cy + k}, {cx + k, cy - k}, 1.7f), colour);
            break;
        }
        case Glyph::Web: {
            // The outer ring is 1.4 pixels wide. Then come a meridian ellipse, an equator and two
            // lines at plus and minus half the radius. Each of these is clipped to a circle 0.7
            // pixels inside the ring's outer edge so that it stays within the ring. The two outer
            // lines use 70 percent of the colour's alpha.
            const float r = h + 0.5f;
            canvas.fill(Shape::circle(cx, cy, r).innerBand(1.4f), colour);
            const Shape inside = Shape::circle(cx, cy, r - 0.7f);
            canvas.fill(ellipseRing(cx, cy, r * 0.42f, r, 1.2f).intersect(inside), colour);
            canvas.fill(Shape::rect(cx - r, cy - 0.6f, cx + r, cy + 0.6f).intersect(inside),
                        colour);
            canvas.fill(Shape::rect(cx - r, cy - r * 0.5f - 0.5f, cx + r, cy - r * 0.5f + 0.5f)
                            .intersect(inside),
                        colour.withAlpha(colour.a * 0.7f));
            canvas.fill(Shape::rect(cx - r, cy + r * 0.5f - 0.5f, cx + r, cy + r * 0.5f + 0.5f)
                            .intersect(inside),
                        colour.withAlpha(colour.a * 0.7f));
            break;
        }
        case Glyph::Import: {
            // An arrow shaft runs from the top to 1.5 pixels below the centre, with its V head
            // ending at the same point. An open tray covers the lower half.
            const float w = 1.5f;
            canvas.fill(Shape::segment({cx, cy - h}, {cx, cy + 1.5f}, w), colour);
            canvas.fill(
                Shape::polyline({{cx - 3, cy - 1.5f}, {cx, cy + 1.5f}, {cx + 3, cy - 1.5f}}, w),
                colour);
            canvas.fill(
                Shape::polyline(
                    {{cx - h, cy + 0.5f}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy + 0.5f}},
                    w),
                colour);
            break;
        }
        case Glyph::Remove: {
            const float w = 1.4f;
            canvas.fill(Shape::segment({cx - h, cy - h + 2}, {cx + h, cy - h + 2}, w), colour);
            canvas.fill(Shape::segment({cx - 1.5f, cy - h}, {cx + 1.5f, cy - h}, w), colour);
            canvas.fill(Shape::polyline({{cx - h + 1.2f, cy - h + 2},
                                         {cx - h + 2, cy + h},
                                         {cx + h - 2, cy + h},
                                         {cx + h - 1.2f, cy - h + 2}},
                                        w),
                        colour);
            canvas.fill(Shape::segment({cx - 1.2f, cy - 1}, {cx - 1.2f, cy + h - 2}, 1.1f), colour);
            canvas.fill(Shape::segment({cx + 1.2f, cy - 1}, {cx + 1.2f, cy + h - 2}, 1.1f), colour);
            break;
        }
    }
}
