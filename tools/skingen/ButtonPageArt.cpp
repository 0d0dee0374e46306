/*
 * Builds the button page's skin, "skin_button_page.ini": a painted background, numbered controls,
 * and the extra pictures the page loads. The background painter draws the panel, group boxes,
 * heading rules, a faded logo and the mouse with leader lines from its button labels. Each control
 * wraps a box painter that draws its look for a given ControlState inside its own rectangle.
 * Highlight pictures are crops of the same background with one mouse part lit, so they line up
 * with it pixel for pixel. check then tests what the page's program expects: keys present, fixed
 * texts kept clear, and the sizes of the stage rows, thumb and mouse.
 */
#include "ButtonPageArt.h"

#include <algorithm>
#include <cmath>

#include "ControlPainter.h"
#include "LogoArt.h"
#include "MouseArt.h"

namespace {

// The texts the page paints itself (x, y, width, height); controls keep clear of them.
const SkinRect kFixedTexts[] = {
    {297, 39, 178, 20},  {524, 39, 154, 20},  {524, 109, 154, 20}, {524, 238, 154, 20},
    {520, 130, 110, 20}, {520, 176, 110, 20}, {710, 130, 150, 20}, {696, 180, 30, 20},
    {726, 180, 30, 20},  {756, 180, 30, 20},  {786, 180, 30, 20},  {816, 180, 30, 20},
};

// The page panel's frame, kept as the main window draws it.
const int kFrame = 2;

// Layout rectangles inside every stage row (left, top, right, bottom), fixed by the page.
const Box kRowSelect{7, 8, 35, 36};

// The mouse drawing's place in page coordinates. Its size comes from MouseArt, so each cropped
// mouse picture matches the mouse drawing exactly.
const SkinRect kMouse{302, 64, MouseArt::kWidth, MouseArt::kHeight};

// The buttons with a part on the mouse: record index, part, highlight picture, label row.
struct Physical {
    // Zero-based: the control key and label use record + 1, so record 18 becomes key "19".
    int record;
    MousePart part;
    const char* picture;
    const char* tooltip;
};
// Entry i takes label row i, so Wheel up sits in the top row and Back side button in the eighth.
const Physical kPhysical[] = {
    {18, MousePart::WheelUp, "Mouse/mouse7.jpg", "Wheel up"},
    {0, MousePart::Left, "Mouse/mouse1.jpg", "Left button"},
    {2, MousePart::WheelClick, "Mouse/mouse3.jpg", "Wheel click"},
    {1, MousePart::Right, "Mouse/mouse2.jpg", "Right button"},
    {19, MousePart::WheelDown, "Mouse/mouse8.jpg", "Wheel down"},
    {5, MousePart::Dpi, "Mouse/mouse6.jpg", "DPI button"},
    {4, MousePart::Forward, "Mouse/mouse5.jpg", "Forward side button"},
    {3, MousePart::Back, "Mouse/mouse4.jpg", "Back side button"},
};

// Physical labels step 34 px down from y 68, so row 7 starts at 306. Extra labels step 26 px, so
// row 11 starts at 354.
SkinRect physicalLabel(int row) { return SkinRect{160, 68 + row * 34, 130, 24}; }
SkinRect extraLabel(int row) { return SkinRect{16, 68 + row * 26, 130, 22}; }
SkinRect stageRow(int stage) {
    const int s = std::min(stage, 4);  // rows 6..8 are not shown; they share the last place
    return SkinRect{ButtonPageArt::kRowX, ButtonPageArt::kRowY + s * ButtonPageArt::kRowHeight,
                    ButtonPageArt::kRowWidth, ButtonPageArt::kRowHeight};
}
// Swatches step 30 px right from 697, so stage 4 lands at 817. Their bottom, 154 + 22 = 176, stays
// above the fixed texts at y 180.
SkinRect stageSwatch(int stage) {
    const int s = std::min(stage, 4);
    return SkinRect{697 + s * 30, 154, 24, 22};
}

// Group panels of the page.
void group(Canvas& canvas, const Box& box) {
    // The outline is filled with the border colour and then covered one pixel in with the
    // gradient, which leaves a 1 px border. A 22 px accent tab marks the top edge.
    const Shape outline = Shape::roundRect(box.x0, box.y0, box.x1, box.y1, 5);
    canvas.fill(outline, Rgba::hex(0x26262e));
    canvas.fill(outline.grown(-1),
                Paint::vertical(box.y0, box.y1, Rgba::hex(0x1b1b21), Rgba::hex(0x17171c)));
    canvas.fill(Shape::rect(box.x0 + 8, box.y0, box.x0 + 30, box.y0 + 1), theme::accent);
}

// A thin heading rule under a fixed text.
void rule(Canvas& canvas, float x0, float x1, float y) {
    // t is 1 at the middle and 0 at either end, and alpha is min(1, 3t), so only the outer thirds
    // fade. For 530..672, x = 530 is transparent and alpha is full from about 577.
    const float mid = (x0 + x1) / 2;
    canvas.fill(Shape::rect(x0, y, x1, y + 1), Paint([=](float x, float) {
                    const float t = 1 - std::fabs(x - mid) / ((x1 - x0) / 2);
                    return theme::line.mix(theme::lineBright, t).withAlpha(std::min(1.0f, t * 3));
                }));
}

// The line runs level from 3 px right of the label to x 296, just left of the mouse at 302, then
// slants to the part's anchor. It ends in a ring at the part and a dot at the label.
void leader(Canvas& canvas, const SkinRect& label, MousePart part, const Rgba& colour) {
    const Point a = MouseArt::anchor(part);
    const Point end{kMouse.x + a.x, kMouse.y + a.y};
    const float y = label.y + label.height / 2.0f;
    canvas.fill(Shape::polyline({{static_cast<float>(label.right()) + 3, y}, {296, y}, end}, 1.0f),
                colour);
    canvas.fill(Shape::circle(end.x, end.y, 3.2f).innerBand(1.2f), colour);
    canvas.fill(Shape::circle(static_cast<float>(label.right()) + 3, y, 1.8f), colour);
}

void paintBackground(Canvas& canvas, MousePart lit) {
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    canvas.fill(Shape::rect(0, 0, w, h), theme::background);
    ControlPainter::pagePanel(canvas, Box{0, 0, w, h});
    // The copy is taken after the page panel but before anything else, so the frame restore below
    // undoes whatever later drawing spills onto the outer pixels, such as the last group reaching
    // h + 8.
    const Canvas frame = canvas;
    group(canvas, Box{8, 32, 484, 392});
    group(canvas, Box{510, 32, 688, 100});
    group(canvas, Box{510, 104, 688, 230});
    group(canvas, Box{694, 104, 892, 230});
    group(canvas, Box{510, 234, 892, h + 8});  // open at the foot: the rows reach it
    rule(canvas, 320, 452, 60);
    for (float y : {60.0f, 130.0f, 259.0f}) rule(canvas, 530, 672, y);
    rule(canvas, 706, 880, 151);

    // The mark, quietly, in the free corner.
    const float mark = LogoArt::emblemWidth(14) + 10 + LogoArt::wordMarkWidth(10);
    // The emblem, a 10 px gap and the word mark are centred together on x 793, with the start
    // rounded to a whole pixel.
    const float mx = std::round(793 - mark / 2);
    // The logo is drawn on its own canvas so it can be blended at 0.55 strength. Only the band x
    // 680..899, y 50..79 is copied, and anything drawn outside it is dropped.
    Canvas logo(canvas.width(), canvas.height());
    LogoArt::emblem(logo, mx, 58, 14);
    LogoArt::wordMark(logo, mx + LogoArt::emblemWidth(14) + 10, 61, 10);
    for (int y = 50; y < 80; ++y) {
        for (int x = 680; x < 900; ++x) canvas.blend(x, y, logo.at(x, y), 0.55f);
    }

    // Leader lines from the labels of the mouse's own buttons, then the mouse over them, then
    // the line ends again on top, so each points at its part.
    for (int i = 0; i < 8; ++i)
        leader(canvas, physicalLabel(i), kPhysical[i].part, Rgba::hex(0x44444f));
    // Drawing the mouse after the leaders hides their inner ends under it. The rings redrawn below
    // put each end back on top, and the lit part's ring gets the text colour.
    MouseArt::draw(canvas, static_cast<float>(kMouse.x), static_cast<float>(kMouse.y), lit);
    for (int i = 0; i < 8; ++i) {
        const Point a = MouseArt::anchor(kPhysical[i].part);
        const bool on = kPhysical[i].part == lit;
        canvas.fill(Shape::circle(kMouse.x + a.x, kMouse.y + a.y, 3.2f).innerBand(1.2f),
                    on ? theme::text : Rgba::hex(0x8a8a96));
    }
    // The panel's frame stays as the main window draws it under the page.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // The ring is the outer kFrame pixels on each side: for a width of 900, columns 0, 1,
            // 898 and 899.
            const bool ring = x < kFrame || y < kFrame || x >= canvas.width() - kFrame ||
                              y >= canvas.height() - kFrame;
            if (ring) canvas.set(x, y, frame.at(x, y));
        }
    }
}

