/*
 * Creates the platform BUTTON control and routes draw and measure requests, reflected back from
 * the parent, to the button's virtual DrawItem and MeasureItem, so a subclass only overrides
 * those.
 */
#include "framework/CButton.h"

BEGIN_MESSAGE_MAP(CButton, CWnd)
ON_REFLECT(WM_DRAWITEM, OnReflectDrawItem)
ON_REFLECT(WM_MEASUREITEM, OnReflectMeasureItem)
END_MESSAGE_MAP()

bool CButton::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
}

// Returns TRUE so the reflected draw request counts as handled.
LRESULT CButton::OnReflectDrawItem(WPARAM, LPARAM lParam) {
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}

LRESULT CButton::OnReflectMeasureItem(WPARAM, LPARAM lParam) {
    MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
    return TRUE;
}
