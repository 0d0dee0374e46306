/*
 * Builds the skin art for the advanced settings page and checks it. build makes a SkinWindow whose
 * background is paintBackground and adds each control with its key, label, rectangle, tooltip and
 * an optional per-state painter, while check appends a problem string for each rule a finished
 * page breaks. The background paints group panels, heading rules, slider grooves with ticks and
 * sunken wells, then puts back the outer kFrame pixels as they were after the page panel. The
 * check covers missing keys, controls over the fixed texts, fixed texts outside the page, spins
 * too short for both arrows, toggles whose state shows outside the check area, and Record or Stop
 * buttons without a symbol in the icon area.
 */
#include "AdvancedPageArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "ControlPainter.h"

namespace {

// The texts the page paints itself (x, y, width, height); controls keep clear of them.
const SkinRect kFixedTexts[] = {
    {69, 42, 118, 30},  {69, 179, 118, 30},  {69, 316, 118, 30},
    {462, 42, 134, 30}, {449, 96, 121, 41},  {572, 96, 120, 41},
    {694, 96, 134, 41}, {700, 209, 128, 30}, {449, 57, 380, 37},
};

// The page panel's frame, kept as the main window draws it.
const int kFrame = 2;

// Controls.
const SkinRect kPointerSlider{40, 98, 300, 14};
// Each spin is 46 rows tall; check reports any spin lower than kSpinMinHeight.
const SkinRect kPointerSpin{364, 80, 26, 46};
const SkinRect kPrecisionToggle{40, 128, 300, 24};
// The link toggle is a 28 by 28 plate sitting between the pointer slider's heading and its spin.
const SkinRect kLinkToggle{396, 42, 28, 28};
const SkinRect kWheelSlider{40, 235, 300, 14};
const SkinRect kWheelSpin{364, 217, 26, 46};
const SkinRect kByPageToggle{40, 265, 300, 24};
const SkinRect kDoubleClickSlider{40, 364, 300, 14};
const SkinRect kDoubleClickSpin{364, 340, 26, 46};
const SkinRect kRestore{216, 314, 136, 28};
const SkinRect kMacroList{453, 141, 112, 199};
const SkinRect kNew{452, 348, 55, 28};
const SkinRect kDelete{511, 348, 55, 28};
const SkinRect kEventList{575, 141, 114, 234};
const SkinRect kRecord{700, 140, 128, 30};
const SkinRect kStop{700, 174, 128, 30};
const SkinRect kLamp{838, 140, 42, 64};
const SkinRect kRepeat{701, 243, 58, 22};
const SkinRect kDelays{700, 272, 180, 24};
const SkinRect kImport{700, 306, 180, 30};
const SkinRect kExport{700, 344, 180, 30};

// Group panels of the page.
void group(Canvas& canvas, const Box& box) {
    // A 5-pixel rounded border, then a 1-pixel-smaller vertical gradient inside it, then a
    // 22-pixel accent stub on the top edge, starting 8 pixels in. For Box{8, 32, 436, 160}, the
    // stub spans x 16 to 38 on row 32.
    const Shape outline = Shape::roundRect(box.x0, box.y0, box.x1, box.y1, 5);
    canvas.fill(outline, Rgba::hex(0x26262e));
    canvas.fill(outline.grown(-1),
                Paint::vertical(box.y0, box.y1, Rgba::hex(0x1b1b21), Rgba::hex(0x17171c)));
    canvas.fill(Shape::rect(box.x0 + 8, box.y0, box.x0 + 30, box.y0 + 1), theme::accent);
}

// A thin heading rule under a fixed text.
void rule(Canvas& canvas, float x0, float x1, float y) {
    const float mid = (x0 + x1) / 2;
    canvas.fill(Shape::rect(x0, y, x1, y + 1), Paint([=](float x, float) {
                    // t is 1 at the middle and 0 at both ends, and alpha is min(1, 3t), so the
                    // rule is fully opaque over its middle third and fades out toward each end.
                    // For 78..178 (mid 128, half 50): x 88 gives t 0.2 and alpha 0.6, while x 95
                    // already gives full opacity.
                    const float t = 1 - std::fabs(x - mid) / ((x1 - x0) / 2);
                    return theme::line.mix(theme::lineBright, t).withAlpha(std::min(1.0f, t * 3));
                }));
}

// A slider's groove (the track window shows this part of the background) with one tick per value
// below it. The thumb's top sits on the track's top row; the groove runs through its middle.
void sliderTrack(Canvas& canvas, const SkinRect& r, int values) {
    // The groove is 3 rows tall and starts 5 rows below the track's top: for kPointerSlider at y
    // 98, it covers rows 103 to 106.
    const float y = r.y + 5.0f;
    const Shape groove = Shape::roundRect(r.x + 1.0f, y, r.right() - 1.0f, y + 3, 1.5f);
    canvas.fill(groove, Rgba::hex(0x0b0b0e));
    canvas.fill(groove.innerBand(1).below(y + 2), Rgba::hex(0x2e2e38));
    const float thumbHalf = 5.5f;  // ticks at the thumb's centre for each value
    for (int i = 0; i < values; ++i) {
        // Ticks are spread between the thumb centres at the two ends, so values must be at least
        // 2, since the step divides by values - 1. For kPointerSlider (x 40, width 300, 11
        // values), the step is 28.9: the first tick is at floor(45.5) = 45 and the last at
        // floor(334.5) = 334.
        const float x = r.x + thumbHalf + (r.width - 2 * thumbHalf) * i / (values - 1);
        const bool end = i == 0 || i == values - 1;
        // Ticks start 2 rows below the track; the two end ticks reach 7 rows below it and use the
        // bright line colour, the inner ones only 5.
        canvas.fill(Shape::rect(std::floor(x), r.bottom() + 2.0f, std::floor(x) + 1,
                                r.bottom() + (end ? 7.0f : 5.0f)),
                    end ? theme::lineBright : theme::line);
    }
}

// A sunken well around a control the program paints itself (lists, the repeat count).
void well(Canvas& canvas, const SkinRect& r) {
    // The well extends 2 pixels beyond the control on every side: a 1-pixel line ring with black
    // inside, which the control paints over.
    const Shape outer =
        Shape::roundRect(r.x - 2.0f, r.y - 2.0f, r.right() + 2.0f, r.bottom() + 2.0f, 3);
    canvas.fill(outer, theme::line);
    canvas.fill(outer.grown(-1), Rgba::hex(0x000000));
}

void paintBackground(Canvas& canvas) {
    const float w = static_cast<float>(canvas.width());
    const float h = static_cast<float>(canvas.height());
    canvas.fill(Shape::rect(0, 0, w, h), theme::background);
    ControlPainter::pagePanel(canvas, Box{0, 0, w, h});
    // Taken after the page panel and before anything else is drawn, this picture is what the outer
    // frame ring is restored from at the end.
    const Canvas frame = canvas;
    group(canvas, Box{8, 32, 436, 160});
    group(canvas, Box{8, 168, 436, 298});
    group(canvas, Box{8, 305, 436, 392});
    group(canvas, Box{444, 32, 892, 392});
    // These rows are the bottoms of the three left-hand fixed texts (42 + 30, 179 + 30, 316 + 30),
    // and 78..178 lies within their columns 69..187.
    for (float y : {72.0f, 209.0f, 346.0f}) rule(canvas, 78, 178, y);
    // Row 94 is the bottom of the wide heading text {449, 57, 380, 37}.
    rule(canvas, 470, 820, 94);
    for (const SkinRect& column :
         {SkinRect{449, 96, 121, 41}, SkinRect{572, 96, 120, 41}, SkinRect{694, 96, 134, 41}})
        rule(canvas, column.x + 10.0f, column.right() - 10.0f, 135);
    // Column dividers of the macro editor.
    for (float x : {570.0f, 693.0f})
        canvas.fill(Shape::rect(x, 104, x + 1, 384),
                    Paint::vertical(104, 384, theme::line, theme::line.withAlpha(0)));
    // All three sliders get 11 ticks, one per value.
    sliderTrack(canvas, kPointerSlider, 11);
    sliderTrack(canvas, kWheelSlider, 11);
    sliderTrack(canvas, kDoubleClickSlider, 11);
    well(canvas, kMacroList);
    well(canvas, kEventList);
    // The repeat count is a white field: its well is light.
    const Shape field = Shape::roundRect(kRepeat.x - 2.0f, kRepeat.y - 2.0f, kRepeat.right() + 2.0f,
                                         kRepeat.bottom() + 2.0f, 3);
    // The same shape as well, but with a bright ring and a light fill, because this control is a
    // white field.
    canvas.fill(field, theme::lineBright);
    canvas.fill(field.grown(-1), Rgba::hex(0xf2f2f4));
    // The panel's frame stays as the main window draws it under the page.
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // With kFrame 2, the ring is columns 0, 1, width - 2 and width - 1, together with the
            // matching rows.
            const bool ring = x < kFrame || y < kFrame || x >= canvas.width() - kFrame ||
                              y >= canvas.height() - kFrame;
            if (ring) canvas.set(x, y, frame.at(x, y));
        }
    }
}

