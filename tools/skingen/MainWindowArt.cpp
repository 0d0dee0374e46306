/*
 * Builds the main window's skin, with a shaped outline, a layered background painter and its
 * controls, and checks a built window for what the program needs. paintBackground fills the
 * outline and body, then the header gradient, hatching, accent lines, crest light, stripes and
 * centred logo, and finally the page panel; later fills cover earlier ones. build registers the
 * tabs and OK, Cancel and Apply as region buttons with mask files, and the window, profile, import
 * and remove buttons as bitmap buttons. check reads the built window back by key.
 */
#include "MainWindowArt.h"

#include <algorithm>
#include <cmath>

#include "ControlPainter.h"
#include "LogoArt.h"

namespace {

const float W = MainWindowArt::kWidth;
const float H = MainWindowArt::kHeight;

// The crest in the middle of the header rises 8 pixels above the rest of the top edge.
const float kCrestLeft = 330;
const float kCrestRight = 610;
const float kTop = 8;
const float kCut = 18;        // corner cut
const float kHeaderEnd = 56;  // first row below the header
const float kTabSlant = 9;

// Twelve points clockwise. The top edge runs at y = 8 except between x = 330 and 610, where
// 8-pixel 45-degree shoulders lift it to y = 0.
Shape windowOutline() {
    return Shape::polygon({{0, kTop + kCut},
                           {kCut, kTop},
                           {kCrestLeft, kTop},
                           {kCrestLeft + 8, 0},
                           {kCrestRight - 8, 0},
                           {kCrestRight, kTop},
                           {W - kCut, kTop},
                           {W, kTop + kCut},
                           {W, H - kCut},
                           {W - kCut, H},
                           {kCut, H},
                           {0, H - kCut}});
}

// Slanted stripes beside the crest; `direction` -1 mirrors them.
void stripes(Canvas& canvas, float x, float direction) {
    // Three 7-pixel-wide parallelograms span y 22 to 42, each 14 pixels further along direction
    // than the last. Their top edge shifts 8 pixels the same way, and the accent stripe is the
    // third, the farthest from x.
    const Rgba colours[] = {Rgba::hex(0x202027), Rgba::hex(0x2a2a33), theme::accent};
    for (int i = 0; i < 3; ++i) {
        const float left = x + direction * i * 14.0f;
        const float s = 8 * direction;
        canvas.fill(
            Shape::polygon({{left + s, 22}, {left + s + 7, 22}, {left + 7, 42}, {left, 42}}),
            colours[i]);
    }
}

void paintBackground(Canvas& canvas) {
    const Shape outline = windowOutline();
    canvas.fill(outline, Rgba::hex(0x34343f));
    const Shape body = outline.grown(-1);
    canvas.fill(body, theme::background);

    // Header band with its separator line and the accent under the crest.
    canvas.fill(body.above(kHeaderEnd),
                Paint::vertical(0, kHeaderEnd, Rgba::hex(0x1e1e25), Rgba::hex(0x141418)));
    // Fine diagonal hatching at both ends of the header, fading towards the crest.
    canvas.fill(body.above(kHeaderEnd), Paint([=](float x, float y) {
                    // One pixel in every five along x + y is lit, which gives a 45-degree hatch.
                    // side is 0 at the centre and 1 at the edges, and fade rises from 0 at side
                    // 0.35 to 1 at the ends, so the middle 35% on each side has no hatch.
                    const float phase = std::fmod(x + y, 5.0f);
                    const float line = phase < 1.0f ? 1.0f : 0.0f;
                    const float side = std::abs(x - W / 2) / (W / 2);
                    const float fade = std::clamp((side - 0.35f) / 0.65f, 0.0f, 1.0f);
                    return Rgba::hex(0xffffff, 0.035f * line * fade);
                }));
    canvas.fill(Shape::rect(1, kHeaderEnd, W - 1, kHeaderEnd + 1), theme::line);
    const float mid = W / 2;
    canvas.fill(Shape::rect(kCrestLeft + 16, kHeaderEnd - 1, kCrestRight - 16, kHeaderEnd + 1),
                Paint([=](float x, float) {
                    // The denominator is 470 - 346 = 124, so t falls from 1 at the centre to 0 at
                    // the bar's ends. Multiplied by 2.5 and clamped, the bar is fully opaque
                    // within about 74 pixels of the centre.
                    const float t = 1 - std::abs(x - mid) / (mid - kCrestLeft - 16);
                    return theme::accent.withAlpha(std::min(1.0f, t * 2.5f));
                }));
    // The crest's rim is lit in the accent colour.
    canvas.fill(outline.innerBand(1).intersect(Shape::rect(kCrestLeft, 0, kCrestRight, kTop + 1)),
                theme::accent);
    // A soft red light falling from the crest.
    canvas.fill(Shape::rect(kCrestLeft + 8, 1, kCrestRight - 8, kHeaderEnd),
                Paint([=](float x, float y) {
                    // dx is scaled by half the crest width (140) and dy by the header height.
                    // Because dy is weighted by 4, d reaches 1 at y = 28 under the centre. The
                    // light therefore shows only in the header's lower half, brightest at its
                    // bottom edge and fading with (1 - d) squared.
                    const float dx = (x - mid) / (kCrestRight - kCrestLeft) * 2;
                    const float dy = (kHeaderEnd - y) / kHeaderEnd;
                    const float d = std::sqrt(dx * dx + dy * dy * 4);
                    const float t = d < 1 ? (1 - d) * (1 - d) : 0.0f;
                    return theme::accent.withAlpha(0.10f * t);
                }));

    // The stripes start 38 pixels left of and 31 pixels right of the crest and step outward.
    stripes(canvas, kCrestLeft - 38, -1);
    stripes(canvas, kCrestRight + 31, 1);

    // The mark, centred in the crest.
    const float emblemHeight = 20;
    const float letterHeight = 14;
    const float gap = 12;
    // With these sizes, 27.5 + 12 + about 110.6 = 150.1, so x = round(470 - 75.05) = 395. The
    // emblem top lands at 17 and the letters at 20, both centred on y = 27.
    const float total =
        LogoArt::emblemWidth(emblemHeight) + gap + LogoArt::wordMarkWidth(letterHeight);
    const float x = std::round(mid - total / 2);
    LogoArt::emblem(canvas, x, 28 - emblemHeight / 2 - 1, emblemHeight);
    LogoArt::wordMark(canvas, x + LogoArt::emblemWidth(emblemHeight) + gap,
                      28 - letterHeight / 2 - 1, letterHeight);

    // A divider between the web button and the window buttons.
    canvas.fill(Shape::rect(845, 20, 846, 36), theme::line);

    // The footer mirrors the crest's accent.
    canvas.fill(Shape::rect(mid - 120, H - 2, mid + 120, H - 1), Paint([=](float x, float) {
                    // The alpha reaches full within 60 pixels of the centre of the 240-pixel line
                    // and falls to zero at its ends.
                    const float t = 1 - std::abs(x - mid) / 120;
                    return theme::accent.withAlpha(std::min(1.0f, t * 2.0f));
                }));

    // The page panel is painted last, over the body, in the same rectangle the page area uses.
    const SkinRect page = MainWindowArt::pageArea();
    ControlPainter::pagePanel(canvas, page.box());
}

// The region is in control-local coordinates. isTab picks the tab painter; otherwise primary picks
// the push-button look.
SkinControl regionButton(const std::string& key, const std::string& label, SkinRect rect,
                         const std::string& maskFile, const Shape& region, bool primary,
                         bool isTab) {
    SkinControl c;
    c.key = key;
    c.label = label;
    c.rect = rect;
    c.tooltip = label;
    c.maskFile = maskFile;
    c.region = region;
    c.draw = [primary, isTab](Canvas& canvas, const Shape& outline, ControlState state) {
        if (isTab) {
            ControlPainter::tab(canvas, outline, state);
        } else {
            ControlPainter::pushButton(canvas, outline, state, primary);
        }
    };
    return c;
}

SkinControl bitmapButton(const std::string& key, const std::string& label, SkinRect rect,
                         const std::string& tooltip,
                         std::function<void(Canvas&, const Box&, ControlState)> draw) {
    SkinControl c;
    c.key = key;
    c.label = label;
    c.rect = rect;
    c.tooltip = tooltip;
    // The rect and the draw function are captured by value; the outline argument is ignored and
    // the painter gets the control's box.
    c.draw = [draw, rect](Canvas& canvas, const Shape&, ControlState state) {
        draw(canvas, rect.box(), state);
    };
    return c;
}

}  // namespace

