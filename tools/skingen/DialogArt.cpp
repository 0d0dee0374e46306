/*
 * Builds the skins of three dialogs in the main window's style and checks them against the
 * program's fixed layout. Anonymous helpers supply the octagonal outline, a background painter
 * that takes an extra drawing step per dialog, and factories for the OK and Cancel pills, the
 * close button and tick-box toggles. warn, key and selectMacro combine these into a SkinWindow.
 * fixedTexts maps a dialog, by its ini name, to the text rectangles the program paints. check
 * renders the dialog's mask to test those rectangles, and compares the dialog's keys "1" and "2"
 * with the main window's region buttons that share their mask file.
 */
#include "DialogArt.h"

#include "ControlPainter.h"

namespace {

// Each corner is cut at 45 degrees, 14 pixels along both edges; the titles in fixedTexts start at
// x = 20 and so stay clear of the top-left cut.
const float kCut = 14;     // corner cut of the dialogs' outline
// The header gradient, the separator at y = kHeader and the accent flare all depend on this value.
const float kHeader = 48;  // the title band, where the title text sits

// Eight corners listed clockwise from the lower end of the top-left cut, in dialog pixels; the
// same shape serves as the window outline and, through grown and innerBand, as the base of the rim
// and body.
Shape dialogOutline(float w, float h) {
    return Shape::polygon({{0, kCut},
                           {kCut, 0},
                           {w - kCut, 0},
                           {w, kCut},
                           {w, h - kCut},
                           {w - kCut, h},
                           {kCut, h},
                           {0, h - kCut}});
}

// Background of every dialog: the main window's rim, body and header band with an accent line.
std::function<void(Canvas&)> dialogBackground(float w, float h,
                                              std::function<void(Canvas&)> extra = {}) {
    // The lambda captures the size and the extra step by value, so the SkinWindow can store it and
    // run it later. Layers are painted back to front with the extra step last, so a dialog's own
    // marks sit on top of the header and body.
    return [w, h, extra](Canvas& canvas) {
        const Shape outline = dialogOutline(w, h);
        canvas.fill(outline, Rgba::hex(0x34343f));
        // Shrinking by one pixel leaves the rim colour visible only as a one-pixel border around
        // the body.
        const Shape body = outline.grown(-1);
        canvas.fill(body, theme::background);
        canvas.fill(body.above(kHeader),
                    Paint::vertical(0, kHeader, Rgba::hex(0x1e1e25), Rgba::hex(0x141418)));
        canvas.fill(Shape::rect(1, kHeader, w - 1, kHeader + 1), theme::line);
        // A short accent flare on the separator, 100 pixels long from x = 20, fading to
        // transparent at its right end.
        canvas.fill(Shape::rect(20, kHeader - 1, 120, kHeader + 1),
                    Paint::horizontal(20, 120, theme::accent, theme::accent.withAlpha(0)));
        // Only the straight top edge between the two corner cuts gets the accent light, two pixels
        // tall, taken from the outline's one-pixel inner band.
        canvas.fill(outline.innerBand(1).intersect(Shape::rect(kCut, 0, w - kCut, 2)),
                    theme::accent.withAlpha(0.6f));
        if (extra) extra(canvas);
    };
}

// The size and region match the main window's OK and Cancel. check relies on this: it compares
// width, height and the rendered region mask with the main window's button that uses the same mask
// file.
SkinControl pill(const std::string& key, const std::string& label, int x, int y,
                 const std::string& maskFile, bool primary) {
    SkinControl c;
    c.key = key;
    c.label = label;
    // The region below is in control-local coordinates from (0, 0), so the same shape works at any
    // position.
    c.rect = {x, y, 100, 32};
    c.tooltip = label;
    c.maskFile = maskFile;
    c.region = Shape::roundRect(0, 0, 100, 32, 6);  // the main window's OK and Cancel shape
    // Only the primary flag is captured; the painter receives the outline at draw time.
    c.draw = [primary](Canvas& canvas, const Shape& outline, ControlState state) {
        ControlPainter::pushButton(canvas, outline, state, primary);
    };
    return c;
}

// The close button uses key "3" and has no region, so it stays a plain rectangle, unlike the
// pills.
SkinControl closeButton(int x, int y) {
    SkinControl c;
    c.key = "3";
    c.label = "close";
    c.rect = {x, y, 32, 24};
    c.tooltip = "Close";
    const SkinRect r = c.rect;
    // The rect is copied into the lambda and the outline argument is ignored, so the glyph fills
    // the control's own box.
    c.draw = [r](Canvas& canvas, const Shape&, ControlState state) {
        ControlPainter::windowButton(canvas, r.box(), state, Glyph::Close);
    };
    return c;
}

// A toggle with a tick box at its left end (the caption is drawn by the program from x + 18).
SkinControl toggle(const std::string& key, const std::string& label, SkinRect rect,
                   const std::string& tooltip, bool round) {
    SkinControl c;
    c.key = key;
    c.label = label;
    c.rect = rect;
    c.tooltip = tooltip;
    // Down is drawn as the checked look: the box is filled with the accent and marked. Round
    // toggles draw no body, only the circle, so they rely on whatever is painted behind them.
    c.draw = [rect, round](Canvas& canvas, const Shape&, ControlState state) {
        const Box b = rect.box();
        const float cy = (b.y0 + b.y1) / 2;
        if (!round) {
            const Shape body = Shape::roundRect(b.x0, b.y0, b.x1, b.y1, 4);
            canvas.fill(body,
                        state == ControlState::Over ? Rgba::hex(0x26262e) : Rgba::hex(0x1c1c22));
            canvas.fill(body.innerBand(1), state == ControlState::Disable ? theme::line
                                           : state == ControlState::Normal
                                               ? theme::lineBright
                                               : theme::accent.withAlpha(0.8f));
        }
        // The tick box sits 4 pixels in for square toggles and 2 for round ones. The circle has
        // radius 6, so a round toggle's box spans x0 + 2 to x0 + 14, centred on cy.
        const float bx = b.x0 + (round ? 2 : 4);
        const Shape box =
            round ? Shape::circle(bx + 6, cy, 6) : Shape::roundRect(bx, cy - 5, bx + 10, cy + 5, 2);
        const bool on = state == ControlState::Down;
        canvas.fill(box, on ? theme::accent : Rgba::hex(0x121216));
        canvas.fill(box.innerBand(1), state == ControlState::Over || on ? theme::accentLight
                                      : state == ControlState::Disable  ? theme::line
                                                                        : theme::glyph);
        if (on) {
            if (round) {
                canvas.fill(Shape::circle(bx + 6, cy, 2.5f), theme::text);
            } else {
                // The tick is a two-segment polyline 1.6 pixels thick inside the 10-pixel box: it
                // runs down from the left middle, then up to near the top right.
                canvas.fill(Shape::polyline(
                                {{bx + 2.5f, cy}, {bx + 4.5f, cy + 2.5f}, {bx + 8, cy - 3}}, 1.6f),
                            theme::text);
            }
        }
    };
    return c;
}

}  // namespace

