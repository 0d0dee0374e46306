#include "dpi/CDpiSettingWnd.h"

#include "skin/CaptionPainter.h"
#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"
#include "skin/SkinText.h"
#include "settings/Utf16Text.h"

BEGIN_MESSAGE_MAP(CDpiSettingWnd, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_SLIDER_POS, OnSliderPos)
ON_CONTROL(BN_CLICKED, CDpiSettingWnd::kSelectId, OnSelectClicked)
ON_CONTROL(BN_CLICKED, CDpiSettingWnd::kEnableId, OnEnableClicked)
END_MESSAGE_MAP()

namespace {

constexpr UINT kSliderId = thrymax::kDpiStageSliderControlId;
constexpr int kSelectFontSize = 15;
constexpr int kCaptionFontSize = 10;
constexpr uint32_t kCaptionCurrentColour = 0xFFFFFFFF;
constexpr uint32_t kCaptionColour = 0xFF6E6E6E;
constexpr int kCaptionLayoutLeft = 5;

bool HasArea(const RECT& r) { return r.right > r.left && r.bottom > r.top; }

}  // namespace

void CDpiSettingWnd::setLayout(const RECT& select, const RECT& caption, const RECT& slider,
                               const RECT& valueLabel) {
    m_selectRect = select;
    m_captionRect = caption;
    m_sliderRect = slider;
    m_labelRect = valueLabel;
}

bool CDpiSettingWnd::create(const RECT& rect, CWnd* parent, UINT id,
                            const std::wstring& skinsFolder) {
    if (!parent) return false;
    m_skinsFolder = skinsFolder;
    m_notify = parent->m_hWnd;
    m_id = id;
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

LRESULT CDpiSettingWnd::OnCreate(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (result == -1) return result;
    // Every row has the same shape: the mask is read and its region built once for all of them.
    m_shape = std::make_unique<MaskShapeUse>(m_skinsFolder + kMaskFile);

    const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
    if (m_select.Create(L"", buttonStyle, m_selectRect, this, kSelectId)) {
        m_select.SetTooltip(L"", FALSE);
        m_select.SetFontSize(kSelectFontSize, 0);
        m_select.m_captionLayout = kCaptionLayoutLeft;
        m_select.SetText(L"");
    }
    if (m_enable.Create(L"", buttonStyle, m_enableRect, this, kEnableId))
        m_enable.SetTooltip(L"", FALSE);

    // Without its thumb picture the row has no slider; the rest still works.
    if (m_slider.Create((m_skinsFolder + kThumbFile).c_str(), m_sliderRect.left, m_sliderRect.top,
                        m_sliderRect.right, m_sliderRect.bottom, this, kSliderId)) {
        m_slider.SetLabel(L"");
        m_slider.SetRange(thrymax::kDpiValueMinimum, thrymax::kDpiValueMaximum);
        m_slider.SetRounding(true);
    }
    if (m_label.Create(m_labelRect, this)) m_label.SetHelpText(L"");

    ApplyWindowRegion(m_hWnd, m_shape->Copy());
    setValue(m_row.value());
    return result;
}

void CDpiSettingWnd::setStateImages(const ScreenImages& screens, const RECT& rect) {
    if (!m_hWnd) return;
    m_images.Cut(m_hWnd, screens, rect);
    // The children's pictures are cut out of the same screens at their place in the row: the
    // same pixels as out of the row's own pictures, and left for later as the row's are.
    auto placed = [&rect](const RECT& child) {
        RECT r = child;
        ::OffsetRect(&r, rect.left, rect.top);
        return r;
    };
    if (m_select.m_hWnd) {
        m_select.SetStateImages(screens, placed(m_selectRect));
        m_select.SetChecked(0);
    }
    // The enable button shows its down picture while switched off as well.
    if (m_enable.m_hWnd && HasArea(m_enableRect)) {
        m_enable.SetStateImages(
            ScreenImages{screens.normal, screens.over, screens.down, screens.down},
            placed(m_enableRect));
    }
    m_enable.SetToggleMode(1);
    if (m_slider.m_hWnd) {
        const RECT track = placed(m_sliderRect);
        m_slider.SetTrackImage(track.left, track.top, track.right, track.bottom, screens.normal);
    }
    Invalidate(FALSE);
}

void CDpiSettingWnd::ShowValueText() {
    if (m_label.m_hWnd) m_label.SetLabelText(thrymax::toWide(m_row.valueText()).c_str(), 0);
}

void CDpiSettingWnd::setValue(int value) {
    // Slider and label already show the row's value: nothing to repaint.
    if (m_valueShown && value == m_row.value()) return;
    m_row.setValue(value);
    if (m_slider.m_hWnd) m_slider.SetValue(value);
    ShowValueText();
    m_valueShown = m_slider.m_hWnd != nullptr && m_label.m_hWnd != nullptr;
}

void CDpiSettingWnd::EnableChildren(bool enabled) {
    if (m_select.m_hWnd) m_select.EnableWindow(enabled);
    if (m_slider.m_hWnd) m_slider.EnableWindow(enabled);
    if (m_label.m_hWnd) m_label.EnableWindow(enabled);
}

void CDpiSettingWnd::setEnabled(int enabled) {
    m_row.setEnabled(enabled != 0);
    if (m_enable.m_hWnd) m_enable.SetChecked(enabled ? 1 : 0);
    EnableChildren(enabled != 0);
}

void CDpiSettingWnd::setCurrent(int current) {
    const bool changed = (current != 0) != m_row.current();
    m_row.setCurrent(current != 0);
    if (m_select.m_hWnd) m_select.SetChecked(current ? 1 : 0);
    // The active stage cannot be switched off.
    if (m_enable.m_hWnd) m_enable.EnableWindow(current ? FALSE : TRUE);
    if (m_hWnd && changed) Invalidate(FALSE);
}

void CDpiSettingWnd::Notify(std::uint32_t word) {
    if (m_notify) ::PostMessageW(m_notify, WM_DPI_STAGE, word, static_cast<LPARAM>(m_id));
}

void CDpiSettingWnd::OnSelectClicked() {
    // The click does not change the select button: the page makes the stage current and marks it.
    Notify(m_row.selectClicked(m_select.GetChecked() != 0));
    Invalidate(FALSE);
}

void CDpiSettingWnd::OnEnableClicked() {
    const bool enabled = m_enable.GetChecked() != 0;  // the click has flipped it already
    EnableChildren(enabled);
    Notify(m_row.enableClicked(enabled));
}

LRESULT CDpiSettingWnd::OnSliderPos(WPARAM wParam, LPARAM lParam) {
    if (const auto word = m_row.sliderMoved(static_cast<int>(lParam), static_cast<int>(wParam))) {
        ShowValueText();
        Notify(*word);
    }
    return 0;
}

LRESULT CDpiSettingWnd::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    if (paint.get()) DrawRow(paint.get());
    return 0;
}

