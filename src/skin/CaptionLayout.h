#pragma once
// Where a bitmap button draws its caption, by the button's caption layout number (4 to 8;
// any other number has a layout of its own), from the client rectangle l, t, r, b.

struct CaptionLayout {
    int x, y, width, height;  // caption rectangle
    int hAlign;               // 0 left, 1 centred
    bool oneLine;             // false: wrapping allowed
};

CaptionLayout CaptionLayoutFor(int layout, int l, int t, int r, int b);
