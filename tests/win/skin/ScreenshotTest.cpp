// Renders skinned controls on a real window and saves the screen area as a picture
// (skin-shots\controls.bmp next to the test executable) for a look by eye.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "SkinTestSupport.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBitmapCBtn.h"
#include "skin/CRgnButton.h"

namespace {

// The checks below read captured pixels at control coordinates, so they rely on the capture origin
// (kX, kY) matching the parent's client origin.
const int kX = 40, kY = 560, kW = 460, kH = 150;
const COLORREF kBackground = RGB(0x12, 0x12, 0x16);
const COLORREF kAccent = RGB(0xE0, 0x28, 0x3C);

// One full-window screen image: every control drawn in one state.
GdiBitmap drawScreen(const std::vector<RECT>& controls, int state) {
    // Builds one full-size skin screen for a single state index from 0 to 3, which selects the
    // fill and outline from the tables below.
    GdiBitmap screen = SolidBitmap(kW, kH, kBackground);
    WindowDC desktop(nullptr);
    MemoryDC dc(desktop.get());
    SelectGuard select(dc.get(), screen.get());
    // Index 2 is the down fill; the checks on the checked profile button and on the checked tab
    // expect exactly this colour.
    const COLORREF fills[4] = {RGB(0x2a, 0x2a, 0x33), RGB(0x3a, 0x3a, 0x48), RGB(0x5a, 0x10, 0x1a),
                               RGB(0x1c, 0x1c, 0x22)};
    const COLORREF lines[4] = {RGB(0x44, 0x44, 0x50), kAccent, kAccent, RGB(0x2a, 0x2a, 0x33)};
    GdiBrush brush(::CreateSolidBrush(fills[state]));
    GdiPen pen(::CreatePen(PS_SOLID, 1, lines[state]));
    SelectGuard b(dc.get(), brush.get());
    SelectGuard p(dc.get(), pen.get());
    // The 8 by 8 corner ellipse rounds every control's area in this screen, and each control later
    // cuts its own rectangle out of it.
    for (const RECT& r : controls) ::RoundRect(dc.get(), r.left, r.top, r.right, r.bottom, 8, 8);
    return screen;
}

TEST(Screenshot, SkinnedControlsOnAWindow) {
    TestParent parent;
    ASSERT_TRUE(parent.Create(kX, kY, kW, kH));
    const RECT profile{20, 20, 160, 50}, ok{180, 20, 280, 50}, swatch{300, 24, 330, 46},
        tab{20, 70, 200, 130}, toggle{220, 70, 440, 100};
    const std::vector<RECT> rects{profile, ok, swatch, tab, toggle};
    GdiBitmap screens[4];
    // The screens are stored in the same order ScreenImages takes them: normal, over, down,
    // disable.
    for (int s = 0; s < 4; ++s) screens[s] = drawScreen(rects, s);
    // A generic lambda, because the three control classes differ but each takes the same four
    // screens together with its own rectangle.
    auto cut = [&](auto& control, const RECT& r) {
        control.SetStateImages(
            ScreenImages{screens[0].get(), screens[1].get(), screens[2].get(), screens[3].get()},
            r);
    };
    const DWORD style = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;

    CBitmapBtn profileBtn, okBtn, toggleBtn;
    CBitmapCBtn swatchBtn;
    ASSERT_TRUE(profileBtn.Create(L"", style, profile, &parent, 0));
    cut(profileBtn, profile);
    profileBtn.m_captionLayout = 5;
    profileBtn.SetText(L"Profile 1 with a long name");
    profileBtn.SetChecked(1);
    ASSERT_TRUE(okBtn.Create(L"", style, ok, &parent, 0));
    cut(okBtn, ok);
    okBtn.SetText(L"Apply");
    ASSERT_TRUE(swatchBtn.Create(L"", style, swatch, &parent, 0));
    cut(swatchBtn, swatch);
    swatchBtn.SetColour(RGB(0x20, 0xC0, 0xF0));
    swatchBtn.SetChecked(1);
    ASSERT_TRUE(toggleBtn.Create(L"", style, toggle, &parent, 0));
    cut(toggleBtn, toggle);
    toggleBtn.m_captionLayout = 7;
    toggleBtn.SetToggleMode(1);
    toggleBtn.SetText(L"Enhance pointer precision");
    // Disabled last, so at paint time this control should pick the disable screen, which the
    // grey-caption check relies on.
    toggleBtn.EnableWindow(FALSE);

    // A tab-like region button: cut corners on the right.
    const std::wstring maskPath = TestFolder() + L"shot_tab_mask.bmp";
    // The tab is 180 by 60; at its top-right pixel (179, 0) the cutTop sum is 0 < 14, so that
    // pixel is white and falls outside the shape.
    const int tw = tab.right - tab.left, th = tab.bottom - tab.top;
    ASSERT_TRUE(WriteBmp24(maskPath, tw, th, [&](int x, int y) {
        const bool cutTop = (tw - 1 - x) + y < 14;
        const bool cutBottom = (tw - 1 - x) + (th - 1 - y) < 14;
        return cutTop || cutBottom ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }));
    CRgnButton tabBtn;
    tabBtn.SetMaskPath(maskPath.c_str());
    ASSERT_TRUE(tabBtn.Create(tab, &parent));
    cut(tabBtn, tab);
    tabBtn.SetFontSize(15, 0);
    tabBtn.SetCaption(L"Basic settings of the mouse");
    // Checked, so the inside of the tab shows the down screen, as the check at the end expects.
    tabBtn.m_checked = 1;

    // Erases and repaints the parent and every child synchronously, and Pump then lets any
    // remaining paint messages run before the capture.
    parent.RedrawWindow(nullptr, nullptr,
                        RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump(100);

    GdiBitmap shot = CaptureScreen(kX, kY, kW, kH);
    const std::wstring folder = ExeFolder() + L"skin-shots\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);
    EXPECT_TRUE(SaveBitmap(shot.get(), folder + L"controls.bmp"));

    int w = 0;
    // PixelsOf returns the pixels row by row and reports the row width in w, which the at lambda
    // uses to index them.
    const std::vector<COLORREF> px = PixelsOf(shot.get(), &w);
    ASSERT_FALSE(px.empty());
    auto at = [&](int x, int y) { return px[size_t(y) * size_t(w) + size_t(x)]; };
    auto inked = [&](const RECT& r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (at(x, y) == c) ++n;
        return n;
    };
    // Checked profile button: the down image with the pressed (red) caption.
    EXPECT_EQ(at(profile.left + 3, profile.top + 15), RGB(0x5a, 0x10, 0x1a));
    // More than 20 red pixels inside the button is taken to mean that a caption was drawn in the
    // pressed colour.
    EXPECT_GT(inked(profile, RGB(255, 0, 0)), 20);
    // Apply: normal image, white caption.
    EXPECT_GT(inked(ok, RGB(255, 255, 255)), 20);
    // Swatch with its frame.
    EXPECT_EQ(at(swatch.left + 10, swatch.top + 10), RGB(0x20, 0xC0, 0xF0));
    EXPECT_EQ(at(swatch.left + 1, swatch.top), RGB(0x20, 0xC0, 0xF0));
    // Disabled toggle: disable image, grey caption.
    EXPECT_GT(inked(toggle, RGB(110, 110, 110)), 20);
    // The tab's cut corner shows the parent (grey), its inside the down image.
    EXPECT_EQ(at(tab.right - 2, tab.top + 1), at(kW - 5, kH - 5));
    EXPECT_EQ(at(tab.left + 5, tab.top + 30), RGB(0x5a, 0x10, 0x1a));
    EXPECT_GT(inked(tab, RGB(255, 0, 0)), 20);

    // The region button is destroyed before its parent window.
    tabBtn.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
