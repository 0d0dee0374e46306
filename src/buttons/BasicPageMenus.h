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

// Minimum widths of the menus.
constexpr int kFunctionMenuMinWidth = 142;
constexpr int kLightMenuMinWidth = 132;

// The function menu: the top-level commands, then the submenus, each after its own items.
void BuildFunctionMenu(PopupMenu& menu, const MenuText& text, const MenuTextWidth& width);
void BuildLightEffectMenu(PopupMenu& menu, const MenuText& text, const MenuTextWidth& width);
// The light-option menu for a light effect; false (no menu) when the effect has none.
bool BuildLightOptionMenu(PopupMenu& menu, std::int32_t lightEffect, const MenuText& text,
                          const MenuTextWidth& width);
