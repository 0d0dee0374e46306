// The skinned spin control under Wine, driven by real mouse input; the pointer stays where it
// clicked, as a person's does.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "SkinTestSupport.h"
#include "settings/Defaults.h"
#include "settings/PointerSettingsEditor.h"
#include "skin/CSpinWnd.h"
#include "skin/SkinMessages.h"
#include "skin/SkinText.h"

namespace {

const int kParentX = 100, kParentY = 100;
const int kParentWidth = 300, kParentHeight = 200;
const RECT kSpinRect{40, 30, 70, 76};  // 30 x 46: up 0..21, down 22..46
const int kSpinId = 400;

// A parent that records every value report, and can hand each to a listener as a page does.
class SpinParent : public TestParent {
public:
    std::vector<std::pair<WPARAM, LPARAM>> values;
    std::function<void(int value, int id)> onValue;

protected:
    LRESULT OnSpinValue(WPARAM wParam, LPARAM lParam) {
        values.emplace_back(wParam, lParam);
        if (onValue) onValue(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SpinParent, TestParent)
ON_MESSAGE(WM_SPIN_VALUE, OnSpinValue)
END_MESSAGE_MAP()

// Pumps messages until `done` holds or `ms` pass; true when it held.
bool PumpUntil(const std::function<bool()>& done, int ms = 2000) {
    const DWORD end = ::GetTickCount() + static_cast<DWORD>(ms);
    while (!done()) {
        if (static_cast<LONG>(end - ::GetTickCount()) <= 0) return false;
        Pump(10);
    }
    return true;
}

class SpinWndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_parent = new SpinParent;
        s_parent->Create(kParentX, kParentY, kParentWidth, kParentHeight);
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    void SetUp() override {
        ASSERT_NE(parent.m_hWnd, nullptr);
        normal = SolidBitmap(kParentWidth, kParentHeight, RGB(30, 30, 36));
        over = SolidBitmap(kParentWidth, kParentHeight, RGB(60, 60, 70));
        down = SolidBitmap(kParentWidth, kParentHeight, RGB(200, 30, 50));
        spin = std::make_unique<CSpinWnd>();
        ASSERT_TRUE(spin->Create(kSpinRect, &parent, kSpinId));
        spin->SetStateImages(ScreenImages{normal.get(), over.get(), down.get(), normal.get()},
                             kSpinRect);
        Pump(20);
        settle();
    }
    void TearDown() override {
        parent.onValue = nullptr;
        spin.reset();
        Pump(20);
    }

    // Lets every posted report arrive, then forgets them.
    void settle() {
        Pump(60);
        parent.values.clear();
        parent.hoverHelps = 0;
    }
    int reports() const { return static_cast<int>(parent.values.size()); }

    // Real clicks on the arrows, in screen coordinates; the pointer stays there.
    static POINT upArrow() {
        return POINT{kParentX + kSpinRect.left + 15, kParentY + kSpinRect.top + 10};
    }
    static POINT downArrow() {
        return POINT{kParentX + kSpinRect.left + 15, kParentY + kSpinRect.top + 34};
    }
    static void click(POINT p) {
        MouseMoveTo(p.x, p.y);
        MouseLeftDown();
        MouseLeftUp();
    }
    // A double-click interval passes, so that the next click is a click of its own.
    static void pauseBetweenClicks() { Pump(static_cast<int>(::GetDoubleClickTime()) + 50); }

    static SpinParent* s_parent;
    SpinParent& parent = *s_parent;
    GdiBitmap normal, over, down;
    std::unique_ptr<CSpinWnd> spin;
};

SpinParent* SpinWndTest::s_parent = nullptr;

TEST_F(SpinWndTest, UpAtTheMaximumStaysAndDownReportsOneLess) {
    spin->SetRange(1, 20);
    spin->SetValue(20);
    settle();
    click(upArrow());
    Pump(100);
    EXPECT_EQ(spin->ValueText(), L"20");
    EXPECT_EQ(reports(), 0);
    pauseBetweenClicks();
    click(downArrow());
    ASSERT_TRUE(PumpUntil([&] { return reports() > 0; }));
    Pump(60);
    ASSERT_EQ(reports(), 1);
    EXPECT_EQ(parent.values[0], (std::pair<WPARAM, LPARAM>{19, kSpinId}));
    EXPECT_EQ(spin->ValueText(), L"19");
}

TEST_F(SpinWndTest, ClicksInQuickSuccessionStepOncePerClick) {
    // A double click on an arrow is two clicks to a person: two steps.
    spin->SetRange(1, 20);
    spin->SetValue(5);
    settle();
    click(upArrow());
    click(upArrow());
    ASSERT_TRUE(PumpUntil([&] { return spin->ValueText() == L"7"; }));
    Pump(60);
    EXPECT_EQ(reports(), 2);
    EXPECT_EQ(parent.values.back(), (std::pair<WPARAM, LPARAM>{7, kSpinId}));
}

TEST_F(SpinWndTest, StepFiveSnapsToTheGrid) {
    spin->SetRange(0, 100);
    spin->SetValue(52);  // on the grid of step 1
    settle();
    spin->SetStep(5);
    EXPECT_EQ(spin->ValueText(), L"52");
    pauseBetweenClicks();
    click(upArrow());
    ASSERT_TRUE(PumpUntil([&] { return reports() > 0; }));
    Pump(60);
    EXPECT_EQ(spin->ValueText(), L"55");
    ASSERT_EQ(reports(), 1);
    EXPECT_EQ(parent.values[0].first, 55u);
    EXPECT_EQ(spin->GetValue(), 55);
}

TEST_F(SpinWndTest, SetValueReportsThroughTheTextChange) {
    struct Case {
        int minimum, maximum, shownBefore, step, value;
        const wchar_t* shown;
        std::vector<WPARAM> reported;
    };
    const Case cases[] = {
        {1, 20, 1, 1, 7, L"7", {7}},
        {1, 20, 7, 1, 7, L"7", {}},       // the text already shows it: nothing
        {0, 100, 1, 5, 7, L"5", {5, 5}},  // snapped, and the rewritten text reports again
        {1, 20, 1, 1, 100, L"20", {20}},  // above the range: clamped before it is shown
        {0, 10, 5, 1, -1, L"0", {0}},     // below it, likewise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " value " << c.value);
        spin->SetRange(c.minimum, c.maximum);
        spin->SetStep(1);
        spin->SetValue(c.shownBefore);
        settle();
        spin->SetStep(c.step);
        spin->SetValue(c.value);
        Pump(100);
        EXPECT_EQ(spin->ValueText(), c.shown);
        std::vector<WPARAM> got;
        for (const auto& v : parent.values) {
            got.push_back(v.first);
            EXPECT_EQ(v.second, kSpinId);
        }
        EXPECT_EQ(got, c.reported);
    }
}

TEST_F(SpinWndTest, OutOfRangeStoredValuesAreShownClampedAndNeverWrittenBack) {
    // The page's wiring: every report goes through the pointer editor into the profile.
    thrymax::SettingsBlock block{};
    thrymax::fillDefaults(block);
    thrymax::ProfileRecord& profile = block.profiles[0];
    profile.wheelLines = 100;
    profile.doubleClickLevel = -1;
    thrymax::PointerSettingsEditor editor;
    CSpinWnd doubleClick;
    const RECT second{120, 30, 150, 76};
    ASSERT_TRUE(doubleClick.Create(second, &parent, thrymax::kDoubleClickSpinId));
    parent.onValue = [&](int value, int id) { editor.spinReported(&profile, id, value); };
    spin.reset(new CSpinWnd);
    ASSERT_TRUE(spin->Create(kSpinRect, &parent, thrymax::kWheelLinesSpinId));
    spin->SetRange(1, 11);
    doubleClick.SetRange(0, 10);
    // Three characters of "100" do not fit the two-character edit, and "-1" has a sign the
    // edit's range does not hold: both are shown as the range's nearest value.
    const auto shown = editor.refresh(&profile);
    ASSERT_TRUE(shown);
    spin->SetValue(profile.wheelLines);
    doubleClick.SetValue(profile.doubleClickLevel);
    ASSERT_TRUE(PumpUntil([&] { return reports() >= 2; }));
    Pump(100);
    EXPECT_EQ(spin->ValueText(), L"11");
    EXPECT_EQ(doubleClick.ValueText(), L"0");
    EXPECT_EQ(profile.wheelLines, 100);
    EXPECT_EQ(profile.doubleClickLevel, -1);
    // A click by the user is a change and is written.
    pauseBetweenClicks();
    click(downArrow());
    ASSERT_TRUE(PumpUntil([&] { return profile.wheelLines == 10; }));
    EXPECT_EQ(profile.doubleClickLevel, -1);
}

TEST_F(SpinWndTest, HoverHelpGoesToTheWindowHandedToIt) {
    SpinParent helpTarget;
    ASSERT_TRUE(helpTarget.Create(kParentX + kParentWidth + 20, kParentY, 60, 40));
    spin->SetHelpText(L"Pointer speed");
    spin->SetHelpTarget(helpTarget.m_hWnd);
    HoverHelpText.clear();
    helpTarget.hoverHelps = 0;
    const POINT middle{kParentX + kSpinRect.left + 2, kParentY + kSpinRect.top + 21};
    MouseMoveTo(middle.x, middle.y);
    ASSERT_TRUE(PumpUntil([&] { return helpTarget.hoverHelps > 0; }));
    EXPECT_EQ(HoverHelpText, L"Pointer speed");
    EXPECT_EQ(parent.hoverHelps, 0);
    // The same text again tells nobody.
    MouseMoveTo(middle.x, middle.y + 1);
    Pump(100);
    EXPECT_EQ(helpTarget.hoverHelps, 1);
    helpTarget.DestroyWindow();
}

}  // namespace