// --- Control painters (each draws inside its own rectangle) ---

void labelPlate(Canvas& canvas, const Box& b, ControlState state, bool physical) {
    const Shape plate = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 4);
    Rgba border = physical ? Rgba::hex(0x34343f) : theme::line;
    Rgba top = Rgba::hex(0x23232a), bottom = Rgba::hex(0x1a1a20);
    // Each state replaces only the border and the gradient. Under Normal, the border is the only
    // thing that depends on physical.
    switch (state) {
        case ControlState::Normal:
            break;
        case ControlState::Over:
            border = theme::accent.mix(Rgba::hex(0x4a4a58), 0.3f);
            top = Rgba::hex(0x2c2c35);
            bottom = Rgba::hex(0x212128);
            break;
        case ControlState::Down:
            border = theme::accent;
            top = Rgba::hex(0x141418);
            bottom = Rgba::hex(0x1c1c22);
            break;
        case ControlState::Disable:
            border = Rgba::hex(0x222228);
            top = bottom = Rgba::hex(0x18181c);
            break;
    }
    canvas.fill(plate, border);
    canvas.fill(plate.grown(-1), Paint::vertical(b.y0, b.y1, top, bottom));
    // Only Over and Down get a glow, and Down's is wider and stronger, 5 px at 0.28 against 4 px
    // at 0.16.
    if (state == ControlState::Over) canvas.innerGlow(plate.grown(-1), theme::accent, 4, 0.16f);
    if (state == ControlState::Down) canvas.innerGlow(plate.grown(-1), theme::accent, 5, 0.28f);
    // A marker at the left end: accent on the mouse's own buttons.
    const Rgba marker = state == ControlState::Disable              ? theme::glyphOff
                        : physical || state != ControlState::Normal ? theme::accent
                                                                    : theme::lineBright;
    // The marker is 2 px wide and inset 5 px from the plate's top and bottom.
    canvas.fill(Shape::rect(b.x0 + 1, b.y0 + 5, b.x0 + 3, b.y1 - 5), marker);
}

