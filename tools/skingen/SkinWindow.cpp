/*
 * Describes one skinned window and turns it into files. Callers add controls, plain areas, extra
 * INI values and extra pictures. check validates the layout against the window outline and against
 * the format the program reads back. write runs check first and writes nothing if check adds a
 * problem; otherwise it renders a shape mask and one full screen per control state. It then
 * collects per-control region masks and extra pictures, writes them all, and writes the INI last,
 * with positions under BUTTONPOS ordered by their numeric keys.
 */
#include "SkinWindow.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace {

const char* stateName(ControlState state) {
    switch (state) {
        case ControlState::Normal:
            return "normal";
        case ControlState::Over:
            return "over";
        case ControlState::Down:
            return "down";
        case ControlState::Disable:
            return "disable";
    }
    // Returned only for a value outside the four states.
    return "";
}

// Same order as the INI keys in write (Normal, Over, Down, Disable); the two arrays are matched by
// index.
const ControlState kStates[] = {ControlState::Normal, ControlState::Over, ControlState::Down,
                                ControlState::Disable};

std::string trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Input made only of blanks gives an empty string.
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Reads a position value back the way the program does: label before the first comma,
// "%d,%d,%d,%d" after it, text after the last comma.
bool readBack(const std::string& value, std::string& label, SkinRect& rect, std::string& text) {
    const auto firstComma = value.find(',');
    label = firstComma == std::string::npos ? "" : value.substr(0, firstComma);
    // Without a comma the whole value is parsed as numbers and the label stays empty.
    const std::string numbers =
        firstComma == std::string::npos ? value : value.substr(firstComma + 1);
    rect = SkinRect{0, 0, 0, 0};
    // %d skips blanks, so " 10, 20, 30, 40, text" yields four numbers; fewer than four matches
    // makes the read fail.
    const int read =
        std::sscanf(numbers.c_str(), "%d,%d,%d,%d", &rect.x, &rect.y, &rect.width, &rect.height);
    const auto lastComma = value.rfind(',');
    // The text is whatever follows the last comma, trimmed, so a text holding a comma would come
    // back shortened.
    text = trim(lastComma == std::string::npos ? value : value.substr(lastComma + 1));
    return read == 4;
}

// Keys that are not numbers read as 0, so they sort before numbered keys.
int keyNumber(const std::string& key) { return std::atoi(key.c_str()); }

}  // namespace

SkinWindow::SkinWindow(std::string iniName, std::string screenSection, std::string imagePrefix,
                       int width, int height)
    : iniName_(std::move(iniName)),
      screenSection_(std::move(screenSection)),
      imagePrefix_(std::move(imagePrefix)),
      width_(width),
      height_(height),
      outline_(Shape::rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
      background_([](Canvas& canvas) {
          // The default background fills the whole canvas with the theme colour.
          canvas.fill(Shape::rect(0, 0, static_cast<float>(canvas.width()),
                                  static_cast<float>(canvas.height())),
                      theme::background);
      }) {}

void SkinWindow::addControl(SkinControl control) { controls_.push_back(std::move(control)); }

void SkinWindow::addArea(const std::string& key, const std::string& label, const SkinRect& rect,
                         const std::string& text) {
    // Areas get a position entry in the INI, but they are never drawn or masked.
    areas_.push_back(Area{key, label, rect, text});
}

void SkinWindow::addValue(const std::string& section, const std::string& key,
                          const std::string& value) {
    values_.push_back({section, {key, value}});
}

void SkinWindow::addPicture(const std::string& fileName, std::function<Canvas()> draw) {
    // The drawing function is kept and called only during write.
    extraPictures_.emplace_back(fileName, std::move(draw));
}

const SkinControl* SkinWindow::find(const std::string& key) const {
    for (const SkinControl& c : controls_) {
        // Returns the first control with the key; the pointer refers into controls_, so a later
        // addControl may invalidate it.
        if (c.key == key) return &c;
    }
    return nullptr;
}

bool SkinWindow::rectOf(const std::string& key, SkinRect& rect) const {
    // Controls are searched before areas, so a control wins a key that both use.
    if (const SkinControl* c = find(key)) {
        rect = c->rect;
        return true;
    }
    for (const Area& a : areas_) {
        if (a.key == key) {
            rect = a.rect;
            return true;
        }
    }
    return false;
}

std::string SkinWindow::positionValue(const std::string& label, const SkinRect& rect,
                                      const std::string& text) const {
    // Gives "label, x, y, width, height, text"; an empty text leaves a trailing ", ".
    return label + ", " + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
           std::to_string(rect.width) + ", " + std::to_string(rect.height) + ", " + text;
}

Bitmap24 SkinWindow::renderMask() const {
    Bitmap24 mask(width_, height_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // A pixel is inside when its centre is less than half a pixel beyond the outline;
            // inside is black and outside white.
            const bool inside = outline_.distance(x + 0.5f, y + 0.5f) < 0.5f;
            mask.set(x, y, inside ? Rgb8{0, 0, 0} : Rgb8{255, 255, 255});
        }
    }
    return mask;
}

