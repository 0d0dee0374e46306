/*
 * A suite of label tests that share one parent window, make CTextLabel and CLineWnd controls on
 * it, and check what reaches the screen through screen captures and through the hover help the
 * parent records. Each test starts from a reset parent and an empty HoverHelpText, and ends with
 * the pointer moved away. The tests cover the label's background and centred text, hover help sent
 * only when the hovered text changes, and the line window showing its bitmap or dropping it for a
 * missing file.
 */
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "skin/CLineWnd.h"
#include "skin/CTextLabel.h"
#include "skin/SkinText.h"

namespace {

// Captures and pointer moves add control offsets to these, treating them as the screen point where
// the parent's controls start.
const int kX = 520, kY = 560;

class LabelTest : public ::testing::Test {
protected:
    // One parent for the whole suite: closing a top-level window costs seconds under Wine.
    static void SetUpTestSuite() {
        s_parent = new TestParent;
        s_parent->Create(kX, kY, 300, 120);
    }
    static void TearDownTestSuite() {
        s_parent->DestroyWindow();
        delete s_parent;
        s_parent = nullptr;
    }
    // Resetting the parent and clearing HoverHelpText lets each test count hover helps from zero.
    void SetUp() override {
        ASSERT_NE(parent.m_hWnd, nullptr);
        parent.Reset();
        HoverHelpText.clear();
    }
    // Moving the pointer to a corner and pumping messages means no label is still hovered when the
    // next test starts.
    void TearDown() override {
        MouseMoveTo(5, 5);
        Pump(20);
    }
    static TestParent* s_parent;
    // Bound when each fixture is constructed, which is after SetUpTestSuite has created the shared
    // parent.
    TestParent& parent = *s_parent;
};

TestParent* LabelTest::s_parent = nullptr;

// A 100 x 30 label gives 3000 captured pixels. Both corners must show the RGB(2, 2, 2) background,
// and the white text's columns must centre within 5 pixels of column 50.
TEST_F(LabelTest, PaintsBackgroundAndCentredWhiteText) {
    CTextLabel label;
    ASSERT_TRUE(label.Create(RECT{10, 10, 110, 40}, &parent));
    label.SetLabelText(L"8000", 8000);
    EXPECT_EQ(label.GetValue(), 8000);
    label.UpdateWindow();
    Pump(30);
    GdiBitmap shot = CaptureScreen(kX + 10, kY + 10, 100, 30);
    int w = 0;
    const std::vector<COLORREF> px = PixelsOf(shot.get(), &w);
    ASSERT_EQ(px.size(), 3000u);
    EXPECT_EQ(px[0], RGB(2, 2, 2));
    EXPECT_EQ(px[2999], RGB(2, 2, 2));
    // minX starts at the right edge and maxX at the left, so the first white pixel sets both.
    int white = 0, minX = 100, maxX = 0;
    for (int i = 0; i < 3000; ++i)
        if (px[size_t(i)] == RGB(255, 255, 255)) {
            ++white;
            minX = std::min(minX, i % w);
            maxX = std::max(maxX, i % w);
        }
    EXPECT_GT(white, 10);
    EXPECT_NEAR((minX + maxX) / 2.0, 50.0, 5.0);
}

// Three labels side by side, with the pointer moved over each in turn.
TEST_F(LabelTest, HoverHelpOnlyWhenTheTextChanges) {
    CTextLabel a, b, c;
    ASSERT_TRUE(a.Create(RECT{10, 50, 90, 80}, &parent));
    ASSERT_TRUE(b.Create(RECT{100, 50, 180, 80}, &parent));
    ASSERT_TRUE(c.Create(RECT{190, 50, 270, 80}, &parent));
    a.SetHelpText(L"Current DPI value");
    b.SetHelpText(L"current dpi VALUE");  // the same text, other case
    c.SetHelpText(L"Polling rate");
    // Hover help goes to the window each label was handed (the main window in the tool).
    for (CTextLabel* label : {&a, &b, &c}) label->SetHelpWindow(parent.m_hWnd);
    MouseMoveTo(kX + 50, kY + 65);
    EXPECT_EQ(parent.hoverHelps, 1);
    EXPECT_EQ(HoverHelpText, L"Current DPI value");
    // b's text differs from a's only in case, so hovering b sends no new help and the count stays
    // 1.
    MouseMoveTo(kX + 140, kY + 65);
    EXPECT_EQ(parent.hoverHelps, 1);
    MouseMoveTo(kX + 230, kY + 65);
    EXPECT_EQ(parent.hoverHelps, 2);
    EXPECT_EQ(HoverHelpText, L"Polling rate");
    // With c's help turned off, a further move over c adds no help and leaves the text empty.
    c.m_helpEnabled = 0;
    HoverHelpText.clear();
    MouseMoveTo(kX + 231, kY + 66);
    EXPECT_EQ(parent.hoverHelps, 2);
    EXPECT_TRUE(HoverHelpText.empty());
}

// The 12 x 8 line window at (20, 20) must show every pixel in the bitmap's solid colour. Loading a
// missing file leaves it with no picture.
TEST_F(LabelTest, LineWindowShowsItsPicture) {
    CLineWnd line;
    ASSERT_TRUE(line.Create(20, 20, 32, 28, &parent, 7));
    EXPECT_EQ(line.GetDlgCtrlID(), 7);
    line.SetPicture(DataFile(L"solid12x8.bmp").c_str());
    ASSERT_NE(line.GetPicture(), nullptr);
    line.UpdateWindow();
    Pump(30);
    GdiBitmap shot = CaptureScreen(kX + 20, kY + 20, 12, 8);
    for (COLORREF px : PixelsOf(shot.get())) ASSERT_EQ(px, RGB(20, 140, 60));
    line.SetPicture(DataFile(L"missing.bmp").c_str());
    EXPECT_EQ(line.GetPicture(), nullptr);
}

}  // namespace
