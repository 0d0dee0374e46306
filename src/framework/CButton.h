/*
 * Wraps a platform button as thin message senders for check state, highlight and style, with draw
 * and measure hooks that do nothing unless an owner-drawn subclass overrides them.
 */
#pragma once
// CButton: a push button, check box or owner-drawn button. Owner-drawn buttons receive their
// WM_DRAWITEM (reflected from the parent) in DrawItem.
#include "framework/CWnd.h"

class CButton : public CWnd {
public:
    bool Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}

    // The check state is 0 for unchecked, 1 for checked and 2 for indeterminate.
    int GetCheck() const { return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int check) { ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(check), 0); }
    UINT GetState() const { return static_cast<UINT>(::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0)); }
    void SetState(BOOL highlight) { ::SendMessageW(m_hWnd, BM_SETSTATE, highlight, 0); }
    // Button styles sit in the low word of the window style; the mask drops the general window
    // bits.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) {
        ::SendMessageW(m_hWnd, BM_SETSTYLE, style, redraw);
    }

protected:
    LRESULT OnReflectDrawItem(WPARAM, LPARAM lParam);
    LRESULT OnReflectMeasureItem(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