// --- Control painters (each draws inside its own rectangle) ---

Rgba markColour(ControlState state) {
    // Over and Down share the text colour. The return after the switch covers values outside the
    // four states.
    switch (state) {
        case ControlState::Normal:
            return theme::glyph;
        case ControlState::Over:
            return theme::text;
        case ControlState::Down:
            return theme::text;
        case ControlState::Disable:
            return theme::glyphOff;
    }
    return theme::glyph;
}

// The two arrows of a spin: up in rows 0..20, down from row 22, a dark seam between them.
void spinArrows(Canvas& canvas, const Box& b, ControlState state) {
    // The spin's box is split by the kSpinUpHeight and kSpinDownTop offsets. The seam strip
    // between them is filled dark before both halves are painted as push buttons.
    const float upBottom = b.y0 + AdvancedPageArt::kSpinUpHeight;
    const float downTop = b.y0 + AdvancedPageArt::kSpinDownTop;
    const Shape up = Shape::roundRect(b.x0, b.y0, b.x1, upBottom, 4);
    const Shape down = Shape::roundRect(b.x0, downTop, b.x1, b.y1, 4);
    canvas.fill(Shape::rect(b.x0, upBottom, b.x1, downTop), Rgba::hex(0x0b0b0e));
    for (const Shape& half : {up, down}) ControlPainter::pushButton(canvas, half, state, false);
    const float cx = (b.x0 + b.x1) / 2;
    const Rgba mark = markColour(state);
    // Each arrow is an 8-pixel-wide, 4-pixel-tall chevron centred in its half: pointing up in the
    // upper half and down in the lower one.
    const float uy = (b.y0 + upBottom) / 2;
    const float dy = (downTop + b.y1) / 2;
    canvas.fill(Shape::polyline({{cx - 4, uy + 2}, {cx, uy - 2}, {cx + 4, uy + 2}}, 1.8f), mark);
    canvas.fill(Shape::polyline({{cx - 4, dy - 2}, {cx, dy + 2}, {cx + 4, dy - 2}}, 1.8f), mark);
}