// A plate without the physical accent, plus a chevron centred 10 px in from the right end whose
// colour follows the state.
void dropDown(Canvas& canvas, const Box& b, ControlState state) {
    labelPlate(canvas, b, state, false);
    const float cx = b.x1 - 10;
    const float cy = (b.y0 + b.y1) / 2;
    const Rgba mark = state == ControlState::Disable  ? theme::glyphOff
                      : state == ControlState::Normal ? theme::glyph
                                                      : theme::accentLight;
    canvas.fill(
        Shape::polyline({{cx - 3.5f, cy - 1.5f}, {cx, cy + 2}, {cx + 3.5f, cy - 1.5f}}, 1.5f),
        mark);
}

// Four bars step 4.5 px right and rise 3 px each: bar 0 is 4 px tall and bar 3 is 13 px. The first
// bars of them light up, so selector j = 2 (500 Hz) lights three.
void selector(Canvas& canvas, const Box& b, ControlState state, int bars) {
    ControlPainter::pushButton(canvas, Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 4), state, false);
    const float cx = (b.x0 + b.x1) / 2;
    const float base = b.y1 - 7;
    for (int i = 0; i < 4; ++i) {
        const float x = cx - 8 + i * 4.5f;
        const float top = base - 4 - i * 3.0f;
        Rgba colour = Rgba::hex(0x34343e);
        if (i < bars) {
            colour = state == ControlState::Down      ? theme::accentLight
                     : state == ControlState::Disable ? theme::glyphOff
                     : state == ControlState::Over    ? theme::text
                                                      : theme::glyph;
        }
        canvas.fill(Shape::rect(x, top, x + 3, base), colour);
    }
}