Bitmap24 SkinWindow::renderScreen(ControlState state) const {
    Canvas canvas(width_, height_, Rgba::hex(0x000000));
    background_(canvas);
    for (const SkinControl& c : controls_) {
        // A region is in control-local coordinates, so it is moved to the rect's corner; without a
        // region the rect itself is the outline.
        const Shape outline =
            c.region
                ? c.region->translated(static_cast<float>(c.rect.x), static_cast<float>(c.rect.y))
                : Shape::rect(static_cast<float>(c.rect.x), static_cast<float>(c.rect.y),
                              static_cast<float>(c.rect.right()),
                              static_cast<float>(c.rect.bottom()));
        // Controls paint in the order added, later over earlier; one without a draw function
        // leaves the background showing.
        if (c.draw) c.draw(canvas, outline, state);
    }
    return Bitmap24::fromCanvas(canvas);
}

Bitmap24 SkinWindow::renderRegionMask(const SkinControl& control) const {
    // The mask has the rect's size and samples the region unshifted, in control-local coordinates;
    // callers must have checked that region is set.
    Bitmap24 mask(control.rect.width, control.rect.height);
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const bool inside = control.region->distance(x + 0.5f, y + 0.5f) < 0.5f;
            mask.set(x, y, inside ? Rgb8{0, 0, 0} : Rgb8{255, 255, 255});
        }
    }
    return mask;
}

void SkinWindow::check(std::vector<std::string>& problems) const {
    const Bitmap24 mask = renderMask();
    const std::string where = iniName_ + ": ";
    struct Placed {
        std::string key;
        SkinRect rect;
        std::string label;
        std::string text;
        bool hidden;
    };
    std::vector<Placed> placed;
    // Controls and areas are checked together: a control's text is its tooltip, and areas are
    // never hidden.
    for (const SkinControl& c : controls_)
        placed.push_back({c.key, c.rect, c.label, c.tooltip, c.hidden});
    for (const Area& a : areas_) placed.push_back({a.key, a.rect, a.label, a.text, false});

    std::set<std::string> keys;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        const std::string name = where + "key \"" + p.key + "\"";
        // A repeated key is reported, and the entry is still checked further.
        if (!keys.insert(p.key).second) problems.push_back(name + " is used twice");
        if (p.rect.width <= 0 || p.rect.height <= 0) problems.push_back(name + " has no area");
        // A rect outside the window skips the pixel, overlap and text checks below.
        if (p.rect.x < 0 || p.rect.y < 0 || p.rect.right() > width_ || p.rect.bottom() > height_) {
            problems.push_back(name + " lies outside the window");
            continue;
        }
        int outside = 0;
        for (int y = p.rect.y; y < p.rect.bottom(); ++y) {
            // Counts white mask pixels, those outside the window's outline, under the rect.
            for (int x = p.rect.x; x < p.rect.right(); ++x) outside += mask.at(x, y).isWhite();
        }
        if (outside) {
            problems.push_back(name + " covers " + std::to_string(outside) +
                               " pixels outside the window's shape");
        }
        // Each pair is compared once, against later entries only; hidden controls are left out of
        // overlap checks.
        for (size_t j = i + 1; j < placed.size(); ++j) {
            if (!p.hidden && !placed[j].hidden && p.rect.overlaps(placed[j].rect)) {
                problems.push_back(name + " overlaps key \"" + placed[j].key + "\"");
            }
        }
        // A comma in a label or text would move the split points that readBack uses.
        if (p.label.find(',') != std::string::npos || p.label.size() > 39) {
            problems.push_back(name + " has a label with a comma or over 39 characters");
        }
        if (p.text.find(',') != std::string::npos || p.text.size() > 99 || trim(p.text) != p.text) {
            problems.push_back(name +
                               " has a text with a comma, outer blanks or over 99 characters");
        }
        std::string label, text;
        SkinRect back{};
        const std::string value = positionValue(p.label, p.rect, p.text);
        // Formats the value as write will and parses it back; any difference in label, text or
        // numbers is reported with the full value.
        if (!readBack(value, label, back, text) || label != p.label || text != p.text ||
            back.x != p.rect.x || back.y != p.rect.y || back.width != p.rect.width ||
            back.height != p.rect.height) {
            problems.push_back(name + " does not read back as written: " + value);
        }
    }

    std::map<std::string, Bitmap24> regionMasks;
    for (const SkinControl& c : controls_) {
        // A control needs both a mask file name and a region, or neither.
        if (c.maskFile.empty() != !c.region) {
            problems.push_back(where + "key \"" + c.key + "\" needs both a mask file and a shape");
            continue;
        }
        if (!c.region) continue;
        const std::string name = where + c.maskFile;
        // Names shorter than 9 characters cannot hold the suffix, so they are reported too.
        if (c.maskFile.size() < 9 || c.maskFile.substr(c.maskFile.size() - 9) != "_mask.bmp") {
            problems.push_back(name + " does not end in _mask.bmp");
        }
        const Bitmap24 m = renderRegionMask(c);
        int opaque = 0;
        int unclear = 0;
        for (int y = 0; y < m.height(); ++y) {
            for (int x = 0; x < m.width(); ++x) {
                const Rgb8& p = m.at(x, y);
                if (p.isWhite()) continue;
                ++opaque;
                // Non-white pixels count as opaque; any channel above 64 marks one as too light.
                if (p.r > 64 || p.g > 64 || p.b > 64) ++unclear;
            }
        }
        if (opaque == 0) problems.push_back(name + " has no opaque pixel");
        if (unclear) problems.push_back(name + " has light pixels that are not pure white");
        // Controls may share a mask file only if their rendered masks are identical, since write
        // renders it from the first control only.
        auto found = regionMasks.find(c.maskFile);
        if (found == regionMasks.end()) {
            regionMasks.emplace(c.maskFile, m);
        } else if (!(found->second == m)) {
            problems.push_back(name + " is shared by buttons of different size or shape");
        }
    }
}

