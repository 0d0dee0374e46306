#include "framework/CMenu.h"

#include <unordered_map>

namespace {
std::unordered_map<HMENU, CMenu*>& menuMap() {
    static std::unordered_map<HMENU, CMenu*> map;
    return map;
}
CMenu* g_tracked = nullptr;
}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU menu) {
    auto it = menuMap().find(menu);
    return it == menuMap().end() ? nullptr : it->second;
}

bool CMenu::Attach(HMENU menu) {
    if (!menu || m_hMenu) return false;
    m_hMenu = menu;
    menuMap()[menu] = this;
    return true;
}

HMENU CMenu::Detach() {
    HMENU m = m_hMenu;
    if (m) {
        auto it = menuMap().find(m);
        if (it != menuMap().end() && it->second == this) menuMap().erase(it);
    }
    m_hMenu = nullptr;
    return m;
}

bool CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
bool CMenu::CreateMenu() { return Attach(::CreateMenu()); }

bool CMenu::DestroyMenu() {
    if (!m_hMenu) return false;
    if (g_tracked == this) g_tracked = nullptr;
    HMENU m = Detach();
    return ::DestroyMenu(m) != 0;
}

bool CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCWSTR item) {
    return ::AppendMenuW(m_hMenu, flags, idOrPopup, item) != 0;
}

bool CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR item) {
    return ::InsertMenuW(m_hMenu, position, flags, idOrPopup, item) != 0;
}

bool CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR item) {
    return ::ModifyMenuW(m_hMenu, position, flags, idOrPopup, item) != 0;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, HWND owner, const RECT* rect) {
    CMenu* outer = g_tracked;
    g_tracked = this;
    BOOL r = ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner, rect);
    g_tracked = outer;
    return r;
}

CMenu* CMenu::TrackedMenu() { return g_tracked; }

namespace {

// True when position `pos` of `menu` is the owner-drawn item a measure request names: a command
// item by its identifier, a pop-up item by its sub-menu handle (truncated to 32 bits, as the
// platform reports it), and in both cases by its item data.
bool isItem(HMENU menu, int pos, UINT itemId, ULONG_PTR itemData) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &info)) return false;
    if (!(info.fType & MFT_OWNERDRAW) || info.dwItemData != itemData) return false;
    if (info.hSubMenu)
        return static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.hSubMenu)) == itemId ||
               info.wID == itemId;
    return info.wID == itemId;
}

// The menu among `menu` and its sub-menus that holds the item, or nullptr.
HMENU findOwner(HMENU menu, UINT itemId, ULONG_PTR itemData, int depth = 0) {
    if (!menu || depth > 16) return nullptr;
    const int count = ::GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (isItem(menu, i, itemId, itemData)) return menu;
    }
    for (int i = 0; i < count; ++i) {
        if (HMENU found = findOwner(::GetSubMenu(menu, i), itemId, itemData, depth + 1))
            return found;
    }
    return nullptr;
}

// The menu object a measure request concerns: the menu holding the item within the popup being
// tracked, else any attached menu holding it, else the tracked popup.
CMenu* measuringMenu(const MEASUREITEMSTRUCT& mis) {
    if (g_tracked) {
        if (CMenu* m = CMenu::FromHandle(findOwner(g_tracked->m_hMenu, mis.itemID, mis.itemData)))
            return m;
    }
    for (const auto& entry : menuMap()) {
        const int count = ::GetMenuItemCount(entry.first);
        for (int i = 0; i < count; ++i) {
            if (isItem(entry.first, i, mis.itemID, mis.itemData)) return entry.second;
        }
    }
    return g_tracked;
}

}  // namespace

bool CMenu::DispatchOwnerDraw(UINT message, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!dis || dis->CtlType != ODT_MENU) return false;
        // For menu items hwndItem is the menu that holds the item.
        CMenu* menu = FromHandle(reinterpret_cast<HMENU>(dis->hwndItem));
        if (!menu) menu = g_tracked;
        if (!menu) return false;
        menu->DrawItem(dis);
        return true;
    }
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (!mis || mis->CtlType != ODT_MENU) return false;
        CMenu* menu = measuringMenu(*mis);
        if (!menu) return false;
        menu->MeasureItem(mis);
        return true;
    }
    return false;
}
