// The palette and the control states of every skin.
#pragma once

#include "Rgba.h"

// Each value selects one of the full-window screens SkinWindow renders, with every control drawn
// in that state; main.cpp compares each page's Normal screen against the main window's page area.
enum class ControlState { Normal, Over, Down, Disable };

namespace theme {

inline const Rgba background = Rgba::hex(0x121216);
inline const Rgba header = Rgba::hex(0x18181d);
inline const Rgba panel = Rgba::hex(0x1c1c22);
inline const Rgba line = Rgba::hex(0x2a2a33);
inline const Rgba lineBright = Rgba::hex(0x3a3a46);
inline const Rgba accent = Rgba::hex(0xe0283c);
inline const Rgba accentLight = Rgba::hex(0xff4a5c);
inline const Rgba accentDark = Rgba::hex(0x8c1424);
inline const Rgba text = Rgba::hex(0xffffff);
inline const Rgba textDim = Rgba::hex(0x6e6e6e);
inline const Rgba glyph = Rgba::hex(0x9a9aa6);
inline const Rgba glyphOff = Rgba::hex(0x3c3c46);
// Unlike the other entries, this one passes a second argument, 0.08, to Rgba::hex.
inline const Rgba highlight = Rgba::hex(0xffffff, 0.08f);

}  // namespace theme
