#pragma once
// CExMenu: a pop-up menu whose items it draws itself: dark background, white text, a red band
// under the selected item, a red separator line, one item height and one width for every item.
// The builder creates an empty pop-up menu, appends the items, shows it with TrackPopupMenu and
// destroys it; a sub-menu is a CExMenu of its own, measured and drawn through its own items.
#include <memory>
#include <string>

#include "framework/CMenu.h"
#include "skin/CMenuItemList.h"

class MenuPictureSheet;

class CExMenu : public CMenu {
public:
    // Appending this identifier appends a separator.
    static constexpr unsigned kSeparatorId = 2048;

    // Appends an owner-drawn item: a separator (kSeparatorId), a pop-up item opening `subMenu`,
    // or a command item. The width grows to fit the text at 8 pixels per character plus the
    // paddings.
    bool AppendItem(unsigned id, const wchar_t* text, HMENU subMenu = nullptr, int value1 = -1,
                    int value2 = 0);
    // The width reported for every item (builders measure their longest text).
    void SetMenuWidth(int width) {
        m_width = width;
        m_sheet.reset();
    }
    int GetMenuWidth() const { return m_width; }
    void SetWidthPadding(int left, int right) {
        m_padLeft = left;
        m_padRight = right;
    }
    const CMenuItemList& Items() const { return m_items; }

    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

    int m_itemHeight = 18;  // an item is reported 2 pixels taller
    COLORREF m_normalBack = RGB(0, 0, 0);
    COLORREF m_selectedBack = RGB(255, 0, 0);
    COLORREF m_separatorColour = RGB(255, 0, 0);
    COLORREF m_textColour = RGB(255, 255, 255);

private:
    // What the item pictures are made from besides their size: texts, marks and colours.
    std::wstring pictureKey() const;
    // The kept pictures of this menu's items at this size, found or made on the first draw.
    MenuPictureSheet* pictureSheet(HDC dc, int width, int height);
    // Draws the item at `slot` into a blank picture at (0, 0).
    void paintItem(HDC dc, int slot, bool selected, int width, int height) const;
    const CMenuItemList::Node* nodeAt(int slot) const;

    int m_width = 0;
    int m_padLeft = 0;
    int m_padRight = 0;
    int m_count = 0;
    CMenuItemList m_items;
    std::shared_ptr<MenuPictureSheet> m_sheet;
    COLORREF m_sheetColours[3] = {};  // normal and selected background, text, of m_sheet
};
