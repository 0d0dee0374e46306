#include "skin/CExMenu.h"

#include "resource.h"
#include "skin/CaptionPainter.h"
#include "skin/GdiHandles.h"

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
    const uintptr_t sub = id == kSeparatorId ? 0 : reinterpret_cast<uintptr_t>(subMenu);
    const CMenuItemList::Node* node = m_items.Append(caption, m_count, id, sub, value1, value2);
    // The item data names the node, so the framework can tell apart items of different menus
    // that share an identifier.
    const auto data = reinterpret_cast<LPCWSTR>(node);
    bool ok;
    if (id == kSeparatorId) {
        ok = AppendMenu(MF_SEPARATOR | MF_OWNERDRAW, 0, data);
    } else if (subMenu) {
        ok = AppendMenu(MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(subMenu), data);
    } else {
        ok = AppendMenu(MF_OWNERDRAW, id, data);
    }
    ++m_count;
    const int wanted = m_padLeft + 8 * static_cast<int>(caption.size()) + m_padRight;
    if (wanted > m_width) m_width = wanted;
    return ok;
}

void CExMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    if (mis->itemID == 0) {
        mis->itemHeight = kSeparatorHeight;
    } else if (mis->itemID == kHiddenItemId) {
        mis->itemHeight = 0;
    } else {
        mis->itemHeight = static_cast<UINT>(m_itemHeight + 2);
    }
    mis->itemWidth = static_cast<UINT>(m_width);
}

void CExMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
    HDC dc = dis->hDC;
    const RECT r = dis->rcItem;
    if (dis->itemID == 0) {
        fillRect(dc, r, m_normalBack);
        const RECT line{r.left, r.top + (r.bottom - r.top) / 2, r.right,
                        r.top + (r.bottom - r.top) / 2 + 1};
        fillRect(dc, line, m_separatorColour);
    } else {
        const bool selected = (dis->itemState & ODS_SELECTED) != 0;
        ::SetBkMode(dc, TRANSPARENT);
        const std::u16string text = m_items.Text(dis->itemID);
        const std::wstring wideText(text.begin(), text.end());
        // The item's background with its text: a menu shown again copies what it drew before.
        Caption caption;
        caption.text = &wideText;
        caption.width = static_cast<float>(r.right - r.left);
        caption.height = static_cast<float>(r.bottom - r.top);
        caption.size = kItemTextSize;
        caption.colour = selected ? kSelectedTextColour : m_textColour;
        caption.hAlign = 0;
        caption.oneLine = true;
        PaintCaptionedAt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top,
                         selected ? m_selectedBack : m_normalBack, caption);
        const CMenuItemList::Node* node = m_items.Find(dis->itemID);
        if (node && node->subMenu) {
            if (HICON mark = subMenuMark()) ::DrawIcon(dc, r.right - 19, r.top - 5, mark);
        }
    }
    // Keep the platform from drawing over the item (its own sub-menu arrow).
    ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}
