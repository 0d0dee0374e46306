#pragma once
// CBmpEdit: the single-line text field of the skinned windows. Its own colours and font,
// vertically centred text, an optional digits-only filter; Enter and Escape are swallowed
// unless accepted. It tells its parent about every text change with the registered
// "BitmapEdit_KillFocus" message and about the loss of the focus with WM_EDIT_DONE, both posted
// with wParam 0 and lParam 0; the parent gets no EN_CHANGE or EN_KILLFOCUS.
//
// Creation: Create(style, rect, parent, id), set the colours, then ApplyFont().
// Enter never reaches it unless accepted, so it keeps one line.
#include "framework/CEdit.h"
#include "skin/GdiHandles.h"

class CBmpEdit : public CEdit {
public:
    // Creates the field as a one-line multi-line edit: the platform moves the text by the
    // formatting rectangle (which centres it vertically) only in multi-line edits.
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void ApplyFont();
    void SetNumericFilter(int on) { m_numericFilter = on ? 1 : 0; }
    void SetColours(COLORREF text, COLORREF background);

    BOOL PreTranslateMessage(MSG* msg) override;

    int m_fontHeight = 16;
    int m_fontWidth = 0;
    int m_acceptEnterEscape = 0;
    COLORREF m_textColour = RGB(255, 255, 255);
    COLORREF m_backColour = RGB(77, 77, 77);

protected:
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    void OnReflectKillFocus();
    LRESULT OnVScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    void OnReflectChange();
    LRESULT OnChar(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetText(WPARAM wParam, LPARAM lParam);

    void CreateFieldFont();
    // Moves the formatting rectangle so that one line of the field's font sits in the middle.
    void CentreText(HDC dc, bool redraw);
    void PostToParent(UINT message);

    GdiObject<HBRUSH> m_backBrush;
    GdiFont m_font;
    int m_numericFilter = 0;

    DECLARE_MESSAGE_MAP()
};
