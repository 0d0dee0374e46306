#pragma once
// CMenu: a menu handle with owner-draw support. While a popup runs (TrackPopupMenu), owner-drawn
// items of it and of its sub-menus are measured and drawn by the CMenu objects that own them.
#include <windows.h>

class CMenu {
public:
    CMenu() = default;
    virtual ~CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }

    static CMenu* FromHandle(HMENU menu);
    bool Attach(HMENU menu);
    HMENU Detach();

    bool CreatePopupMenu();
    bool CreateMenu();
    bool DestroyMenu();

    bool AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR item = nullptr);
    bool InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR item = nullptr);
    bool ModifyMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCWSTR item = nullptr);
    bool RemoveMenu(UINT position, UINT flags) {
        return ::RemoveMenu(m_hMenu, position, flags) != 0;
    }
    bool DeleteMenu(UINT position, UINT flags) {
        return ::DeleteMenu(m_hMenu, position, flags) != 0;
    }
    int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
    UINT GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
    HMENU GetSubMenu(int pos) const { return ::GetSubMenu(m_hMenu, pos); }
    UINT CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }
    UINT EnableMenuItem(UINT id, UINT enable) { return ::EnableMenuItem(m_hMenu, id, enable); }
    UINT GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }

    // Shows the popup and returns the chosen command (with TPM_RETURNCMD) or the platform's result.
    BOOL TrackPopupMenu(UINT flags, int x, int y, HWND owner, const RECT* rect = nullptr);

    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

    // Called by windows for WM_MEASUREITEM and WM_DRAWITEM of menu items; true when handled.
    static bool DispatchOwnerDraw(UINT message, LPARAM lParam);
    // The popup being tracked now, or nullptr.
    static CMenu* TrackedMenu();
};
