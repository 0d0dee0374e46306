// Writes Windows icon files: one 32-bit image with alpha per size (with its AND mask; the
// 256-pixel size as PNG).
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

class IconFile {
public:
    // Images must be square, 1..256 pixels; false when the file fails or a size is invalid.
    static bool write(const std::string& path, const std::vector<Canvas>& images);
};