// The pills are 100 wide with a 24-pixel gap. 88 + 100 + 24 + 100 = 312 leaves 88 pixels on the
// right of the 400-pixel width, so the pair is centred. The close button ends at 388, 12 pixels
// from the right edge.
SkinWindow DialogArt::warn() {
    const int w = 400, h = 260;
    SkinWindow dialog("skin_warn.ini", "SCREEN", "warn", w, h);
    dialog.setOutline(dialogOutline(w, h));
    dialog.setBackground(dialogBackground(w, h, [](Canvas& canvas) {
        // A warning mark above the message.
        canvas.fill(Shape::polygon({{200, 56}, {212, 76}, {188, 76}}), theme::accent);
        // The bar and the dot are painted back over the triangle in the body colour, which forms
        // an exclamation mark.
        canvas.fill(Shape::rect(199, 62, 201, 70), theme::background);
        canvas.fill(Shape::rect(199, 72, 201, 74), theme::background);
    }));
    dialog.addControl(pill("1", "ok", 88, 212, "ok_mask.bmp", true));
    dialog.addControl(pill("2", "cancel", 212, 212, "cancel_mask.bmp", false));
    dialog.addControl(closeButton(356, 12));
    return dialog;
}

SkinWindow DialogArt::key() {
    const int w = 440, h = 300;
    SkinWindow dialog("skin_key.ini", "SCREEN", "key", w, h);
    dialog.setOutline(dialogOutline(w, h));
    dialog.setBackground(dialogBackground(w, h, [](Canvas& canvas) {
        // The frame around the key field.
        canvas.fill(Shape::roundRect(38, 70, 402, 110, 4), theme::accent.withAlpha(0.7f));
        canvas.fill(Shape::roundRect(39, 71, 401, 109, 3), Rgba::hex(0xe6e6e6));
    }));
    // The key field has no draw function and no region; only its key, label, rectangle and tooltip
    // go into the skin.
    SkinControl field;
    field.key = "4";
    field.label = "key";
    field.rect = {42, 74, 356, 32};
    field.tooltip = "Key";
    dialog.addControl(field);
    const char* names[] = {"Ctrl", "Shift", "Alt", "Win"};
    // Keys "5" to "8", each 86 wide at a 92-pixel pitch; the last toggle spans 316 to 402 and ends
    // on the key frame's right edge.
    for (int m = 0; m < 4; ++m) {
        dialog.addControl(
            toggle(std::to_string(5 + m), names[m], {40 + m * 92, 130, 86, 32}, names[m], false));
    }
    // 108 + 100 + 24 + 100 = 332 leaves 108 pixels on each side of the 440-pixel width.
    dialog.addControl(pill("1", "ok", 108, 244, "ok_mask.bmp", true));
    dialog.addControl(pill("2", "cancel", 232, 244, "cancel_mask.bmp", false));
    dialog.addControl(closeButton(396, 12));
    return dialog;
}