// A toggle: its check box in the first kCheckAreaWidth pixels, the rest left to the caption.
void toggle(Canvas& canvas, const Box& b, ControlState state) {
    // cy is floored so the 12 by 12 box lands on whole rows. For kPrecisionToggle (y 128..152), cy
    // is 140 and the box covers rows 134 to 146, columns x0 + 2 to x0 + 14.
    const float cy = std::floor((b.y0 + b.y1) / 2);
    const Shape box = Shape::roundRect(b.x0 + 2, cy - 6, b.x0 + 14, cy + 6, 3);
    Rgba border = Rgba::hex(0x4a4a58), fill = Rgba::hex(0x0f0f13);
    switch (state) {
        case ControlState::Normal:
            break;
        case ControlState::Over:
            border = theme::accent.mix(Rgba::hex(0x4a4a58), 0.3f);
            fill = Rgba::hex(0x1f1f27);
            break;
        case ControlState::Down:  // checked
            border = theme::accentLight;
            fill = theme::accent;
            break;
        case ControlState::Disable:
            border = Rgba::hex(0x2a2a31);
            fill = Rgba::hex(0x141418);
            break;
    }
    canvas.fill(box, border);
    canvas.fill(box.grown(-1), fill);
    // Only the checked picture gets the tick mark, centred on x0 + 8 inside the box.
    if (state == ControlState::Down) {
        const float x = b.x0 + 8;
        canvas.fill(Shape::polyline({{x - 3, cy}, {x - 1, cy + 2.5f}, {x + 3.5f, cy - 2.5f}}, 1.6f),
                    theme::text);
    }
}

