#pragma once
// The finished pictures of owner-drawn menu items, kept between openings. A menu's items are all
// the same size; their pictures (normal and selected) lie side by side on one sheet per menu,
// kept selected into a memory context of its own, so an item shown again is one copy instead of
// its background, text and marks drawn again. A menu built again with the same texts, width and
// colours finds the sheet its predecessor filled; any difference makes another sheet. Sheets are
// few and bounded; the oldest go first.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "skin/GdiHandles.h"

class MenuPictureSheet {
public:
    // Draws one item's picture into a blank width x height context at (0, 0).
    using PaintItem = std::function<void(HDC dc, int slot, bool selected)>;

    MenuPictureSheet(HDC like, int slots, int width, int height);
    ~MenuPictureSheet();
    MenuPictureSheet(const MenuPictureSheet&) = delete;
    MenuPictureSheet& operator=(const MenuPictureSheet&) = delete;

    // False when the sheet could not be made (then nothing is copied).
    bool IsValid() const { return m_dc && m_sheet; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Slots() const { return m_slots; }

    // Copies the picture of `slot` in the given state to `dc` at (x, y), having `paint` draw it
    // first when it was never drawn. False (nothing drawn) for a slot outside the sheet.
    bool Copy(HDC dc, int x, int y, int slot, bool selected, const PaintItem& paint);

private:
    int m_slots, m_width, m_height;
    HDC m_dc = nullptr;
    GdiBitmap m_sheet;
    HGDIOBJ m_oldBitmap = nullptr;
    std::unique_ptr<bool[]> m_drawn;  // per slot and state
};

// The sheet for a menu of `slots` items of width x height pixels, compatible with `dc`, whose
// look is described by `key` (everything its pictures are made from besides the size: texts,
// marks, colours). The same key and size give the same sheet while it is kept.
std::shared_ptr<MenuPictureSheet> MenuPicturesFor(HDC dc, const std::wstring& key, int slots,
                                                  int width, int height);

// Frees every kept sheet (at the end of the run, and in tests); menus drawn afterwards make them
// again.
void ReleaseMenuPictures();

// How many sheets are kept (for tests and benchmarks).
std::size_t MenuPictureSheetCount();