void swatchWell(Canvas& canvas, const Box& b, ControlState state) {
    const Shape well = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 3);
    // Only Over changes the border. The well is always painted near-black whatever the state.
    canvas.fill(well, state == ControlState::Over ? Rgba::hex(0x4a4a58) : theme::line);
    canvas.fill(well.grown(-1), Rgba::hex(0x0c0c0f));
}

// One stage row; Down is the current stage's look, Over lights the select knob.
void stageRowArt(Canvas& canvas, const Box& b, ControlState state) {
    const float x = b.x0;
    const float y = b.y0;
    if (state == ControlState::Down) {
        canvas.fill(Shape::rect(x + 2, y + 1, b.x1 - 6, b.y1 - 1),
                    Paint::horizontal(x, b.x1, theme::accent.withAlpha(0.20f),
                                      theme::accent.withAlpha(0.02f)));
        canvas.fill(Shape::rect(x + 2, y + 4, x + 4, b.y1 - 4), theme::accent);
    }
    canvas.fill(Shape::rect(x + 8, b.y1 - 1, b.x1 - 10, b.y1),
                theme::line.withAlpha(state == ControlState::Disable ? 0.4f : 0.8f));
    // The select knob (the select button's visible part).
    const float kx = x + (kRowSelect.x0 + kRowSelect.x1) / 2;
    const float ky = y + 18;
    canvas.fill(Shape::circle(kx, ky, 7), state == ControlState::Disable  ? Rgba::hex(0x25252c)
                                          : state == ControlState::Normal ? theme::lineBright
                                                                          : theme::accent);
    canvas.fill(Shape::circle(kx, ky, 5.5f), Rgba::hex(0x0e0e11));
    if (state == ControlState::Down) {
        canvas.fill(Shape::circle(kx, ky, 9), theme::accent, 0.15f);
        canvas.fill(Shape::circle(kx, ky, 3.5f), theme::accentLight);
    } else if (state == ControlState::Over) {
        canvas.fill(Shape::circle(kx, ky, 3), theme::accent.withAlpha(0.6f));
    }
    // The slider's groove, under the thumb's middle, with a scale of ticks.
    const SkinRect t = ButtonPageArt::rowTrack();
    // The groove runs from the thumb's centre at one end of the track to its centre at the other,
    // so a thumb at either end points at a groove end.
    const float gx0 = x + t.x + ButtonPageArt::kThumbWidth / 2.0f;
    const float gx1 = x + t.right() - ButtonPageArt::kThumbWidth / 2.0f;
    const float gy = y + t.y + 5;
    canvas.fill(Shape::roundRect(gx0, gy, gx1, gy + 3, 1.5f), Rgba::hex(0x08080a));
    canvas.fill(Shape::rect(gx0, gy + 3, gx1, gy + 4), Rgba::hex(0xffffff, 0.05f));
    // 13 ticks split the groove into twelfths. Ticks 0, 3, 6, 9 and 12 are 3 px long and the rest
    // 2 px.
    for (int i = 0; i <= 12; ++i) {
        const float tx = std::round(gx0 + (gx1 - gx0) * i / 12.0f);
        canvas.fill(Shape::rect(tx, gy + 5, tx + 1, gy + (i % 3 == 0 ? 8.0f : 7.0f)),
                    Rgba::hex(0x3a3a46));
    }
}

