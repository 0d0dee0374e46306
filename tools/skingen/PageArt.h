// The skins of the two pages shown in the main window's page area. Each page is its own skinned
// window of the page area's size; its controls are added here as the pages gain them.
#pragma once

#include "SkinWindow.h"

class PageArt {
public:
    // "skin_button_page.ini" (image section "Screen").
    static SkinWindow buttonPage();
    // "skin_advance_setting.ini" (image section "SCREEN").
    static SkinWindow advancedPage();
};