// The link between horizontal and vertical sensitivity: two chain links, lit when linked.
void linkToggle(Canvas& canvas, const Box& b, ControlState state) {
    const Shape plate = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 5);
    // Linked is drawn on a normal plate with an accent band and glow added, so it reads as lit
    // rather than pressed in.
    ControlPainter::pushButton(canvas, plate,
                               state == ControlState::Down ? ControlState::Normal : state, false);
    const Rgba mark = state == ControlState::Down ? theme::accentLight : markColour(state);
    if (state == ControlState::Down) {
        canvas.fill(plate.innerBand(1), theme::accent);
        canvas.innerGlow(plate.grown(-1), theme::accent, 5, 0.25f);
    }
    const float cx = (b.x0 + b.x1) / 2;
    const float cy = (b.y0 + b.y1) / 2;
    auto link = [&](float x, float y) {
        const Shape outer = Shape::roundRect(x - 6, y - 3.5f, x + 6, y + 3.5f, 3.5f);
        canvas.fill(outer.innerBand(1.6f), mark);
    };
    // The two links are offset 7 across and 5 down from each other, so their 12 by 7 outlines
    // overlap like a chain.
    link(cx - 3.5f, cy + 2.5f);
    link(cx + 3.5f, cy - 2.5f);
}

// Record and Stop: a push button with its symbol in the first kIconAreaWidth pixels.
void recordButton(Canvas& canvas, const Box& b, ControlState state, bool withIcon) {
    const Shape outline = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 5);
    ControlPainter::pushButton(canvas, outline, state, false);
    // Without the icon only the plate is drawn; check relies on this to isolate the symbol.
    if (!withIcon) return;
    const float cx = b.x0 + 16;
    const float cy = (b.y0 + b.y1) / 2;
    // Disabled gives the dark accent, Normal the accent, and Over or Down the light accent.
    const Rgba dot = state == ControlState::Disable  ? theme::accentDark
                     : state == ControlState::Normal ? theme::accent
                                                     : theme::accentLight;
    canvas.fill(Shape::circle(cx, cy, 5.5f), dot);
    canvas.fill(Shape::circle(cx - 1.5f, cy - 1.5f, 1.6f), Rgba::hex(0xffffff, 0.45f));
}

void stopButton(Canvas& canvas, const Box& b, ControlState state, bool withIcon) {
    const Shape outline = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 5);
    ControlPainter::pushButton(canvas, outline, state, false);
    if (!withIcon) return;
    const float cx = b.x0 + 16;
    const float cy = (b.y0 + b.y1) / 2;
    canvas.fill(Shape::roundRect(cx - 5, cy - 5, cx + 5, cy + 5, 1.5f), markColour(state));
}