// The painter ignores the Shape the window passes and receives the control's rectangle as a Box.
// That rectangle is captured by value, so changing c.rect later does not move the drawing.
SkinControl control(const std::string& key, const std::string& label, SkinRect rect,
                    const std::string& tooltip,
                    std::function<void(Canvas&, const Box&, ControlState)> draw) {
    SkinControl c;
    c.key = key;
    c.label = label;
    c.rect = rect;
    c.tooltip = tooltip;
    c.draw = [draw, rect](Canvas& canvas, const Shape&, ControlState state) {
        draw(canvas, rect.box(), state);
    };
    return c;
}

// The whole page background is painted with one part lit and then only the mouse rectangle is cut
// out. This keeps each highlight identical to the background except for the lit part.
Canvas mousePicture(MousePart lit, int pageWidth, int pageHeight) {
    Canvas page(pageWidth, pageHeight);
    paintBackground(page, lit);
    return page.crop(kMouse.x, kMouse.y, kMouse.width, kMouse.height);
}

// The row's shape: its right end is chamfered.
Canvas rowMask() {
    const int w = ButtonPageArt::kRowWidth;
    const int h = ButtonPageArt::kRowHeight;
    const Shape shape = Shape::polygon({{0, 0},
                                        {static_cast<float>(w - 5), 0},
                                        {static_cast<float>(w), 5},
                                        {static_cast<float>(w), static_cast<float>(h - 5)},
                                        {static_cast<float>(w - 5), static_cast<float>(h)},
                                        {0, static_cast<float>(h)}});
    Canvas mask(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Distances are negative inside the shape, so < 0.5 counts a pixel as inside when its
            // centre lies within half a pixel outside the edge. Inside pixels are black and the
            // rest white.
            const bool inside = shape.distance(x + 0.5f, y + 0.5f) < 0.5f;
            mask.set(x, y, Rgba::hex(inside ? 0x000000 : 0xffffff));
        }
    }
    return mask;
}

// The thumb: a marker pointing down at the groove, on the key colour of its top-left pixel.
Canvas thumbPicture() {
    const float w = ButtonPageArt::kThumbWidth;
    const float h = ButtonPageArt::kThumbHeight;
    const Rgba key = Rgba::hex(0xff00ff);
    // Every pixel starts as the key colour, and only pixels whose centres lie strictly inside the
    // marker are overwritten.
    Canvas thumb(ButtonPageArt::kThumbWidth, ButtonPageArt::kThumbHeight, key);
    const Shape marker = Shape::polygon(
        {{0.5f, 0.5f}, {w - 0.5f, 0.5f}, {w - 0.5f, h - 5}, {w / 2, h}, {0.5f, h - 5}});
    // Hard edges: the shape is cut by exact colour, so no pixel may blend with the key colour.
    for (int y = 0; y < ButtonPageArt::kThumbHeight; ++y) {
        for (int x = 0; x < ButtonPageArt::kThumbWidth; ++x) {
            if (marker.distance(x + 0.5f, y + 0.5f) >= 0) continue;
            // Pixels within 1.2 px of the outline form a hard border: light in the top two rows,
            // dark elsewhere. The interior shades from accentLight to accentDark by row.
            const bool edge = marker.distance(x + 0.5f, y + 0.5f) > -1.2f;
            const float t = y / h;
            Rgba c = theme::accentLight.mix(theme::accentDark, t);
            if (edge) c = y < 2 ? Rgba::hex(0xffb0b8) : Rgba::hex(0x5a0a14);
            thumb.set(x, y, c);
        }
    }
    return thumb;
}

}  // namespace