bool SkinWindow::write(const std::string& folder, const std::string& jpegStaging,
                       std::vector<std::string>& written,
                       std::vector<std::string>& problems) const {
    const size_t before = problems.size();
    check(problems);
    // Any problem added by check returns here, before any file is written.
    if (problems.size() != before) return false;
    const Bitmap24 mask = renderMask();

    SkinIni ini;
    const std::string maskName = imagePrefix_ + "_mask.bmp";
    // The screen section names the mask and the four state pictures; for prefix "main" these are
    // "main_mask.bmp", "main_normal.bmp" and so on.
    ini.set(screenSection_, "Mask", maskName);
    std::vector<std::pair<std::string, Bitmap24>> pictures;
    pictures.emplace_back(maskName, mask);
    const char* keys[] = {"Normal", "Over", "Down", "Disable"};
    for (int i = 0; i < 4; ++i) {
        const std::string name = imagePrefix_ + "_" + stateName(kStates[i]) + ".bmp";
        ini.set(screenSection_, keys[i], name);
        pictures.emplace_back(name, renderScreen(kStates[i]));
    }

    std::vector<std::pair<std::string, std::string>> positions;
    for (const SkinControl& c : controls_) {
        positions.emplace_back(c.key, positionValue(c.label, c.rect, c.tooltip));
    }
    for (const Area& a : areas_)
        positions.emplace_back(a.key, positionValue(a.label, a.rect, a.text));
    // When key numbers are equal, stable_sort keeps controls before areas, each in the order
    // added.
    std::stable_sort(positions.begin(), positions.end(), [](const auto& a, const auto& b) {
        return keyNumber(a.first) < keyNumber(b.first);
    });
    for (const auto& kv : positions) ini.set("BUTTONPOS", kv.first, kv.second);
    // Extra values go in after the positions; set replaces an existing key, so a BUTTONPOS value
    // with a position's key overrides it.
    for (const auto& v : values_) ini.set(v.first, v.second.first, v.second.second);

    std::set<std::string> regionFiles;
    for (const SkinControl& c : controls_) {
        // Each mask file is rendered once, from the first control that names it.
        if (c.region && regionFiles.insert(c.maskFile).second) {
            pictures.emplace_back(c.maskFile, renderRegionMask(c));
        }
    }

    for (const auto& extra : extraPictures_) {
        // Extra pictures are drawn now, at write time.
        pictures.emplace_back(extra.first, Bitmap24::fromCanvas(extra.second()));
    }

    for (const auto& picture : pictures) {
        const std::string& name = picture.first;
        // Names ending in .jpg are written as BMP into the staging folder under name + ".bmp", for
        // converting afterwards.
        const bool jpeg = name.size() > 4 && name.substr(name.size() - 4) == ".jpg";
        const std::string path = jpeg ? jpegStaging + name + ".bmp" : folder + name;
        // Folder-creation errors are ignored here; a missing folder then shows up as a failed
        // write.
        std::error_code error;
        // The converted picture lands beside the others, so its folder must exist as well.
        std::filesystem::create_directories(std::filesystem::path(folder + name).parent_path(),
                                            error);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        // Stops at the first failed picture; names written so far stay in written, and the INI is
        // not written.
        if (!picture.second.write(path)) {
            problems.push_back("cannot write " + path);
            return false;
        }
        written.push_back(name);
    }
    // The INI is written last, only after every picture succeeded.
    if (!ini.write(folder + iniName_)) {
        problems.push_back("cannot write " + folder + iniName_);
        return false;
    }
    written.push_back(iniName_);
    return true;
}
