#pragma once
// The basic page's three popup menus built from the function table: the function menu with its
// submenus, the light-effect menu and the light-option menu. They are owner-drawn menus; each
// item's text is loaded by its string id. Every menu is as wide as the widest text measured up
// to it: starting from a minimum, widths are taken in build order, a submenu gets the width
// reached after its last item, its caption then counts too, and the top menu gets the overall
// width.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "settings/ButtonFunctions.h"
#include "skin/CExMenu.h"

// A popup menu with the submenus it owns; destroyed with the object.
struct PopupMenu {
    CExMenu top;
    std::vector<std::unique_ptr<CExMenu>> submenus;
    ~PopupMenu();
};

using MenuText = std::function<std::wstring(unsigned textId)>;
// The width a text needs in a menu, or `minimum` when that is larger.
using MenuTextWidth = std::function<int(int minimum, const std::wstring& text)>;

// Builds a menu with the texts given; false when there is no menu to show.
using MenuBuilder = std::function<bool(PopupMenu& menu, const MenuText& text)>;

// A menu kept from one opening to the next. Each opening reads its texts again and the menu is
// built again only when one of them, or the variant it was built for, differs from last time.
class KeptPopupMenu {
public:
    // The menu `build` makes with `text` for `variant`: the kept one while it shows the same,
    // else built now. nullptr when `build` makes no menu.
    PopupMenu* Get(int variant, const MenuText& text, const MenuBuilder& build);
    // While the kept menu is shown it is not rebuilt: a second opening from within its own loop
    // gets a menu of its own.
    bool Showing() const { return m_showing; }
    void SetShowing(bool showing) { m_showing = showing; }
    // Number of times a menu was built (for tests).
    int Builds() const { return m_builds; }

private:
    bool sameTexts(const MenuText& text) const;

    std::unique_ptr<PopupMenu> m_menu;
    int m_variant = 0;
    std::vector<std::pair<unsigned, std::wstring>> m_texts;  // read by the build, in order
    bool m_showing = false;
    int m_builds = 0;
};

// Minimum widths of the menus.
constexpr int kFunctionMenuMinWidth = 142;
constexpr int kLightMenuMinWidth = 132;

// The function menu: the top-level commands, then the submenus, each after its own items.
void BuildFunctionMenu(PopupMenu& menu, const MenuText& text, const MenuTextWidth& width);
void BuildLightEffectMenu(PopupMenu& menu, const MenuText& text, const MenuTextWidth& width);
// The light-option menu for a light effect; false (no menu) when the effect has none.
bool BuildLightOptionMenu(PopupMenu& menu, std::int32_t lightEffect, const MenuText& text,
                          const MenuTextWidth& width);