SkinWindow ButtonPageArt::build(int width, int height) {
    SkinWindow page("skin_button_page.ini", "Screen", "button_page", width, height);
    // The background itself shows no lit part.
    page.setBackground([](Canvas& canvas) { paintBackground(canvas, MousePart::None); });

    const char* extraNames[] = {"Button 7",  "Button 8",  "Button 9",  "Button 10",
                                "Button 11", "Button 12", "Button 13", "Button 14",
                                "Button 15", "Button 16", "Button 17", "Button 18"};
    // Keys are record + 1: Wheel up (18) becomes "19" and Left button (0) becomes "1". Together
    // with the extras, keys 1..20 are each used once.
    for (int i = 0; i < 8; ++i) {
        const Physical& p = kPhysical[i];
        page.addControl(
            control(std::to_string(p.record + 1), "button " + std::to_string(p.record + 1),
                    physicalLabel(i), p.tooltip,
                    [](Canvas& c, const Box& b, ControlState s) { labelPlate(c, b, s, true); }));
    }
    for (int i = 0; i < 12; ++i) {
        page.addControl(control(
            std::to_string(7 + i), "button " + std::to_string(7 + i), extraLabel(i), extraNames[i],
            [](Canvas& c, const Box& b, ControlState s) { labelPlate(c, b, s, false); }));
    }
    // Key 67 resets the buttons.
    page.addControl(control(
        "67", "reset", {160, 350, 130, 28}, "Give every button its factory function",
        [](Canvas& c, const Box& b, ControlState s) {
            ControlPainter::pushButton(c, Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 5), s, false);
        }));
    const char* rates[] = {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"};
    // Keys 68..71 sit 39 px apart; j = 3 spans x 641..677, inside the group's 510..688.
    for (int j = 0; j < 4; ++j) {
        page.addControl(
            control(std::to_string(68 + j), "selector " + std::to_string(j + 1),
                    {524 + j * 39, 64, 36, 26}, std::string("Polling rate ") + rates[j],
                    [j](Canvas& c, const Box& b, ControlState s) { selector(c, b, s, j + 1); }));
    }
    // Stage rows take keys 72..79. Stages 6..8 are hidden with no painter, so their shared,
    // clamped place stays blank.
    for (int s = 0; s < 8; ++s) {
        SkinControl row =
            control(std::to_string(72 + s), "stage " + std::to_string(s + 1), stageRow(s),
                    "DPI stage " + std::to_string(s + 1),
                    [](Canvas& c, const Box& b, ControlState st) { stageRowArt(c, b, st); });
        if (s >= 5) {
            row.hidden = true;
            row.draw = nullptr;
        }
        page.addControl(row);
    }
    // Keys 87 and 88; dropDown already has the box-painter signature, so no lambda is needed.
    page.addControl(
        control("87", "light effect", {520, 152, 126, 22}, "Choose the light effect", dropDown));
    page.addControl(control("88", "light option", {520, 198, 160, 22},
                            "Choose the colour or the speed of the effect", dropDown));
    // Colour swatches take keys 89..96 and follow the same hiding as the rows.
    for (int s = 0; s < 8; ++s) {
        SkinControl swatch =
            control(std::to_string(89 + s), "stage colour " + std::to_string(s + 1), stageSwatch(s),
                    "Colour of DPI stage " + std::to_string(s + 1), swatchWell);
        if (s >= 5) {
            swatch.hidden = true;
            swatch.draw = nullptr;
        }
        page.addControl(swatch);
    }
    page.addControl(
        control("97", "light colour", {652, 152, 28, 22}, "Pick the light colour", swatchWell));
    // Key 107 is an area, not a control, and gets no painter.
    page.addArea("107", "mouse", kMouse, "Mouse picture");

    // The plain mouse picture is registered under two names with the same unlit content.
    page.addPicture("mouse.jpg",
                    [width, height] { return mousePicture(MousePart::None, width, height); });
    page.addPicture("Mouse/mouse.jpg",
                    [width, height] { return mousePicture(MousePart::None, width, height); });
    // part is copied per entry so each lambda renders its own highlight.
    for (const Physical& p : kPhysical) {
        const MousePart part = p.part;
        page.addPicture(p.picture,
                        [part, width, height] { return mousePicture(part, width, height); });
    }
    // The thumb goes under scroll_arrow_down.bmp and the row mask under DPI_Window_Mask.bmp.
    page.addPicture("scroll_arrow_down.bmp", thumbPicture);
    page.addPicture("DPI_Window_Mask.bmp", rowMask);
    return page;
}