// The spare button is the recording lamp: the page disables it while a recording runs, so its
// disabled picture is the lit lamp.
void lamp(Canvas& canvas, const Box& b, ControlState state) {
    const Shape plate = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 6);
    canvas.fill(plate, theme::line);
    canvas.fill(plate.grown(-1),
                Paint::vertical(b.y0, b.y1, Rgba::hex(0x15151a), Rgba::hex(0x101013)));
    const float cx = (b.x0 + b.x1) / 2;
    const float cy = (b.y0 + b.y1) / 2;
    canvas.fill(Shape::circle(cx, cy, 9), Rgba::hex(0x0a0a0c));
    if (state == ControlState::Disable) {
        // Glow strength falls as (1 - d) squared, reaching zero at radius 14, with alpha 0.6 at
        // the centre. At half the radius, t is 0.25 and alpha is 0.15.
        canvas.fill(Shape::circle(cx, cy, 14), Paint([=](float x, float y) {
                        const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / 14;
                        const float t = d < 1 ? (1 - d) * (1 - d) : 0.0f;
                        return theme::accent.withAlpha(0.6f * t);
                    }));
        canvas.fill(Shape::circle(cx, cy, 7), theme::accentLight);
        canvas.fill(Shape::circle(cx - 2, cy - 2, 2.2f), Rgba::hex(0xffd0d6));
    } else {
        // Any other state shows the unlit lamp: a dark red disc with a faint highlight.
        canvas.fill(Shape::circle(cx, cy, 7), Rgba::hex(0x3a1218));
        canvas.fill(Shape::circle(cx - 2, cy - 2, 1.8f), Rgba::hex(0x5a2a32));
    }
}

// Import and Export: quiet buttons with an arrow into or out of a tray.
void fileButton(Canvas& canvas, const Box& b, ControlState state, bool out) {
    // Import takes its arrow from ghostButton's Glyph::Import; Export gets no glyph there and
    // draws its own arrow below.
    ControlPainter::ghostButton(canvas, b, state, out ? Glyph::None : Glyph::Import);
    if (!out) return;
    const float cx = b.x0 + 16;
    const float cy = (b.y0 + b.y1) / 2;
    const float h = 5.5f;
    // Each state picks its own arrow colour, so hover and press are visible on the symbol.
    const Rgba mark = state == ControlState::Normal    ? theme::textDim
                      : state == ControlState::Over    ? Rgba::hex(0x8a01ff)
                      : state == ControlState::Disable ? theme::glyphOff
                                                       : theme::text;
    // A shaft runs from cy + 1.5 up to cy - 5.5 and ends in an arrowhead, above an open tray 11
    // pixels wide whose sides run from cy + 0.5 down to cy + 5.5.
    canvas.fill(Shape::segment({cx, cy + 1.5f}, {cx, cy - h}, 1.5f), mark);
    canvas.fill(Shape::polyline({{cx - 3, cy - h + 3}, {cx, cy - h}, {cx + 3, cy - h + 3}}, 1.5f),
                mark);
    canvas.fill(
        Shape::polyline(
            {{cx - h, cy + 0.5f}, {cx - h, cy + h}, {cx + h, cy + h}, {cx + h, cy + 0.5f}}, 1.5f),
        mark);
}

void pushButton(Canvas& canvas, const Box& b, ControlState state) {
    ControlPainter::pushButton(canvas, Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 5), state, false);
}

using BoxPainter = std::function<void(Canvas&, const Box&, ControlState)>;

// Builds a SkinControl from its fields. A painter is wrapped so it ignores the Shape passed in and
// always draws in the control's own rectangle. A null painter leaves draw empty, which is how
// sliders, lists and the repeat count get no per-state art.
SkinControl control(const std::string& key, const std::string& label, SkinRect rect,
                    const std::string& tooltip, BoxPainter draw) {
    SkinControl c;
    c.key = key;
    c.label = label;
    c.rect = rect;
    c.tooltip = tooltip;
    if (draw) {
        c.draw = [draw, rect](Canvas& canvas, const Shape&, ControlState state) {
            draw(canvas, rect.box(), state);
        };
    }
    return c;
}

// Keys of the three toggles and the three spins added in build; check looks them up again by these
// keys.
const char* const kToggleKeys[] = {"2", "5", "19"};
const char* const kSpinKeys[] = {"3", "6", "8"};

