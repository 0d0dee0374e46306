#pragma once
// CEdit: a single- or multi-line edit control. EN_CHANGE and EN_KILLFOCUS can be handled by the
// control itself with ON_CONTROL_REFLECT in a derived class's table.
#include "framework/CWnd.h"

class CEdit : public CWnd {
public:
    bool Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetLimitText(UINT max) { ::SendMessageW(m_hWnd, EM_SETLIMITTEXT, max, 0); }
    void SetSel(int start, int end) { ::SendMessageW(m_hWnd, EM_SETSEL, start, end); }
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCWSTR text, BOOL undo = FALSE) {
        ::SendMessageW(m_hWnd, EM_REPLACESEL, undo, reinterpret_cast<LPARAM>(text));
    }
    // The edit's modified flag: set by the user's typing, cleared by SetModify(FALSE).
    BOOL GetModify() const { return ::SendMessageW(m_hWnd, EM_GETMODIFY, 0, 0) != 0; }
    void SetModify(BOOL modified) { ::SendMessageW(m_hWnd, EM_SETMODIFY, modified, 0); }
    void SetMargins(UINT left, UINT right) {
        ::SendMessageW(m_hWnd, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                       MAKELONG(left, right));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) {
        return static_cast<BOOL>(::SendMessageW(m_hWnd, EM_SETREADONLY, readOnly, 0));
    }
};
