/*
 * Builds the basic page's owner-drawn popup menus from the function tables. Each caption is loaded
 * through the given text function, and one running width is carried through every append. Each
 * menu is set to the width reached when its last entry is added. PopupMenu's destructor detaches
 * the submenus before destroying the top menu, which destroys the submenus attached to it.
 */
#include "buttons/BasicPageMenus.h"

using namespace thrymax;

PopupMenu::~PopupMenu() {
    for (auto& sub : submenus) sub->Detach();  // destroyed with the top menu that holds them
    top.DestroyMenu();
}

namespace {

// Appends commands given by id (the text is the string of the same id) and keeps the running
// width.
void appendCommand(CExMenu& menu, int commandId, unsigned textId, const MenuText& text,
                   const MenuTextWidth& width, int& running) {
    const std::wstring caption = text(textId);
    menu.AppendItem(static_cast<unsigned>(commandId), caption.c_str());
    // `width` returns the larger of the running width and this caption's width, so the running
    // width never shrinks.
    running = width(running, caption);
}

void appendItems(CExMenu& menu, const MenuItem* items, int count, const MenuText& text,
                 const MenuTextWidth& width, int& running) {
    for (int i = 0; i < count; ++i) {
        appendCommand(menu, items[i].commandId, static_cast<unsigned>(items[i].textId), text, width,
                      running);
    }
}

}  // namespace

void BuildFunctionMenu(PopupMenu& menu, const MenuText& text, const MenuTextWidth& width) {
    int running = kFunctionMenuMinWidth;
    menu.top.CreatePopupMenu();
    // Top-level commands use their command id as their text id as well.
    for (int id : kFunctionMenuTopLevel) {
        appendCommand(menu.top, id, static_cast<unsigned>(id), text, width, running);
    }
    for (const FunctionSubmenu& sub : kFunctionSubmenus) {
        auto popup = std::make_unique<CExMenu>();
        popup->CreatePopupMenu();
        for (int i = 0; i < sub.itemCount; ++i) {
            appendCommand(*popup, sub.items[i], static_cast<unsigned>(sub.items[i]), text, width,
                          running);
        }
        // The submenu gets the width after its own items, which also covers every earlier entry.
        // For example, starting at 142, items measuring 120 and 160 leave 160.
        popup->SetMenuWidth(running);
        const std::wstring caption = text(static_cast<unsigned>(sub.captionId));
        // The caption id also serves as the command id of the item that opens the submenu.
        menu.top.AppendItem(static_cast<unsigned>(sub.captionId), caption.c_str(), popup->m_hMenu);
        // The caption is counted only after the submenu's width is set, so it widens later
        // submenus and the top menu but not this one.
        running = width(running, caption);
        // The wrapper moves into `submenus` so the submenu lives as long as the menu.
        menu.submenus.push_back(std::move(popup));
    }
    menu.top.SetMenuWidth(running);
}

void BuildLightEffectMenu(PopupMenu& menu, const MenuText& text, const MenuTextWidth& width) {
    int running = kLightMenuMinWidth;
    menu.top.CreatePopupMenu();
    appendItems(menu.top, kLightEffectMenu, kLightEffectMenuCount, text, width, running);
    menu.top.SetMenuWidth(running);
}

bool BuildLightOptionMenu(PopupMenu& menu, std::int32_t lightEffect, const MenuText& text,
                          const MenuTextWidth& width) {
    int running = kLightMenuMinWidth;
    switch (lightOptionMenuFor(lightEffect)) {
        case LightOptionMenu::None:
            // No popup is created for an effect without options, so `menu.top` stays empty.
            return false;
        case LightOptionMenu::Colours:
            menu.top.CreatePopupMenu();
            appendItems(menu.top, kLightColourMenu, kLightColourMenuCount, text, width, running);
            break;
        case LightOptionMenu::Rates:
            menu.top.CreatePopupMenu();
            appendItems(menu.top, kLightRateMenu, kLightRateMenuCount, text, width, running);
            break;
    }
    // Reached only for the colour and rate menus.
    menu.top.SetMenuWidth(running);
    return true;
}
