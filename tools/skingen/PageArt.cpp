#include "PageArt.h"

#include "AdvancedPageArt.h"
#include "ButtonPageArt.h"
#include "ControlPainter.h"
#include "MainWindowArt.h"

namespace {

// The page's panel, drawn exactly as the main window draws it under the page.
void paintPanel(Canvas& canvas) {
    canvas.fill(
        Shape::rect(0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())),
        theme::background);
    ControlPainter::pagePanel(
        canvas, Box{0, 0, static_cast<float>(canvas.width()), static_cast<float>(canvas.height())});
}

}  // namespace

SkinWindow PageArt::buttonPage() {
    const SkinRect area = MainWindowArt::pageArea();
    return ButtonPageArt::build(area.width, area.height);
}

SkinWindow PageArt::advancedPage() {
    const SkinRect area = MainWindowArt::pageArea();
    return AdvancedPageArt::build(area.width, area.height);
}
