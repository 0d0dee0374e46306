// The executable's pictures: the application icon, the sub-menu mark and the small list
// bitmaps (24-bit, magenta transparent).
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"

class ResourceArt {
public:
    static Canvas appIcon(int size);
    static Canvas submenuMark(int size);
    static Canvas listClock();
    static Canvas listUp();
    static Canvas listDown();
    static Canvas listMouse();

    // Writes every picture into `folder` (ending in '/'); appends names written and problems.
    static bool write(const std::string& folder, std::vector<std::string>& written,
                      std::vector<std::string>& problems);
};
