#pragma once
// CBitmapBtn: the skinned push button of every window. Four state images, an optional caption
// drawn over the image, hover reporting to the parent (WM_SKIN_HOVER), an optional toggle
// (check-button) behaviour and a tooltip.
//
// Creation: Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, parent, id), then
// SetStateImages with the window's screen images (CSkinWindow::AddBitmapButton does both).
#include <string>

#include "skin/CSkinButton.h"

class CBitmapBtn : public CSkinButton {
public:
    void SetTooltip(const wchar_t* text, BOOL activate);
    void SetText(const wchar_t* caption);
    const std::wstring& GetText() const { return m_caption; }
    void SetTextColours(COLORREF normal, COLORREF hover, COLORREF pressed, COLORREF disabled);
    void SetFontSize(int size, int second);
    void SetToggleMode(int toggle) { m_toggleMode = toggle ? 1 : 0; }
    int GetToggleMode() const { return m_toggleMode; }
    // Stores the hover flag and posts WM_SKIN_HOVER with it.
    void SetHover(int hover);

    // The state image shown for a draw request in the given state.
    Image ChooseImage(bool pressed, bool disabled) const;
    // The caption colour for the state.
    COLORREF ChooseTextColour(bool pressed, bool disabled) const;

    // Where and how the caption is placed (4 to 8); owners set it directly after creation.
    int m_captionLayout = 4;

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);

    // Tooltip text and state given before the tooltip window exists.
    void ApplyPendingTooltip();
    std::wstring m_tipText;
    BOOL m_tipActive = FALSE;
    bool m_tipPending = false;
    int m_fontSize = 12;
    int m_fontSize2 = 0;  // stored, not used for drawing
    int m_toggleMode = 0;
    COLORREF m_hoverColour = RGB(255, 0, 0);
    COLORREF m_disabledColour = RGB(110, 110, 110);
    COLORREF m_pressedColour = RGB(255, 0, 0);
    COLORREF m_normalColour = RGB(255, 255, 255);
    std::wstring m_caption;

    DECLARE_MESSAGE_MAP()
};
