#pragma once
// The basic page's three popup menus built from the function table: the function menu with its
// submenus, the light-effect menu and the light-option menu. Each item's text is loaded by its
// string id.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/CMenu.h"
#include "settings/ButtonFunctions.h"

// A popup menu with the submenus it owns; destroyed with the object.
struct PopupMenu {
    CMenu top;
    std::vector<std::unique_ptr<CMenu>> submenus;
    ~PopupMenu();
};

using MenuText = std::function<std::wstring(unsigned textId)>;

// The function menu: the top-level commands, then the submenus, each after its own items.
void BuildFunctionMenu(PopupMenu& menu, const MenuText& text);
void BuildLightEffectMenu(PopupMenu& menu, const MenuText& text);
// The light-option menu for a light effect; false (no menu) when the effect has none.
bool BuildLightOptionMenu(PopupMenu& menu, std::int32_t lightEffect, const MenuText& text);
