#pragma once
// CDpiSettingWnd: one DPI stage row of the basic page. A select button that makes the stage the
// active one, the stage's caption, a slider for its value (1..124, in units of 100 DPI) and a
// label showing the value in DPI. The row keeps no settings: the page pushes the profile's values
// in (setValue, setEnabled, setCurrent, which report nothing) and the row posts every user change
// to the page as one notification 1225 (WM_DPI_STAGE) with the word of DpiStages.h and its
// control id.
//
// Use: setCaption, setLayout, create(rect, parent, id, skins folder), setStateImages.
#include <memory>
#include <string>

#include "framework/CWnd.h"
#include "settings/DpiStages.h"
#include "skin/CBitmapBtn.h"
#include "skin/CClickHSlider.h"
#include "skin/CTextLabel.h"
#include "skin/GdiHandles.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"
#include "skin/StateImages.h"

class CDpiSettingWnd : public CWnd {
public:
    // The picture files in the skins folder: the row's shape and the slider's thumb.
    static constexpr const wchar_t* kMaskFile = L"DPI_Window_Mask.bmp";
    static constexpr const wchar_t* kThumbFile = L"scroll_arrow_down.bmp";
    // The children's identifiers inside the row (the slider's is kDpiStageSliderControlId).
    static constexpr UINT kSelectId = 301;
    static constexpr UINT kEnableId = 302;

    void setCaption(const wchar_t* caption) { m_caption = caption ? caption : L""; }
    const std::wstring& caption() const { return m_caption; }
    // Where the children sit, in the row's client pixels; an empty rectangle gives a child
    // without area. The enable button keeps an empty rectangle unless setEnableRect gives one.
    void setLayout(const RECT& select, const RECT& caption, const RECT& slider,
                   const RECT& valueLabel);
    void setEnableRect(const RECT& enable) { m_enableRect = enable; }

    // Creates the row visible at `rect` in the parent; `skinsFolder` ends in a backslash.
    bool create(const RECT& rect, CWnd* parent, UINT id, const std::wstring& skinsFolder);
    // Cuts the row's state images out of the page's screens at `rect` (the row's rectangle in
    // the page), and the children's at their places inside it.
    void setStateImages(const ScreenImages& screens, const RECT& rect);

    void setValue(int value);
    void setEnabled(int enabled);
    void setCurrent(int current);

    int value() const { return m_row.value(); }
    int enabled() const { return m_row.enabled() ? 1 : 0; }
    int current() const { return m_row.current() ? 1 : 0; }
    CBitmapBtn& selectButton() { return m_select; }
    CBitmapBtn& enableButton() { return m_enable; }
    CClickHSlider& slider() { return m_slider; }
    CTextLabel& valueLabel() { return m_label; }
    // The picture last painted (the down image while current, else the normal one).
    HBITMAP stateImage(StateImages::Image which) const { return m_images.Get(which); }

    // Draws what its paint draws, inside the row's shape.
    bool PaintInto(HDC dc) override;

protected:
    // The row's picture with its caption (`dc` clipped by the caller).
    void DrawRow(HDC dc);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnSliderPos(WPARAM wParam, LPARAM lParam);
    void OnSelectClicked();
    void OnEnableClicked();

private:
    void Notify(std::uint32_t word);
    void ShowValueText();
    void EnableChildren(bool enabled);

    std::wstring m_caption = L"DPI SETTING#1";
    RECT m_captionRect{};
    RECT m_selectRect{};
    RECT m_enableRect{};
    RECT m_sliderRect{};
    RECT m_labelRect{};
    std::wstring m_skinsFolder;
    HWND m_notify = nullptr;
    UINT m_id = 0;
    thrymax::DpiStageRow m_row;
    bool m_valueShown = false;  // slider and label show the row's value
    StateImages m_images;
    // The row's shape, from the mask file every row shares.
    std::unique_ptr<MaskShapeUse> m_shape;
    CBitmapBtn m_select;
    CBitmapBtn m_enable;
    CClickHSlider m_slider;
    CTextLabel m_label;

    DECLARE_MESSAGE_MAP()
};