SkinWindow MainWindowArt::build() {
    SkinWindow window("skin_main.ini", "SCREEN", "main", kWidth, kHeight);
    window.setOutline(windowOutline());
    window.setBackground(paintBackground);

    // Page tabs: the first has a straight left edge in line with the page, both lean right.
    const float tw = 156;
    const float th = 36;
    const float s = kTabSlant;
    // The first tab's left edge is vertical. Both right edges drop 9 pixels leftward, and the
    // second tab's left edge slants the same way, so the gap between the tabs stays 13 pixels from
    // top to bottom.
    window.addControl(regionButton("1", "basic", {20, 64, 156, 36}, "basic_mask.bmp",
                                   Shape::polygon({{0, 0}, {tw, 0}, {tw - s, th}, {0, th}}), false,
                                   true));
    window.addControl(regionButton("2", "advanced", {180, 64, 156, 36}, "advanced_mask.bmp",
                                   Shape::polygon({{s, 0}, {tw, 0}, {tw - s, th}, {0, th}}), false,
                                   true));

    // OK, Cancel and Apply; OK and Apply share one mask, so they have one size.
    const Shape pill = Shape::roundRect(0, 0, 100, 32, 6);
    // Right-aligned with 8-pixel gaps; Apply ends at 920, the page area's right edge.
    window.addControl(
        regionButton("3", "ok", {604, 524, 100, 32}, "ok_mask.bmp", pill, true, false));
    window.addControl(
        regionButton("4", "cancel", {712, 524, 100, 32}, "cancel_mask.bmp", pill, false, false));
    window.addControl(
        regionButton("5", "apply", {820, 524, 100, 32}, "ok_mask.bmp", pill, false, false));

    auto windowButton = [](Glyph glyph) {
        return [glyph](Canvas& canvas, const Box& box, ControlState state) {
            ControlPainter::windowButton(canvas, box, state, glyph);
        };
    };
    window.addControl(bitmapButton("6", "minimize", {852, 16, 32, 24}, "Minimize",
                                   windowButton(Glyph::Minimize)));
    window.addControl(
        bitmapButton("7", "close", {888, 16, 32, 24}, "Close", windowButton(Glyph::Close)));
    window.addControl(bitmapButton("8", "web", {806, 16, 32, 24}, "Visit the BRASK GAMING web site",
                                   windowButton(Glyph::Web)));

    // Keys "10" to "14" at a 102-pixel pitch; the fifth chip ends at 416 + 408 + 96 = 920.
    for (int i = 0; i < 5; ++i) {
        const int n = i + 1;
        window.addControl(bitmapButton(
            std::to_string(10 + i), "profile " + std::to_string(n), {416 + i * 102, 66, 96, 32},
            "Switch to profile " + std::to_string(n), ControlPainter::profileChip));
    }

    auto ghost = [](Glyph glyph) {
        return [glyph](Canvas& canvas, const Box& box, ControlState state) {
            ControlPainter::ghostButton(canvas, box, state, glyph);
        };
    };
    window.addControl(bitmapButton("16", "import", {20, 524, 150, 32},
                                   "Import a profile file into the active profile",
                                   ghost(Glyph::Import)));
    window.addControl(bitmapButton("17", "remove", {178, 524, 150, 32},
                                   "Remove the profile file of the active profile",
                                   ghost(Glyph::Remove)));

    // Key "9" is an area, not a button; check needs it for the page size test.
    window.addArea("9", "page", pageArea(), "Page area");
    window.addValue("WEB", "Url", "https://www.braskgaming.com");
    return window;
}