void ButtonPageArt::check(const SkinWindow& page, std::vector<std::string>& problems) {
    const std::string where = page.iniName() + ": ";
    for (const SkinRect& text : kFixedTexts) {
        if (text.x < 0 || text.y < 0 || text.right() > page.width() ||
            text.bottom() > page.height()) {
            problems.push_back(where + "a fixed text lies outside the page");
        }
        // Every key 1..107 is looked up for each fixed text. Hidden stages are skipped, so their
        // clamped rectangles are never reported.
        for (int key = 1; key <= 107; ++key) {
            const SkinControl* c = page.find(std::to_string(key));
            if (c && !c->hidden && c->rect.overlaps(text)) {
                problems.push_back(where + "key \"" + c->key + "\" covers a text the page paints");
            }
        }
    }
    // Every key the page's program looks up is listed here, from the button labels through the
    // mouse area. Keys 80..86 and 98..106 are not required.
    const int keys[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                        16, 17, 18, 19, 20, 67, 68, 69, 70, 71, 72, 73, 74, 75, 76,
                        77, 78, 79, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 107};
    for (int key : keys) {
        SkinRect r{};
        if (!page.rectOf(std::to_string(key), r)) {
            problems.push_back(where + "key \"" + std::to_string(key) + "\" is missing");
        }
    }
    // Every stage row is the size of the mask they share, and holds the fixed layout.
    const Canvas mask = rowMask();
    for (int s = 0; s < 8; ++s) {
        SkinRect r{};
        // The mask is built from kRowWidth and kRowHeight, so this catches a row rectangle that no
        // longer matches those constants. A row with no key is left to the missing-key report
        // above.
        if (page.rectOf(std::to_string(72 + s), r) &&
            (r.width != mask.width() || r.height != mask.height())) {
            problems.push_back(where + "stage row " + std::to_string(s + 1) +
                               " differs in size from DPI_Window_Mask.bmp");
        }
    }
    const SkinRect track = rowTrack();
    if (track.right() > kRowWidth || 309 + 38 > kRowWidth) {
        problems.push_back(where + "the stage row is narrower than its slider and value label");
    }
    if (kThumbWidth >= track.width)
        problems.push_back(where + "the thumb is not narrower than its track");
    if (track.y + kThumbHeight > kRowHeight)
        problems.push_back(where + "the thumb is cut off by its row");
    const Canvas thumb = thumbPicture();
    const Rgba key = thumb.at(0, 0);
    int body = 0;
    for (int y = 0; y < thumb.height(); ++y) {
        // Counts the pixels that differ from the key colour. For a 10 × 16 thumb, at least 80 are
        // needed.
        for (int x = 0; x < thumb.width(); ++x) body += !(thumb.at(x, y) == key);
    }
    if (body < kThumbWidth * kThumbHeight / 2)
        problems.push_back(where + "the thumb has too little body");
    // Mouse picture and highlights cover exactly the mouse rectangle.
    SkinRect mouse{};
    // Mouse pictures are crops of kMouse, so an area of any other size would not match them.
    if (page.rectOf("107", mouse) &&
        (mouse.width != MouseArt::kWidth || mouse.height != MouseArt::kHeight)) {
        problems.push_back(where + "the mouse rectangle differs from the mouse pictures' size");
    }
}
