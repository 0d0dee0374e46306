// Draws the skinned controls, one function per kind of control, in any of the four states.
// Every function draws inside the control's own rectangle only, so state images cut from the
// four screens line up with the background of the normal screen.
#pragma once

#include "Canvas.h"
#include "Shape.h"
#include "Theme.h"

enum class Glyph { None, Minimize, Close, Web, Import, Remove };

class ControlPainter {
public:
    // A rounded push button body (OK, Apply, Cancel and the like); `primary` marks the default
    // action with an accent edge.
    static void pushButton(Canvas& canvas, const Shape& outline, ControlState state, bool primary);
    // A page tab; the pressed (selected) tab carries the accent bar along its foot.
    static void tab(Canvas& canvas, const Shape& outline, ControlState state);
    // A profile selector chip with a status light at its left end.
    static void profileChip(Canvas& canvas, const Box& box, ControlState state);
    // A quiet outlined button with a small symbol at its left end (profile file buttons).
    static void ghostButton(Canvas& canvas, const Box& box, ControlState state, Glyph glyph);
    // A window command button in the header (minimize, close, web).
    static void windowButton(Canvas& canvas, const Box& box, ControlState state, Glyph glyph);
    // The raised panel that carries a page.
    static void pagePanel(Canvas& canvas, const Box& box);
    // A symbol centred at (cx, cy), about `size` pixels across.
    static void glyph(Canvas& canvas, Glyph glyph, float cx, float cy, float size,
                      const Rgba& colour);
};
