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

bool CMenu::DispatchOwnerDraw(UINT message, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (!dis || dis->CtlType != ODT_MENU) return false;
        CMenu* menu = FromHandle(reinterpret_cast<HMENU>(dis->hwndItem));
        if (!menu) menu = g_tracked;
        if (!menu) return false;
        menu->DrawItem(dis);
        return true;
    }
    if (message == WM_MEASUREITEM) {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (!mis || mis->CtlType != ODT_MENU || !g_tracked) return false;
        g_tracked->MeasureItem(mis);
        return true;
    }
    return false;
}
