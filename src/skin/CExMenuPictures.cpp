#include "skin/CExMenuPictures.h"

#include <list>
#include <utility>

#include "skin/SkinText.h"

MenuPictureSheet::MenuPictureSheet(HDC like, int slots, int width, int height)
    : m_slots(slots > 0 ? slots : 0),
      m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0) {
    if (!like || !m_slots || !m_width || !m_height) return;
    m_sheet.reset(::CreateCompatibleBitmap(like, 2 * m_width, m_slots * m_height));
    if (!m_sheet) return;
    m_dc = ::CreateCompatibleDC(like);
    if (!m_dc) {
        m_sheet.reset();
        return;
    }
    // Selected once for the sheet's whole life: selecting a bitmap costs more than a copy.
    m_oldBitmap = ::SelectObject(m_dc, m_sheet.get());
    m_drawn.reset(new bool[2 * static_cast<std::size_t>(m_slots)]());
}

MenuPictureSheet::~MenuPictureSheet() {
    if (m_dc) {
        if (m_oldBitmap) ::SelectObject(m_dc, m_oldBitmap);
        ::DeleteDC(m_dc);
    }
}

bool MenuPictureSheet::Copy(HDC dc, int x, int y, int slot, bool selected, const PaintItem& paint) {
    if (!IsValid() || !dc || slot < 0 || slot >= m_slots) return false;
    const int column = selected ? m_width : 0;
    const int row = slot * m_height;
    bool& drawn = m_drawn[2 * static_cast<std::size_t>(slot) + (selected ? 1 : 0)];
    if (!drawn) {
        // Drawn alone at the origin of a picture of its own, as it would be straight onto the
        // menu, then placed on the sheet.
        GdiBitmap picture(::CreateCompatibleBitmap(dc, m_width, m_height));
        MemoryDC pictureDC(dc);
        if (!picture || !pictureDC) return false;
        {
            SelectGuard select(pictureDC.get(), picture.get());
            paint(pictureDC.get(), slot, selected);
            ::BitBlt(m_dc, column, row, m_width, m_height, pictureDC.get(), 0, 0, SRCCOPY);
        }
        drawn = true;
    }
    return ::BitBlt(dc, x, y, m_width, m_height, m_dc, column, row, SRCCOPY) != 0;
}

namespace {

struct SheetEntry {
    std::wstring key;
    int slots, width, height, bitsPerPixel;
    std::shared_ptr<MenuPictureSheet> sheet;
};

// A handful of menus (a page's three, a function menu's submenus, the macro editor's), each in
// its two looks at most, many times over.
constexpr std::size_t kMaxSheets = 24;

class SheetCache {
public:
    std::shared_ptr<MenuPictureSheet> find(HDC dc, const std::wstring& key, int slots, int width,
                                           int height) {
        const unsigned generation = SkinTextGeneration();
        if (generation != m_generation) {
            m_sheets.clear();  // text drawn from now on may look different
            m_generation = generation;
        }
        const int bitsPerPixel = ::GetDeviceCaps(dc, BITSPIXEL) * ::GetDeviceCaps(dc, PLANES);
        for (auto it = m_sheets.begin(); it != m_sheets.end(); ++it) {
            if (it->slots == slots && it->width == width && it->height == height &&
                it->bitsPerPixel == bitsPerPixel && it->key == key) {
                m_sheets.splice(m_sheets.begin(), m_sheets, it);
                return m_sheets.front().sheet;
            }
        }
        auto sheet = std::make_shared<MenuPictureSheet>(dc, slots, width, height);
        if (!sheet->IsValid()) return nullptr;
        m_sheets.push_front(SheetEntry{key, slots, width, height, bitsPerPixel, sheet});
        // A menu still open keeps its sheet (shared) until it closes.
        while (m_sheets.size() > kMaxSheets) m_sheets.pop_back();
        return sheet;
    }

    void clear() { m_sheets.clear(); }
    std::size_t size() const { return m_sheets.size(); }

private:
    std::list<SheetEntry> m_sheets;  // most recently used first
    unsigned m_generation = SkinTextGeneration();
};

// Made on first use and emptied by ReleaseMenuPictures (never by a static destructor, which may
// run after the display is gone).
SheetCache& sheets() {
    static SheetCache* cache = new SheetCache;
    return *cache;
}

}  // namespace

std::shared_ptr<MenuPictureSheet> MenuPicturesFor(HDC dc, const std::wstring& key, int slots,
                                                  int width, int height) {
    if (!dc || slots <= 0 || width <= 0 || height <= 0) return nullptr;
    return sheets().find(dc, key, slots, width, height);
}

void ReleaseMenuPictures() { sheets().clear(); }

std::size_t MenuPictureSheetCount() { return sheets().size(); }
