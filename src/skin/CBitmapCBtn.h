#pragma once
// CBitmapCBtn: the colour-swatch button. The same images and hover tracking as CBitmapBtn,
// plus a solid colour inside the button and a two-pixel frame in that colour while hovered or
// checked. Its tooltip text is kept but the tooltip stays inactive (the window is made when the
// mouse first arrives).
//
// Creation: Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, parent, id), then
// SetStateImages and SetColour (CSkinWindow::AddColourButton does the first two).
#include <string>

#include "skin/CSkinButton.h"

class CBitmapCBtn : public CSkinButton {
public:
    void SetTooltip(const wchar_t* text, BOOL activate);
    const std::wstring& GetTooltipText() const { return m_tooltipText; }
    void SetColour(COLORREF colour);
    COLORREF GetColour() const { return m_colour; }

    // The state image shown for a draw request in the given state.
    Image ChooseImage(bool pressed, bool disabled) const;

    void PreSubclassWindow() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

protected:
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);

    COLORREF m_colour = 0;
    int m_verticalInset = 3;
    int m_horizontalInset = 3;
    std::wstring m_tooltipText;

private:
    // Makes the tooltip window and gives it the text kept by SetTooltip, once.
    void ApplyPendingTooltip();
    bool m_tipPending = false;

    DECLARE_MESSAGE_MAP()
};
