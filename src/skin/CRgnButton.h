#pragma once
// CRgnButton: a four-state button of irregular shape with a caption. Hover on/off is posted to
// the parent as WM_SKIN_HOVER (lParam m_itemValue); a left-button release inside the shape
// sends WM_COMMAND (identifier, button handle) to the parent, wherever the press was.
//
// Use: SetMaskPath(full path), Create(rect, parent, id), SetStateImages(screens, rect),
// SetCaption(text) (CSkinWindow::AddRegionButton does all four).
#include <string>

#include "skin/CRgnWnd.h"

class CRgnButton : public CRgnWnd {
public:
    enum State { kStateNormal = 0, kStateHover = 1, kStatePressed = 2, kStateDisabled = 3 };

    void SetCaption(const wchar_t* text);
    const std::wstring& GetCaption() const { return m_caption; }
    void SetFontSize(int size, int second);
    int GetState() const { return m_state; }
    // The image painted for the current state and checked flag.
    Image ChooseImage() const;

    // Owners read and write these directly (the main window checks the tab of the shown page).
    int m_toggleMode = 0;
    int m_checked = 0;
    int m_itemValue = 342;

    // Draws what its paint draws, inside its shape.
    bool PaintInto(HDC dc) override;

protected:
    // The button's picture in its present state (`dc` clipped by the caller).
    bool DrawButton(HDC dc);
    void PostHover(int on);

    LRESULT OnPress(WPARAM wParam, LPARAM lParam);
    LRESULT OnRelease(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnButtonPaint(WPARAM wParam, LPARAM lParam);

    std::wstring m_caption;
    int m_state = kStateNormal;
    COLORREF m_hoverColour = RGB(255, 0, 0);
    COLORREF m_disabledColour = RGB(110, 110, 110);
    COLORREF m_pressedColour = RGB(255, 0, 0);
    COLORREF m_normalColour = RGB(255, 255, 255);
    int m_fontSize = 12;
    int m_fontSize2 = 0;  // stored, not used for drawing

    DECLARE_MESSAGE_MAP()
};
