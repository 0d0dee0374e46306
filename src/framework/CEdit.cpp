/*
 * Creates the platform EDIT control and reads its selection as character offsets.
 */
#include "framework/CEdit.h"

bool CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(L"EDIT", L"", style, rect, parent, id);
}

void CEdit::GetSel(int& start, int& end) const {
    // EM_GETSEL writes start and end into DWORDs, which are then narrowed to int.
    DWORD s = 0, e = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    start = static_cast<int>(s);
    end = static_cast<int>(e);
}