// Pixels of the control's rectangle that differ between two renders of it.
struct Difference {
    int inside = 0;   // within the first `split` columns
    int outside = 0;  // in the columns after them
};
// Counts the differing pixels of r, split at column r.x + split: for Record at x 700, columns
// below 700 + kIconAreaWidth count as inside.
Difference compare(const Canvas& a, const Canvas& b, const SkinRect& r, int split) {
    Difference d;
    for (int y = r.y; y < r.bottom(); ++y) {
        for (int x = r.x; x < r.right(); ++x) {
            if (a.at(x, y) == b.at(x, y)) continue;
            if (x < r.x + split) {
                ++d.inside;
            } else {
                ++d.outside;
            }
        }
    }
    return d;
}

// A fresh black canvas of the page's size with only the background painted: the base on which
// check paints the icon buttons with and without their symbol.
Canvas backgroundCanvas(const SkinWindow& page) {
    Canvas canvas(page.width(), page.height(), Rgba::hex(0x000000));
    paintBackground(canvas);
    return canvas;
}

}  // namespace

// Controls are added in no key order, and keys 18, 21 and 22 are not added; the key list in check
// has the same gaps.
SkinWindow AdvancedPageArt::build(int width, int height) {
    SkinWindow page("skin_advance_setting.ini", "SCREEN", "advance_setting", width, height);
    page.setBackground(paintBackground);
    // Sliders: the program cuts their tracks from the background; nothing is drawn per state.
    page.addControl(control("1", "pointer speed slider", kPointerSlider, "Pointer speed", nullptr));
    page.addControl(control("3", "pointer speed spin", kPointerSpin, "Pointer speed", spinArrows));
    page.addControl(control("4", "wheel slider", kWheelSlider, "Lines per wheel notch", nullptr));
    page.addControl(control("6", "wheel spin", kWheelSpin, "Lines per wheel notch", spinArrows));
    page.addControl(
        control("7", "double-click slider", kDoubleClickSlider, "Double-click speed", nullptr));
    page.addControl(
        control("8", "double-click spin", kDoubleClickSpin, "Double-click speed", spinArrows));
    page.addControl(
        control("2", "precision", kPrecisionToggle, "Enhance pointer precision", toggle));
    page.addControl(control("5", "by page", kByPageToggle, "Scroll one screen at a time", toggle));
    page.addControl(control("9", "restore", kRestore,
                            "Restore the factory settings of all profiles", pushButton));
    page.addControl(control("10", "new", kNew, "Create a macro", pushButton));
    page.addControl(control("11", "delete", kDelete, "Delete the selected macro", pushButton));
    page.addControl(
        control("23", "import", kImport, "Import a macro file",
                [](Canvas& c, const Box& b, ControlState s) { fileButton(c, b, s, false); }));
    page.addControl(
        control("24", "export", kExport, "Export the macro to a file",
                [](Canvas& c, const Box& b, ControlState s) { fileButton(c, b, s, true); }));
    page.addControl(control("12", "lamp", kLamp, "Lights up while recording", lamp));
    page.addControl(
        control("15", "record", kRecord, "Record keys into the macro",
                [](Canvas& c, const Box& b, ControlState s) { recordButton(c, b, s, true); }));
    page.addControl(
        control("16", "stop", kStop, "Stop recording",
                [](Canvas& c, const Box& b, ControlState s) { stopButton(c, b, s, true); }));
    page.addControl(control("17", "repeat count", kRepeat, "Repeat count", nullptr));
    page.addControl(control("13", "macro list", kMacroList, "Macros", nullptr));
    page.addControl(control("14", "event list", kEventList, "Macro events", nullptr));
    page.addControl(
        control("19", "record delays", kDelays, "Record the pauses between keys", toggle));
    page.addControl(
        control("20", "link", kLinkToggle, "Link horizontal and vertical sensitivity", linkToggle));
    return page;
}

