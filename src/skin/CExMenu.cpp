/*
 * Appends owner-drawn items to a pop-up menu, keeping a node list where each item is recorded by
 * its position, and answers the platform's measure and draw requests for those items. AppendItem
 * stores each node's address as the item data, grows the shared width and drops the kept picture
 * sheet, because the set of items has changed. DrawItem paints separators directly. Other items
 * are copied from a MenuPictureSheet looked up by pictureKey, and paintItem draws any picture the
 * sheet still lacks. When there is no node or no sheet, the item is painted straight onto the menu
 * instead.
 */
#include "skin/CExMenu.h"

#include <algorithm>

#include "resource.h"
#include "skin/CExMenuPictures.h"
#include "skin/CaptionPainter.h"
#include "skin/GdiHandles.h"
#include "skin/SkinText.h"

namespace {

const int kSeparatorHeight = 5;
const unsigned kHiddenItemId = 1;  // an item with this identifier takes no room
const COLORREF kSelectedTextColour = RGB(0, 0, 0);
const float kItemTextSize = 12;

void fillRect(HDC dc, const RECT& r, COLORREF colour) {
    GdiBrush brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &r, brush.get());
}

// The sub-menu mark, loaded once from the program's resources (shared icons are not freed).
HICON subMenuMark() {
    static HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SUBMENU));
    return icon;
}

}  // namespace

bool CExMenu::AppendItem(unsigned id, const wchar_t* text, HMENU subMenu, int value1, int value2) {
    if (!m_hMenu) return false;
    const std::u16string caption = text ? reinterpret_cast<const char16_t*>(text) : u"";
    // A separator never carries a sub-menu handle, so its node never counts as opening one.
    const uintptr_t sub = id == kSeparatorId ? 0 : reinterpret_cast<uintptr_t>(subMenu);
    // The node's position is m_count: it is both the item's slot on the picture sheet and the
    // index nodeAt searches for.
    const CMenuItemList::Node* node = m_items.Append(caption, m_count, id, sub, value1, value2);
    // The item data names the node, so the framework can tell apart items of different menus
    // that share an identifier.
    const auto data = reinterpret_cast<LPCWSTR>(node);
    bool ok;
    if (id == kSeparatorId) {
        // Separators are appended with identifier 0, which is how MeasureItem and DrawItem
        // recognise them.
        ok = AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, data);
    } else if (subMenu) {
        ok = AppendMenu(MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(subMenu), data);
    } else {
        ok = AppendMenu(MF_OWNERDRAW, id, data);
    }
    // The count and width advance even when AppendMenu fails, so each later node still gets a new
    // position.
    ++m_count;
    // The old sheet has the wrong slot count and texts; the next draw fetches another.
    m_sheet.reset();
    // For example, with paddings 10 and 12, a 5-character text wants 10 + 40 + 12 = 62 pixels; the
    // width only ever grows.
    const int wanted = m_padLeft + 8 * static_cast<int>(caption.size()) + m_padRight;
    if (wanted > m_width) m_width = wanted;
    return ok;
}

void CExMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    // Separators report 5 pixels and the hidden identifier none; every other item reports
    // m_itemHeight plus 2, which is 20 with the default 18.
    if (mis->itemID == 0) {
        mis->itemHeight = kSeparatorHeight;
    } else if (mis->itemID == kHiddenItemId) {
        mis->itemHeight = 0;
    } else {
        mis->itemHeight = static_cast<UINT>(m_itemHeight + 2);
    }
    mis->itemWidth = static_cast<UINT>(m_width);
}

const CMenuItemList::Node* CExMenu::nodeAt(int slot) const {
    // A linear walk; positions are unique because AppendItem numbers them from m_count.
    for (const CMenuItemList::Node* n = m_items.First(); n; n = n->next.get()) {
        if (n->position == slot) return n;
    }
    return nullptr;
}

std::wstring CExMenu::pictureKey() const {
    std::wstring key;
    // The colours come first, each ended by a comma, so menus that differ only in colour get
    // different keys.
    for (const COLORREF c : {m_normalBack, m_selectedBack, m_textColour, kSelectedTextColour}) {
        key += std::to_wstring(c);
        key += L',';
    }
    for (const CMenuItemList::Node* n = m_items.First(); n; n = n->next.get()) {
        // Each text with its length first: no text can pass for the end of another.
        key += std::to_wstring(n->position);
        // '>' marks an item with a sub-menu, whose picture carries the mark; position 3 with
        // sub-menu text "Edit" adds 3>4=Edit.
        key += n->subMenu ? L'>' : L':';
        key += std::to_wstring(n->text.size());
        key += L'=';
        key.append(n->text.begin(), n->text.end());
    }
    return key;
}