SkinWindow DialogArt::selectMacro() {
    const int w = 400, h = 350;
    SkinWindow dialog("skin_select_macro.ini", "SCREEN", "select_macro", w, h);
    dialog.setOutline(dialogOutline(w, h));
    dialog.setBackground(dialogBackground(w, h, [](Canvas& canvas) {
        // The frame around the macro list and the panel of the play modes.
        canvas.fill(Shape::rect(29, 81, 171, 283), theme::lineBright);
        canvas.fill(Shape::roundRect(176, 84, 386, 238, 6), theme::panel);
        canvas.fill(Shape::roundRect(176, 84, 386, 238, 6).innerBand(1), theme::line);
    }));
    SkinControl list;
    list.key = "4";
    list.label = "macro list";
    list.rect = {30, 82, 140, 200};
    list.tooltip = "Macros";
    dialog.addControl(list);
    // Each round 24-pixel toggle at x = 182 falls within the rows of its "mode" fixed text, for
    // example 99 to 123 inside 87 to 136. The text starts at x = 210, right of the toggle's end at
    // 206.
    const int modeTop[] = {99, 149, 198};
    const char* modes[] = {"Play once", "Repeat while held", "Toggle repeat"};
    for (int i = 0; i < 3; ++i) {
        dialog.addControl(
            toggle(std::to_string(5 + i), modes[i], {182, modeTop[i], 24, 24}, modes[i], true));
    }
    dialog.addControl(pill("1", "ok", 88, 300, "ok_mask.bmp", true));
    dialog.addControl(pill("2", "cancel", 212, 300, "cancel_mask.bmp", false));
    dialog.addControl(closeButton(356, 12));
    return dialog;
}

// A dialog is identified only by its ini name; any other name yields no texts, and check then
// tests no text rectangles.
std::vector<DialogArt::FixedText> DialogArt::fixedTexts(const SkinWindow& dialog) {
    const std::string& name = dialog.iniName();
    if (name == "skin_warn.ini")
        return {{"title 251", {20, 1, 180, 48}}, {"message", {40, 80, 320, 120}}};
    if (name == "skin_key.ini")
        return {{"title 262", {20, 1, 180, 48}}, {"text 263", {170, 183, 100, 22}}};
    if (name == "skin_select_macro.ini")
        return {{"title 300", {20, 1, 180, 48}},
                {"text 301", {30, 47, 330, 30}},
                {"mode 302", {210, 87, 170, 49}},
                {"mode 303", {210, 137, 170, 48}},
                {"mode 304", {210, 186, 170, 48}}};
    return {};
}

void DialogArt::check(const SkinWindow& dialog, const SkinWindow& main,
                      std::vector<std::string>& problems) {
    const std::string where = dialog.iniName() + ": ";
    const Bitmap24 mask = dialog.renderMask();
    for (const FixedText& t : fixedTexts(dialog)) {
        const SkinRect& r = t.rect;
        // The bounds test comes first, so the pixel scan below never reads outside the mask; a
        // rectangle that fails it is reported once and not scanned.
        if (r.x < 0 || r.y < 0 || r.right() > dialog.width() || r.bottom() > dialog.height()) {
            problems.push_back(where + t.what + " lies outside the dialog");
            continue;
        }
        int outside = 0;
        for (int y = r.y; y < r.bottom(); ++y)
            for (int x = r.x; x < r.right(); ++x) outside += mask.at(x, y).isWhite();
        if (outside) problems.push_back(where + t.what + " reaches outside the dialog's shape");
    }
    // Only the dialog's OK and Cancel are tested; they must have a region. The close button, key
    // "3", is not checked.
    for (const char* key : {"1", "2"}) {
        const SkinControl* mine = dialog.find(key);
        if (!mine || !mine->region) {
            problems.push_back(where + "key \"" + key + "\" is not a region button");
            continue;
        }
        const SkinControl* shared = nullptr;
        // The main window's OK, Cancel and Apply are searched. When several share the mask file,
        // the last match wins: Apply beats OK for ok_mask.bmp.
        for (const char* mainKey : {"3", "4", "5"}) {
            const SkinControl* c = main.find(mainKey);
            if (c && c->maskFile == mine->maskFile) shared = c;
        }
        if (!shared) {
            problems.push_back(where + mine->maskFile + " is not one of the main window's masks");
        } else if (shared->rect.width != mine->rect.width ||
                   shared->rect.height != mine->rect.height ||
                   !(main.renderRegionMask(*shared) == dialog.renderRegionMask(*mine))) {
            problems.push_back(where + mine->maskFile +
                               " differs from the main window's button of that mask");
        }
    }
}
