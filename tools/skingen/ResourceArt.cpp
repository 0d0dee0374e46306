/*
 * Draws the executable's icons and list bitmaps and writes them to disk. listBitmap turns rows of
 * characters into pixel art through listColour, on a magenta background. appIcon draws a rounded
 * plate with the emblem, or a hand-placed T below 32 pixels, and submenuMark places a small arrow.
 * write checks the list bitmaps' sizes before anything is written. It then writes app.ico,
 * submenu.ico and the four bitmaps in that order, stopping at the first failure.
 */
#include "ResourceArt.h"

#include <algorithm>
#include <cmath>

#include "Bitmap24.h"
#include "IconFile.h"
#include "LogoArt.h"
#include "Theme.h"

namespace {

// Magenta fills list backgrounds and any unknown character; kClear is fully transparent black for
// icon backgrounds.
const Rgba kMagenta = Rgba::hex(0xff00ff);
const Rgba kClear = Rgba::hex(0x000000, 0);

// Colours of the list bitmaps; they sit on the dark list and on its red selection band.
Rgba listColour(char key) {
    // Characters not listed here, such as the 'm' used for background, map to magenta.
    switch (key) {
        case 'W':
            return Rgba::hex(0xeeeef2);
        case 'w':
            return Rgba::hex(0xb8b8c2);
        case 'G':
            return Rgba::hex(0x8a8a96);
        case 'D':
            return Rgba::hex(0x32323c);
        case 'R':
            return theme::accent;
        case 'r':
            return Rgba::hex(0xff6a78);
        default:
            return kMagenta;
    }
}

Canvas listBitmap(const std::vector<std::string>& rows) {
    // Width comes from the first row and height from the row count, so rows must be non-empty and
    // each row as long as the first.
    Canvas canvas(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), kMagenta);
    canvas.pixelArt(0, 0, rows, listColour);
    return canvas;
}

// The icons' red T, placed pixel by pixel for the smallest size.
// clang-format off
const std::vector<std::string> kSmallT = {
    "................",
    "................",
    "................",
    "..AAAAAAAAAAAA..",
    "...BBBBBBBBBB...",
    "......CCCC......",
    "......CCCC......",
    "......DDDD......",
    "......DDDD......",
    "......EEEE......",
    "......EEEE......",
    "......FFFF......",
    ".......FF.......",
    "................",
    "................",
    "................"};
// clang-format on

Rgba smallTColour(char key) {
    // Letters 'A' to 'F' step in fifths from accentLight (t = 0) to the darker red (t = 1); 'C'
    // gives t = 0.4.
    const float t = static_cast<float>(key - 'A') / 5.0f;
    return theme::accentLight.mix(Rgba::hex(0xb01a2c), t);
}

bool writeBitmap(const std::string& folder, const std::string& name, const Canvas& canvas,
                 std::vector<std::string>& written, std::vector<std::string>& problems) {
    // On failure the problem records the full path, and nothing is added to written.
    if (!Bitmap24::fromCanvas(canvas).write(folder + name)) {
        problems.push_back("cannot write " + folder + name);
        return false;
    }
    written.push_back(name);
    return true;
}

void checkSize(const std::string& name, const Canvas& canvas, int w, int h,
               std::vector<std::string>& problems) {
    // Records a mismatch such as "list_up.bmp is 11 x 13, not 11 x 14" rather than stopping.
    if (canvas.width() != w || canvas.height() != h) {
        problems.push_back(name + " is " + std::to_string(canvas.width()) + " x " +
                           std::to_string(canvas.height()) + ", not " + std::to_string(w) + " x " +
                           std::to_string(h));
    }
}

}  // namespace

Canvas ResourceArt::appIcon(int size) {
    Canvas canvas(size, size, kClear);
    const float n = static_cast<float>(size);
    // A margin only from 48 up: round(48 / 32) = 2 and round(256 / 32) = 8; smaller sizes use the
    // full square.
    const float margin = size >= 48 ? std::round(n / 32) : 0;
    const float radius = n * 0.2f;
    const Shape plate = Shape::roundRect(margin, margin, n - margin, n - margin, radius);
    // The border is at least 1 pixel: 1 for 16, 32 and 48, and 4 for 256.
    const float line = std::max(1.0f, std::round(n / 64));
    canvas.fill(plate, Rgba::hex(0x3a3a46));
    const Shape inner = plate.grown(-line);
    canvas.fill(inner,
                Paint::vertical(margin, n - margin, Rgba::hex(0x26262e), Rgba::hex(0x111114)));
    // The top sheen fades from 16% white to clear over half the corner radius, and only from 32
    // up.
    if (size >= 32) {
        canvas.fill(inner.innerBand(line).above(margin + line + radius / 2),
                    Paint::vertical(margin, margin + radius / 2, Rgba::hex(0xffffff, 0.16f),
                                    Rgba::hex(0xffffff, 0)));
    }
    // Small icons get the pixel T instead of the emblem and skip the glow.
    if (size < 32) {
        canvas.pixelArt(0, 0, kSmallT, smallTColour);
        return canvas;
    }
    // The emblem is 16 units tall; pick whole pixels per unit where the size allows.
    const float height = size == 32 ? 16 : size == 48 ? 24 : n / 2;
    const float width = LogoArt::emblemWidth(height);
    const float x = std::round((n - width) / 2);
    // Centred vertically, then pushed down by n / 32: at 32 that is round(8 + 1) = 9.
    const float y = std::round((n - height) / 2 + n / 32);
    // A faint red light behind the mark.
    const float cx = n / 2;
    const float cy = y + height * 0.35f;
    canvas.fill(inner, Paint([=](float px, float py) {
                    // d is the distance from the glow centre in units of 0.45n; t = (1 - d)^2
                    // falls from 1 at the centre to 0 at d = 1, so the alpha peaks at 0.22.
                    const float d =
                        std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) / (n * 0.45f);
                    const float t = d < 1 ? (1 - d) * (1 - d) : 0.0f;
                    return theme::accent.withAlpha(0.22f * t);
                }));
    // Painted after the glow, so the glow stays behind the mark.
    LogoArt::emblem(canvas, x, y, height);
    return canvas;
}

