#pragma once
// CTextLabel: a filled rectangle with one centred line of white text. Moving the mouse over it
// shares its hover-help text (HoverHelpText) and tells the help window it was handed (the main
// window) with WM_HOVER_HELP.
//
// Use: Create(rect, parent), SetLabelText(text, value), SetHelpText(text), SetHelpWindow(window).
#include <string>

#include "framework/CWnd.h"

class CTextLabel : public CWnd {
public:
    // A visible child window at `rect`.
    bool Create(const RECT& rect, CWnd* parent, UINT id = 0);
    // Stores the text and the value that goes with it (not drawn) and repaints.
    void SetLabelText(const wchar_t* text, int value);
    void SetHelpText(const wchar_t* text) { m_helpText = text ? text : L""; }
    // The window told about hover help; none: the text is shared but nobody is told.
    void SetHelpWindow(HWND window) { m_helpWindow = window; }
    const std::wstring& GetLabelText() const { return m_text; }
    int GetValue() const { return m_value; }
    const std::wstring& GetHelpText() const { return m_helpText; }

    // Hover help on (1) or off (0); the background colour (0x00BBGGRR).
    int m_helpEnabled = 1;
    COLORREF m_backgroundColour = RGB(2, 2, 2);

    // Draws what its paint draws.
    bool PaintInto(HDC dc) override;

protected:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);

    RECT m_clientRect{0, 0, 0, 0};
    std::wstring m_text;
    int m_value = 0;
    std::wstring m_helpText;
    HWND m_helpWindow = nullptr;

    DECLARE_MESSAGE_MAP()
};
