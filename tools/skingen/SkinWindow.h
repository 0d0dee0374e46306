// One skinned window: its outline, background and controls. It renders the mask and the four
// full-window screens (each control drawn in the matching state), the region masks of its
// region buttons and the description file, and checks that they fit together.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Bitmap24.h"
#include "Canvas.h"
#include "Shape.h"
#include "SkinIni.h"
#include "Theme.h"

struct SkinRect {
    int x;
    int y;
    int width;
    int height;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    Box box() const {
        return Box{static_cast<float>(x), static_cast<float>(y), static_cast<float>(right()),
                   static_cast<float>(bottom())};
    }
    bool overlaps(const SkinRect& o) const {
        return x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
    }
};

struct SkinControl {
    std::string key;      // BUTTONPOS key
    std::string label;    // the value's first field, for people reading the file
    SkinRect rect;        // in the window's client pixels
    std::string tooltip;  // the value's last field
    // The window hides this control (a spare it keeps for its data): it is not drawn and may
    // share its place with another control.
    bool hidden = false;
    // Region buttons: the mask file and the shape in the button's own pixels.
    std::string maskFile;
    std::optional<Shape> region;
    // Draws the control into a full-window screen; `outline` is the region (or the rectangle)
    // in window pixels.
    std::function<void(Canvas&, const Shape& outline, ControlState)> draw;
};

class SkinWindow {
public:
    // `imagePrefix` names the window's pictures: prefix_mask.bmp, prefix_normal.bmp and so on.
    SkinWindow(std::string iniName, std::string screenSection, std::string imagePrefix, int width,
               int height);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& iniName() const { return iniName_; }

    void setOutline(const Shape& outline) { outline_ = outline; }
    void setBackground(std::function<void(Canvas&)> paint) { background_ = std::move(paint); }
    void addControl(SkinControl control);
    // A rectangle the window reads without a control of its own (the page area).
    void addArea(const std::string& key, const std::string& label, const SkinRect& rect,
                 const std::string& text);
    void addValue(const std::string& section, const std::string& key, const std::string& value);
    // A further picture the window loads by name (a mouse picture, a highlight), relative to
    // the skins folder. Names ending in ".jpg" are staged as BMP and converted by the build.
    void addPicture(const std::string& fileName, std::function<Canvas()> draw);
    const SkinControl* find(const std::string& key) const;
    // Looks up an area or a control by key; false when the key is unknown.
    bool rectOf(const std::string& key, SkinRect& rect) const;

    // Renders, checks and writes every file into `folder` (ending in '/'), JPEG pictures as BMP
    // into `jpegStaging` (ending in '/'); appends the names written to `written`. Problems found
    // are appended to `problems`; nothing is written then.
    bool write(const std::string& folder, const std::string& jpegStaging,
               std::vector<std::string>& written, std::vector<std::string>& problems) const;

    // Checks the window's rectangles, shape and region masks against each other and against
    // the way the program reads them; appends what is wrong to `problems`.
    void check(std::vector<std::string>& problems) const;

    // The rendered pictures, for checks and previews.
    Bitmap24 renderMask() const;
    Bitmap24 renderScreen(ControlState state) const;
    Bitmap24 renderRegionMask(const SkinControl& control) const;

private:
    struct Area {
        std::string key;
        std::string label;
        SkinRect rect;
        std::string text;
    };

    std::string positionValue(const std::string& label, const SkinRect& rect,
                              const std::string& text) const;

    std::string iniName_;
    std::string screenSection_;
    std::string imagePrefix_;
    int width_;
    int height_;
    Shape outline_;
    std::function<void(Canvas&)> background_;
    std::vector<SkinControl> controls_;
    std::vector<Area> areas_;
    std::vector<std::pair<std::string, std::pair<std::string, std::string>>> values_;
    std::vector<std::pair<std::string, std::function<Canvas()>>> extraPictures_;
};