void AdvancedPageArt::check(const SkinWindow& page, std::vector<std::string>& problems) {
    // Every problem string starts with the page's ini name so reports from several pages can be
    // told apart.
    const std::string where = page.iniName() + ": ";
    const char* const keys[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                "12", "13", "14", "15", "16", "17", "19", "20", "23", "24"};
    for (const char* key : keys) {
        SkinRect r{};
        // A missing key is reported once and skips the overlap test, since it has no rectangle.
        if (!page.rectOf(key, r)) {
            problems.push_back(where + "key \"" + key + "\" is missing");
            continue;
        }
        for (const SkinRect& text : kFixedTexts) {
            // One problem is reported for each fixed text the control overlaps, so a control can
            // add several.
            if (r.overlaps(text)) {
                problems.push_back(where + "key \"" + key + "\" covers a text the page paints");
            }
        }
    }
    for (const SkinRect& text : kFixedTexts) {
        // Fixed texts must lie wholly inside the page whatever size build was given.
        if (text.x < 0 || text.y < 0 || text.right() > page.width() ||
            text.bottom() > page.height()) {
            problems.push_back(where + "a text the page paints lies outside the page");
        }
    }
    for (const char* key : kSpinKeys) {
        SkinRect r{};
        // Missing spins are already reported by the key loop, so only spins that exist are
        // measured.
        if (page.rectOf(key, r) && r.height < kSpinMinHeight) {
            problems.push_back(where + "spin \"" + key + "\" is lower than its two arrows");
        }
    }

    // A toggle shows its state in the check area only: the caption beside it is drawn on the same
    // picture in every state.
    const Bitmap24 normal = page.renderScreen(ControlState::Normal);
    const Bitmap24 over = page.renderScreen(ControlState::Over);
    const Bitmap24 down = page.renderScreen(ControlState::Down);
    // Works like compare but on rendered bitmaps, counting a pixel when any of its red, green or
    // blue bytes differ.
    auto differ = [](const Bitmap24& a, const Bitmap24& b, const SkinRect& r, int split) {
        Difference d;
        for (int y = r.y; y < r.bottom(); ++y) {
            for (int x = r.x; x < r.right(); ++x) {
                const Rgb8& p = a.at(x, y);
                const Rgb8& q = b.at(x, y);
                if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
                if (x < r.x + split) {
                    ++d.inside;
                } else {
                    ++d.outside;
                }
            }
        }
        return d;
    };
    for (const char* key : kToggleKeys) {
        SkinRect r{};
        if (!page.rectOf(key, r)) continue;
        // The checked picture must change at least one pixel inside the check area. Neither the
        // checked nor the hovered picture may change a pixel after kCheckAreaWidth, or the caption
        // drawn there would differ between states.
        const Difference checked = differ(normal, down, r, kCheckAreaWidth);
        const Difference hovered = differ(normal, over, r, kCheckAreaWidth);
        if (checked.inside == 0) {
            problems.push_back(where + "toggle \"" + key + "\" looks the same checked");
        }
        if (checked.outside || hovered.outside) {
            problems.push_back(where + "toggle \"" + key +
                               "\" changes outside its check area, under its caption");
        }
    }

    // Record and Stop carry their symbol in the icon area, left of the caption.
    const Canvas background = backgroundCanvas(page);
    const struct {
        const char* key;
        void (*paint)(Canvas&, const Box&, ControlState, bool);
    } icons[] = {{"15", recordButton}, {"16", stopButton}};
    for (const auto& icon : icons) {
        SkinRect r{};
        if (!page.rectOf(icon.key, r)) continue;
        // Each state is painted twice on fresh copies of the background, once without and once
        // with the symbol. At least 20 pixels must differ inside the icon area and none outside
        // it. The loop stops at the first failing state, so each button is reported at most once.
        for (ControlState state : {ControlState::Normal, ControlState::Over, ControlState::Down,
                                   ControlState::Disable}) {
            Canvas plain = background;
            Canvas marked = background;
            icon.paint(plain, r.box(), state, false);
            icon.paint(marked, r.box(), state, true);
            const Difference d = compare(plain, marked, r, kIconAreaWidth);
            if (d.inside < 20 || d.outside) {
                problems.push_back(where + "button \"" + icon.key +
                                   "\" has no symbol of its own inside its icon area");
                break;
            }
        }
    }
}