MenuPictureSheet* CExMenu::pictureSheet(HDC dc, int width, int height) {
    const COLORREF colours[3] = {m_normalBack, m_selectedBack, m_textColour};
    // A kept sheet is dropped when the item size, the slot count or any of the three colours
    // differ from those it was made for.
    if (m_sheet &&
        (m_sheet->Width() != width || m_sheet->Height() != height || m_sheet->Slots() != m_count ||
         !std::equal(colours, colours + 3, m_sheetColours)))
        m_sheet.reset();
    if (!m_sheet) {
        // This may return null; the next draw then asks again, and meanwhile DrawItem paints items
        // directly.
        m_sheet = MenuPicturesFor(dc, pictureKey(), m_count, width, height);
        std::copy(colours, colours + 3, m_sheetColours);
    }
    return m_sheet.get();
}

void CExMenu::paintItem(HDC dc, int slot, bool selected, int width, int height) const {
    const RECT area{0, 0, width, height};
    // The picture starts with undefined contents, so the background is filled over all of it
    // first.
    fillRect(dc, area, selected ? m_selectedBack : m_normalBack);
    const CMenuItemList::Node* node = nodeAt(slot);
    if (!node) return;
    const std::wstring text(node->text.begin(), node->text.end());
    if (!text.empty()) {
        SkinTextParams params;
        params.dc = dc;
        params.text = text.c_str();
        params.width = static_cast<float>(width);
        params.height = static_cast<float>(height);
        params.size = kItemTextSize;
        params.colour = ArgbFromColour(selected ? kSelectedTextColour : m_textColour);
        params.hAlign = 0;
        params.vAlign = 1;
        params.oneLine = 1;
        params.ellipsis = 1;
        DrawSkinText(params);
    }
    if (node->subMenu) {
        // The mark sits 19 pixels from the right edge and 5 above the top, and the picture's
        // bounds clip it.
        if (HICON mark = subMenuMark()) ::DrawIcon(dc, width - 19, -5, mark);
    }
}

void CExMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    const RECT r = dis->rcItem;
    if (dis->itemID == 0) {
        fillRect(dc, r, m_normalBack);
        // The line is one pixel through the middle: a 5-pixel separator with its top at 40 gets
        // its line at row 42.
        const RECT line{r.left, r.top + (r.bottom - r.top) / 2, r.right,
                        r.top + (r.bottom - r.top) / 2 + 1};
        fillRect(dc, line, m_separatorColour);
    } else {
        const bool selected = (dis->itemState & ODS_SELECTED) != 0;
        ::SetBkMode(dc, TRANSPARENT);
        const int width = r.right - r.left, height = r.bottom - r.top;
        // The node is looked up by the identifier the platform passes; if no node is found, the
        // sheet is skipped.
        const CMenuItemList::Node* node = m_items.Find(dis->itemID);
        // The item's picture is drawn once and copied whenever the item is shown again.
        MenuPictureSheet* sheet = node ? pictureSheet(dc, width, height) : nullptr;
        // The lambda draws a missing picture at the sheet's origin, using the node's position as
        // the slot, not its identifier.
        const bool copied = sheet && sheet->Copy(dc, r.left, r.top, node->position, selected,
                                                 [&](HDC target, int slot, bool state) {
                                                     paintItem(target, slot, state, width, height);
                                                 });
        if (!copied) {
            // An item of no list (nothing but its background) or no picture could be made.
            const std::u16string text = node ? node->text : std::u16string();
            const std::wstring wideText(text.begin(), text.end());
            Caption caption;
            caption.text = &wideText;
            caption.width = static_cast<float>(width);
            caption.height = static_cast<float>(height);
            caption.size = kItemTextSize;
            caption.colour = selected ? kSelectedTextColour : m_textColour;
            caption.hAlign = 0;
            caption.oneLine = true;
            // Background and text are drawn at the item's own rectangle rather than at the origin
            // of a picture.
            PaintCaptionedAt(dc, r.left, r.top, width, height,
                             selected ? m_selectedBack : m_normalBack, caption);
            if (node && node->subMenu) {
                if (HICON mark = subMenuMark()) ::DrawIcon(dc, r.right - 19, r.top - 5, mark);
            }
        }
    }
    // Keep the platform from drawing over the item (its own sub-menu arrow).
    ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}