bool CDpiSettingWnd::PaintInto(HDC dc) {
    if (!m_hWnd || !dc) return false;
    const GdiRegion shape = m_shape ? m_shape->Copy() : GdiRegion();
    ShapeClip clip(dc, shape.get());
    DrawRow(dc);
    return true;
}

void CDpiSettingWnd::DrawRow(HDC dc) {
    RECT client;
    GetClientRect(&client);
    // The row's picture with its caption over it; the finished picture is kept, so a row
    // shown again (another profile, the stage made current again) is copied, not drawn.
    const auto colour = [](uint32_t argb) {
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    };
    const std::wstring none;
    Caption caption;
    caption.text = HasArea(m_captionRect) ? &m_caption : &none;
    caption.x = static_cast<float>(m_captionRect.left);
    caption.y = static_cast<float>(m_captionRect.top);
    caption.width = static_cast<float>(m_captionRect.right - m_captionRect.left);
    caption.height = static_cast<float>(m_captionRect.bottom - m_captionRect.top);
    caption.size = kCaptionFontSize;
    caption.colour = colour(m_row.current() ? kCaptionCurrentColour : kCaptionColour);
    caption.hAlign = 0;
    caption.oneLine = true;
    const HBITMAP image =
        m_row.current() ? m_images.Get(StateImages::kDown) : m_images.Get(StateImages::kNormal);
    if (image) {
        PaintCaptioned(dc, client.right, client.bottom, image, caption);
    } else {
        PaintCaptioned(dc, client.right, client.bottom, RGB(0, 0, 0), caption);
    }
}

LRESULT CDpiSettingWnd::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }
