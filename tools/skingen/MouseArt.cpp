/*
 * Draws the top-down mouse picture from signed-distance shapes and reports where label leader
 * lines meet each part. partsAt builds every part's outline at the requested origin. draw paints
 * them back to front: shadow, side buttons, body, main buttons, seams, wheel, DPI button, logo and
 * tail light, so later fills cover earlier ones. A lit part gets litGlow right after its base fill
 * and before seams, ridges and chevrons, so those details still show over the glow. anchor uses
 * the same local coordinates as partsAt, without an origin.
 */
#include "MouseArt.h"

#include <cmath>

#include "LogoArt.h"
#include "Theme.h"

namespace {

const float kMid = MouseArt::kWidth / 2.0f;  // 84
// The main buttons are clipped to rows above this local row, and the horizontal seam is drawn
// across it.
const float kButtonsEnd = 128;               // the seam between the buttons and the palm

// Outlines of the parts in canvas pixels, all offset by the same origin passed to partsAt.
struct Parts {
    Shape body;
    Shape left;
    Shape right;
    Shape slot;
    Shape wheel;
    Shape dpi;
    Shape forward;
    Shape back;
};

Parts partsAt(float x, float y) {
    // Turns offsets from the mouse's top-left corner into canvas coordinates.
    auto r = [=](float x0, float y0, float x1, float y1, float radius) {
        return Shape::roundRect(x + x0, y + y0, x + x1, y + y1, radius);
    };
    const Shape front = r(24, 12, 144, 190, 58);
    const Shape rear = r(17, 104, 151, 308, 66);
    // The body is the union of a narrower front and a wider rear; shell sits 2 pixels inside it,
    // so the buttons leave a rim of body colour.
    const Shape body = front.unite(rear);
    const Shape shell = body.grown(-2);
    // The left button ends at kMid - 1.5 and the right starts at kMid + 1.5, leaving a 3-pixel gap
    // (82.5 to 85.5 local) that the vertical seam later fills.
    return Parts{
        body,
        shell.intersect(Shape::rect(x, y, x + kMid - 1.5f, y + kButtonsEnd)),
        shell.intersect(Shape::rect(x + kMid + 1.5f, y, x + MouseArt::kWidth, y + kButtonsEnd)),
        r(72, 38, 96, 106, 11),
        r(76, 44, 92, 100, 7),
        r(77, 134, 91, 149, 4),
        r(11, 150, 25, 184, 6),
        r(11, 190, 25, 224, 6),
    };
}

// Paints a part in the accent colour: two faint halos 5 and 2.5 pixels out, a vertical gradient
// from accentLight at the part's top to accentDark at its bottom, then a 1-pixel white rim kept to
// the part's top 4 rows.
void litGlow(Canvas& canvas, const Shape& part) {
    const Box& b = part.bounds();
    canvas.fill(part.grown(5), theme::accent, 0.12f);
    canvas.fill(part.grown(2.5f), theme::accent, 0.22f);
    canvas.fill(part, Paint::vertical(b.y0, b.y1, theme::accentLight, theme::accentDark));
    canvas.fill(part.innerBand(1).above(b.y0 + 4), Rgba::hex(0xffffff, 0.35f));
}

// A small chevron pointing up (direction -1) or down (+1).
void chevron(Canvas& canvas, float cx, float cy, float direction, const Rgba& colour) {
    // With direction -1 the outer points sit at cy + 2 and the middle one at cy - 2, so the tip
    // points up; +1 flips it.
    canvas.fill(
        Shape::polyline(
            {{cx - 4, cy - 2 * direction}, {cx, cy + 2 * direction}, {cx + 4, cy - 2 * direction}},
            1.6f),
        colour);
}

}  // namespace

// Values match partsAt's local layout: WheelClick at y 72 is the middle of the wheel (44..100),
// Dpi at 141.5 the middle of 134..149, and Forward and Back the middles of 150..184 and 190..224.
// None falls through to the centre, (84, 160).
Point MouseArt::anchor(MousePart part) {
    switch (part) {
        case MousePart::Left:
            return {48, 72};
        case MousePart::Right:
            return {120, 72};
        case MousePart::WheelClick:
            return {kMid, 72};
        case MousePart::WheelUp:
            return {kMid, 29};
        case MousePart::WheelDown:
            return {kMid, 117};
        case MousePart::Dpi:
            return {kMid, 141.5f};
        case MousePart::Forward:
            return {18, 167};
        case MousePart::Back:
            return {18, 207};
        case MousePart::None:
            break;
    }
    return {kMid, kHeight / 2.0f};
}