Canvas ResourceArt::submenuMark(int size) {
    // Drawn at (right - 19, top - 5) of a 20-pixel menu row at the 32-pixel size: the arrow sits
    // 7..10 pixels left of the row's right edge and is centred on the row.
    Canvas canvas(size, size, kClear);
    // A 4 by 7 arrow; the colour lambda ignores its key and gives one colour.
    const std::vector<std::string> arrow = {"W...", "WW..", "WWW.", "WWWW", "WWW.", "WW..", "W..."};
    auto colour = [](char) { return Rgba::hex(0xf2f2f6); };
    if (size >= 32) {
        // At 32 and above the arrow's top-left goes to (9, 11); below, to (6, 4).
        canvas.pixelArt(9, 11, arrow, colour);
    } else {
        canvas.pixelArt(6, 4, arrow, colour);
    }
    return canvas;
}

// clang-format off
Canvas ResourceArt::listClock() {
    return listBitmap({"mmmmmWWWWWmmmmm",
                       "mmmWWDDDDDWWmmm",
                       "mmWDDDDGDDDDWmm",
                       "mWDDDDDWDDDDDWm",
                       "mWDDDDDWDDDDDWm",
                       "WDDDDDDWDDDDDDW",
                       "WDDDDDDWDDDDDDW",
                       "WDGDDDDRWWWDGDW",
                       "WDDDDDDDDDDDDDW",
                       "WDDDDDDDDDDDDDW",
                       "mWDDDDDDDDDDDWm",
                       "mWDDDDDDDDDDDWm",
                       "mmWDDDDGDDDDWmm",
                       "mmmWWDDDDDWWmmm",
                       "mmmmmWWWWWmmmmm"});
}

Canvas ResourceArt::listUp() {
    return listBitmap({"mmmmmWmmmmm",
                       "mmmmWWwmmmm",
                       "mmmWWWwwmmm",
                       "mmWWWWwwwmm",
                       "mWWWWWwwwwm",
                       "WWWWWWwwwww",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm"});
}

Canvas ResourceArt::listDown() {
    return listBitmap({"mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "mmmmWWwmmmm",
                       "WWWWWWwwwww",
                       "mWWWWWwwwwm",
                       "mmWWWWwwwmm",
                       "mmmWWWwwmmm",
                       "mmmmWWwmmmm",
                       "mmmmmWmmmmm"});
}

Canvas ResourceArt::listMouse() {
    return listBitmap({"mmmmmWWWWWWmmmmm",
                       "mmmWWDDRRDDWWmmm",
                       "mmWDDDDRRDDDDWmm",
                       "mmWDDDDRRDDDDWmm",
                       "mmWDDDDRRDDDDWmm",
                       "mmWDDDDGGDDDDWmm",
                       "mmWDDDDGGDDDDWmm",
                       "mmWGGGGGGGGGGWmm",
                       "mmWDDDDDDDDDDWmm",
                       "mmWDDDDDDDDDDWmm",
                       "mmWDDDDDDDDDDWmm",
                       "mmWDDDDDDDDDDWmm",
                       "mmWDDDDDDDDDDWmm",
                       "mmWDDDDDDDDDDWmm",
                       "mmmWDDDDDDDDWmmm",
                       "mmmWDDDDDDDDWmmm",
                       "mmmmWWDDDDWWmmmm",
                       "mmmmmmWWWWmmmmmm"});
}
// clang-format on

bool ResourceArt::write(const std::string& folder, std::vector<std::string>& written,
                        std::vector<std::string>& problems) {
    // Counts problems already present, so only this call's additions stop the writing.
    const size_t before = problems.size();
    struct ListPicture {
        const char* name;
        Canvas canvas;
        int width;
        int height;
    };
    // Each list picture with the size it must have; any mismatch returns before a file is written.
    const ListPicture lists[] = {{"list_clock.bmp", listClock(), 15, 15},
                                 {"list_up.bmp", listUp(), 11, 14},
                                 {"list_down.bmp", listDown(), 11, 14},
                                 {"list_mouse.bmp", listMouse(), 16, 18}};
    for (const ListPicture& p : lists) checkSize(p.name, p.canvas, p.width, p.height, problems);
    if (problems.size() != before) return false;

    std::vector<Canvas> app;
    // The icon holds four frames, 16, 32, 48 and 256, all drawn by appIcon.
    for (int size : {16, 32, 48, 256}) app.push_back(appIcon(size));
    if (!IconFile::write(folder + "app.ico", app)) {
        problems.push_back("cannot write " + folder + "app.ico");
        return false;
    }
    written.push_back("app.ico");
    // The 32-pixel frame goes first, then 16.
    if (!IconFile::write(folder + "submenu.ico", {submenuMark(32), submenuMark(16)})) {
        problems.push_back("cannot write " + folder + "submenu.ico");
        return false;
    }
    written.push_back("submenu.ico");
    // Bitmaps are written last; a failure leaves the earlier names in written.
    for (const ListPicture& p : lists) {
        if (!writeBitmap(folder, p.name, p.canvas, written, problems)) return false;
    }
    return true;
}
