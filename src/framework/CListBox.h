/*
 * Wraps a platform list box as thin message senders that return the platform's results unchanged,
 * with LB_ERR (-1) on failure. The owner-draw hooks do nothing by default, and CompareItem returns
 * 0, so all items compare equal until a subclass overrides it.
 */
#pragma once
// CListBox: a list box; owner-drawn lists receive WM_DRAWITEM, WM_MEASUREITEM, WM_COMPAREITEM and
// WM_DELETEITEM (reflected from the parent) in the virtual functions below. LBN_DBLCLK and other
// notifications can be handled by the control with ON_CONTROL_REFLECT.
#include <string>

#include "framework/CWnd.h"

class CListBox : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
    virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
    virtual void DeleteItem(LPDELETEITEMSTRUCT) {}

    int GetCount() const { return Send(LB_GETCOUNT); }
    int GetCurSel() const { return Send(LB_GETCURSEL); }
    // An index of -1 clears the selection.
    int SetCurSel(int i) { return Send(LB_SETCURSEL, static_cast<WPARAM>(i)); }
    int GetTopIndex() const { return Send(LB_GETTOPINDEX); }
    int SetTopIndex(int i) { return Send(LB_SETTOPINDEX, static_cast<WPARAM>(i)); }
    // Returns the new item's index, which in a sorted list need not be the last one.
    int AddString(LPCWSTR s) { return Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)); }
    int InsertString(int i, LPCWSTR s) {
        return Send(LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s));
    }
    int DeleteString(int i) { return Send(LB_DELETESTRING, static_cast<WPARAM>(i)); }
    void ResetContent() { Send(LB_RESETCONTENT); }
    // Sent at full width rather than through Send, whose int would cut a pointer-sized value.
    DWORD_PTR GetItemData(int i) const {
        return static_cast<DWORD_PTR>(
            ::SendMessageW(m_hWnd, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
    }
    int SetItemData(int i, DWORD_PTR data) {
        return Send(LB_SETITEMDATA, static_cast<WPARAM>(i), static_cast<LPARAM>(data));
    }
    std::wstring GetText(int i) const;
    int GetTextLen(int i) const { return Send(LB_GETTEXTLEN, static_cast<WPARAM>(i)); }
    int GetItemRect(int i, RECT* r) const {
        return Send(LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(r));
    }
    int GetItemHeight(int i) const { return Send(LB_GETITEMHEIGHT, static_cast<WPARAM>(i)); }
    // The height goes in the low word of lParam; the index matters only in a variable-height
    // owner-drawn list.
    int SetItemHeight(int i, UINT h) {
        return Send(LB_SETITEMHEIGHT, static_cast<WPARAM>(i), MAKELPARAM(h, 0));
    }
    int ItemFromPoint(POINT p, BOOL* outside) const;

protected:
    // Every result is narrowed to int, which suits counts, indexes and LB_ERR but not item data.
    int Send(UINT m, WPARAM w = 0, LPARAM l = 0) const {
        return static_cast<int>(::SendMessageW(m_hWnd, m, w, l));
    }
    LRESULT OnReflectDrawItem(WPARAM, LPARAM lParam);
    LRESULT OnReflectMeasureItem(WPARAM, LPARAM lParam);
    LRESULT OnReflectCompareItem(WPARAM, LPARAM lParam);
    LRESULT OnReflectDeleteItem(WPARAM, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};