void MouseArt::draw(Canvas& canvas, float x, float y, MousePart lit) {
    const Parts p = partsAt(x, y);
    // top and bottom are the body's vertical extent, local 12 and 308, used to scale the body
    // gradient from 0 to 1.
    const float top = y + 12;
    const float bottom = y + 308;

    // A soft shadow under the body.
    canvas.fill(p.body.grown(6).translated(0, 4), Rgba::hex(0x000000), 0.22f);
    canvas.fill(p.body.grown(2).translated(0, 2), Rgba::hex(0x000000), 0.35f);

    // Side buttons sit on the left flank, under the body's edge.
    for (const Shape* side : {&p.forward, &p.back}) {
        // These fills come before the body, which covers x 17..25 of the 11..25 buttons, leaving
        // only their outer strip visible.
        canvas.fill(*side, Rgba::hex(0x3a3a46));
        canvas.fill(side->grown(-1),
                    Paint::horizontal(x + 11, x + 25, Rgba::hex(0x2c2c35), Rgba::hex(0x1b1b21)));
    }
    if (lit == MousePart::Forward) litGlow(canvas, p.forward);
    if (lit == MousePart::Back) litGlow(canvas, p.back);

    // Body: graphite, darker towards the flanks and the tail.
    canvas.fill(p.body, Rgba::hex(0x3d3d49));
    canvas.fill(p.body.grown(-1), Paint([=](float px, float py) {
                    // side is 0 on the centre line and 1 at the left or right edge; t is 0 at the
                    // body's top and 1 at its tail. An edge pixel halfway down mixes 0.4 towards
                    // the darker tone, then 0.7 towards the darkest.
                    const float side = std::fabs(px - (x + kMid)) / kMid;
                    const float t = (py - top) / (bottom - top);
                    const Rgba base = Rgba::hex(0x2a2a33).mix(Rgba::hex(0x141418), t * 0.8f);
                    return base.mix(Rgba::hex(0x0e0e11), side * side * 0.7f);
                }));
    // The buttons: a lighter shell with a top light, parted by dark seams.
    for (const Shape* button : {&p.left, &p.right}) {
        canvas.fill(*button, Paint([=](float px, float py) {
            const float side = std::fabs(px - (x + kMid)) / kMid;
            // t reaches 1 at the button seam: py - top runs 0..116 over local rows 12..128.
            const float t = (py - top) / (kButtonsEnd - 12);
            const Rgba base = Rgba::hex(0x33333d).mix(Rgba::hex(0x24242c), t);
            return base.mix(Rgba::hex(0x15151a), side * side * 0.8f);
        }));
        // The top light is a 1-pixel rim limited to rows above local 40.
        canvas.fill(button->innerBand(1).above(y + 40), Rgba::hex(0xffffff, 0.10f));
    }
    if (lit == MousePart::Left) litGlow(canvas, p.left);
    if (lit == MousePart::Right) litGlow(canvas, p.right);
    // Vertical seam 3 pixels wide on the centre line, from local 8 to just past the button seam,
    // clipped 1 pixel inside the body so it stops short of the outline.
    canvas.fill(Shape::rect(x + kMid - 1.5f, y + 8, x + kMid + 1.5f, y + kButtonsEnd + 1.5f)
                    .intersect(p.body.grown(-1)),
                Rgba::hex(0x0b0b0e));
    canvas.fill(Shape::rect(x, y + kButtonsEnd - 0.5f, x + kWidth, y + kButtonsEnd + 1.5f)
                    .intersect(p.body.grown(-2)),
                Rgba::hex(0x0b0b0e));

    // The wheel in its slot, with ridges; its halves light for the up and down steps.
    canvas.fill(p.slot, Rgba::hex(0x08080a));
    canvas.fill(p.wheel,
                Paint::vertical(y + 44, y + 100, Rgba::hex(0x4a4a56), Rgba::hex(0x1e1e24)));
    if (lit == MousePart::WheelClick) litGlow(canvas, p.wheel);
    if (lit == MousePart::WheelUp) {
        // The wheel is split at local y 72, its middle, so WheelUp lights the top half and
        // WheelDown the bottom half.
        litGlow(canvas, p.wheel.intersect(Shape::rect(x, y, x + kWidth, y + 72)));
    }
    if (lit == MousePart::WheelDown) {
        litGlow(canvas, p.wheel.intersect(Shape::rect(x, y + 72, x + kWidth, y + kHeight)));
    }
    // ry takes 48, 52, ... 96: thirteen 1-pixel ridges at 45% black, drawn over any glow.
    for (float ry = 48; ry < 98; ry += 4) {
        canvas.fill(Shape::rect(x + 77, y + ry, x + 91, y + ry + 1).intersect(p.wheel),
                    Rgba::hex(0x000000), 0.45f);
    }
    const Rgba stepOff = Rgba::hex(0x5a5a66);
    // Each chevron stays in the off colour unless its own step is lit.
    chevron(canvas, x + kMid, y + 30, -1, lit == MousePart::WheelUp ? theme::accentLight : stepOff);
    chevron(canvas, x + kMid, y + 116, 1,
            lit == MousePart::WheelDown ? theme::accentLight : stepOff);

    // The DPI button behind the buttons, with three dots of stage light.
    canvas.fill(p.dpi, Rgba::hex(0x3d3d49));
    canvas.fill(p.dpi.grown(-1),
                Paint::vertical(y + 134, y + 149, Rgba::hex(0x30303a), Rgba::hex(0x1c1c22)));
    if (lit == MousePart::Dpi) litGlow(canvas, p.dpi);
    // Three dots 6 pixels apart (local y 156, 162, 168), fading from 0.9 to 0.4 alpha.
    for (int i = 0; i < 3; ++i) {
        canvas.fill(Shape::circle(x + kMid, y + 156 + i * 6.0f, 1.4f),
                    theme::accent.withAlpha(0.9f - i * 0.25f));
    }

    // The mark on the palm and the accent light around the tail.
    LogoArt::emblem(canvas, x + kMid - LogoArt::emblemWidth(18) / 2, y + 222, 18);
    canvas.fill(p.body.innerBand(2).below(y + 262), Paint([=](float, float py) {
                    // t runs from 0 at local 262 to 1 at 308, the body's bottom, so the alpha
                    // rises from 0.25 to 0.85 towards the tail.
                    const float t = (py - (y + 262)) / 46;
                    return theme::accent.withAlpha(0.25f + 0.6f * t);
                }));
    // Painted last, over everything, along the top edge above local 60.
    canvas.fill(p.body.innerBand(1).above(y + 60), Rgba::hex(0xffffff, 0.16f));
}
