/*
 * Builds each page's skin at the main window's page-area size, leaving the controls to that page's
 * own builder.
 */
#include "PageArt.h"

#include "AdvancedPageArt.h"
#include "ButtonPageArt.h"
#include "MainWindowArt.h"

SkinWindow PageArt::buttonPage() {
    const SkinRect area = MainWindowArt::pageArea();
    return ButtonPageArt::build(area.width, area.height);
}

SkinWindow PageArt::advancedPage() {
    const SkinRect area = MainWindowArt::pageArea();
    return AdvancedPageArt::build(area.width, area.height);
}
