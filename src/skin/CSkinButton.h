#pragma once
// CSkinButton: what the two skinned push buttons (CBitmapBtn, CBitmapCBtn) share: four state
// images cut from the window's screen images, the owner-draw style without a tab stop, hover
// tracking with mouse capture that reports WM_SKIN_HOVER to the parent, the checked flag and a
// tooltip with one tool that sees every message of the button.
#include "framework/CButton.h"
#include "framework/CToolTipCtrl.h"
#include "skin/GdiHandles.h"
#include "skin/StateImages.h"

class CSkinButton : public CButton {
public:
    using Image = StateImages::Image;

    // Cuts the four state images out of the window's screen images at `rect` (the button's
    // rectangle in the window), then removes the border and tab-stop styles.
    void SetStateImages(const ScreenImages& screens, const RECT& rect);
    // Shows the down image while set; repaints when the flag changes.
    void SetChecked(int checked);
    int GetChecked() const { return m_checked; }
    int IsHover() const { return m_hover; }
    HBITMAP GetImage(Image which) const { return m_images.Get(which); }
    const CToolTipCtrl& Tooltip() const { return m_tooltip; }

    // Sent with every hover notification (pages store an index here).
    int m_itemValue = 0;

    // Forces the owner-draw style (other low-word style bits kept) and drops the tab stop.
    void PreSubclassWindow() override;
    // Lets the tooltip see every message.
    BOOL PreTranslateMessage(MSG* msg) override;
    // Draws the button as the button class would ask it to (DrawItem in the state it reports).
    bool PaintInto(HDC dc) override;

protected:
    // Posts WM_SKIN_HOVER (on, m_itemValue) to the parent.
    void PostHover(int on);
    // Creates the tooltip (inactive) when there is none yet.
    void EnsureTooltip();
    // Registers the client rectangle as tool 1 with `text` when the tooltip has no tool yet,
    // then sets tool 1's text.
    void SetToolText(const wchar_t* text);
    // Shows a change of look. A visible button is painted at once, through its own display
    // context, with the picture a paint would give (DrawItem in the state the button class
    // reports); a hidden one is left to the paint that comes when it shows. A paint cycle
    // (invalidate, WM_PAINT, the button class asking its parent to draw) costs several round
    // trips to the window system, many times the copy of a kept picture. True when painted now.
    bool Repaint();

    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnable(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetState(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDblClk(WPARAM wParam, LPARAM lParam);
    // Makes the window the button belongs to the active one, as a press on it does.
    void ActivateOwner();

    CToolTipCtrl m_tooltip;
    int m_checked = 0;
    int m_hover = 0;
    StateImages m_images;

    DECLARE_MESSAGE_MAP()
};