void MainWindowArt::check(const SkinWindow& window, std::vector<std::string>& problems) {
    const std::string where = window.iniName() + ": ";
    SkinRect page{};
    // Without the page area, the size test is skipped.
    if (!window.rectOf("9", page)) {
        problems.push_back(where + "no page area");
    } else if (page.width < 880 || page.height < 370) {
        // The pages paint fixed texts up to x = 860 and y = 316 plus their height.
        problems.push_back(where + "the page area is too small for the pages' texts");
    }
    SkinRect ok{}, apply{};
    // Compared only when both exist; a missing one is reported by the key loop below.
    if (window.rectOf("3", ok) && window.rectOf("5", apply) &&
        (ok.width != apply.width || ok.height != apply.height)) {
        problems.push_back(where + "OK and Apply share a mask but differ in size");
    }
    const char* keys[] = {"1", "2",  "3",  "4",  "5",  "6",  "7",  "8",
                          "9", "10", "11", "12", "13", "14", "16", "17"};
    for (const char* key : keys) {
        SkinRect r{};
        if (!window.rectOf(key, r)) problems.push_back(where + "key \"" + key + "\" is missing");
    }
    // White mask pixels mark area outside the outline, so a count of zero means the shape cut
    // nothing away.
    const Bitmap24 mask = window.renderMask();
    int white = 0;
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) white += mask.at(x, y).isWhite();
    }
    if (white == 0) problems.push_back(where + "the window's outline is a plain rectangle");
}
