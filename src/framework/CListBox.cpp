/*
 * Creates the platform LISTBOX control, reads item text and hit-tests points, and passes the four
 * reflected owner-draw messages to the list's virtual hooks.
 */
#include "framework/CListBox.h"

BEGIN_MESSAGE_MAP(CListBox, CWnd)
ON_REFLECT(WM_DRAWITEM, OnReflectDrawItem)
ON_REFLECT(WM_MEASUREITEM, OnReflectMeasureItem)
ON_REFLECT(WM_COMPAREITEM, OnReflectCompareItem)
ON_REFLECT(WM_DELETEITEM, OnReflectDeleteItem)
END_MESSAGE_MAP()

bool CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"LISTBOX", L"", style, rect, parent, id);
}

std::wstring CListBox::GetText(int i) const {
    int n = GetTextLen(i);
    if (n == LB_ERR) return std::wstring();
    // Sized from the length first, so the text and its NUL fit; it is then trimmed to the count
    // LB_GETTEXT reports, and is empty on LB_ERR.
    std::wstring s(static_cast<size_t>(n) + 1, L'\0');
    int got = Send(LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return s;
}

int CListBox::ItemFromPoint(POINT p, BOOL* outside) const {
    DWORD r = static_cast<DWORD>(::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y)));
    // The high word is nonzero when the point lies outside every item; the low word is the nearest
    // item's index.
    if (outside) *outside = HIWORD(r) != 0;
    return LOWORD(r);
}

LRESULT CListBox::OnReflectDrawItem(WPARAM, LPARAM lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CListBox::OnReflectMeasureItem(WPARAM, LPARAM lParam) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CListBox::OnReflectCompareItem(WPARAM, LPARAM lParam) {
    // The compare result goes back as is and decides the sorted order.
    return CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
}

LRESULT CListBox::OnReflectDeleteItem(WPARAM, LPARAM lParam) {
    DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam));
    return TRUE;
}
