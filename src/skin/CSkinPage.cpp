/*
 * Pages take a skin of description file and image section only, leaving the other skin settings at
 * their defaults; CreatePage sets the context before Create because creation reads the skins
 * folder from it.
 */
#include "skin/CSkinPage.h"

#include "resource.h"

namespace {
CSkinWindow::Skin pageSkin(const wchar_t* descriptionFile, const wchar_t* screenSection) {
    CSkinWindow::Skin skin;
    skin.descriptionFile = descriptionFile;
    skin.screenSection = screenSection;
    return skin;
}
}  // namespace

CSkinPage::CSkinPage(const wchar_t* descriptionFile, const wchar_t* screenSection)
    : CSkinWindow(IDD_PAGE, pageSkin(descriptionFile, screenSection)) {}

bool CSkinPage::CreatePage(CWnd* parent, const SkinContext& context) {
    SetSkinContext(&context);
    return Create(IDD_PAGE, parent);
}
