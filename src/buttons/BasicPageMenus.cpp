#include "buttons/BasicPageMenus.h"

using namespace thrymax;

PopupMenu::~PopupMenu() {
    for (auto& sub : submenus) sub->Detach();  // destroyed with the top menu that holds them
    top.DestroyMenu();
}

namespace {

// A menu string shows "&" only when doubled (a single one marks a keyboard accelerator).
std::wstring menuString(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        out += c;
        if (c == L'&') out += L'&';
    }
    return out;
}

void appendItems(CMenu& menu, const MenuItem* items, int count, const MenuText& text) {
    for (int i = 0; i < count; ++i) {
        menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(items[i].commandId),
                        menuString(text(static_cast<unsigned>(items[i].textId))).c_str());
    }
}

}  // namespace

void BuildFunctionMenu(PopupMenu& menu, const MenuText& text) {
    menu.top.CreatePopupMenu();
    for (int id : kFunctionMenuTopLevel) {
        menu.top.AppendMenu(MF_STRING, static_cast<UINT_PTR>(id),
                            menuString(text(static_cast<unsigned>(id))).c_str());
    }
    for (const FunctionSubmenu& sub : kFunctionSubmenus) {
        auto popup = std::make_unique<CMenu>();
        popup->CreatePopupMenu();
        for (int i = 0; i < sub.itemCount; ++i) {
            popup->AppendMenu(MF_STRING, static_cast<UINT_PTR>(sub.items[i]),
                              menuString(text(static_cast<unsigned>(sub.items[i]))).c_str());
        }
        menu.top.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup->m_hMenu),
                            menuString(text(static_cast<unsigned>(sub.captionId))).c_str());
        menu.submenus.push_back(std::move(popup));
    }
}

void BuildLightEffectMenu(PopupMenu& menu, const MenuText& text) {
    menu.top.CreatePopupMenu();
    appendItems(menu.top, kLightEffectMenu, kLightEffectMenuCount, text);
}

bool BuildLightOptionMenu(PopupMenu& menu, std::int32_t lightEffect, const MenuText& text) {
    switch (lightOptionMenuFor(lightEffect)) {
        case LightOptionMenu::None:
            return false;
        case LightOptionMenu::Colours:
            menu.top.CreatePopupMenu();
            appendItems(menu.top, kLightColourMenu, kLightColourMenuCount, text);
            return true;
        case LightOptionMenu::Rates:
            menu.top.CreatePopupMenu();
            appendItems(menu.top, kLightRateMenu, kLightRateMenuCount, text);
            return true;
    }
    return false;
}
