/*
 * Wraps a common-controls tooltip window. Create loads the control classes and makes a topmost
 * popup owned by the parent's window. AddTool, UpdateTipText and RelayEvent then send it tool
 * messages keyed by each tool's own handle.
 */
#include "framework/CToolTipCtrl.h"

#include <commctrl.h>

bool CToolTipCtrl::Create(CWnd* parent, DWORD style) {
    // The common-control classes are loaded once per process, and later calls skip this.
    static bool initialised = false;
    if (!initialised) {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
        ::InitCommonControlsEx(&icc);
        initialised = true;
    }
    m_owner = parent ? parent->m_hWnd : nullptr;
    if (!CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | style, CW_USEDEFAULT,
                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_owner, nullptr))
        return false;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return true;
}

bool CToolTipCtrl::AddTool(HWND tool, LPCWSTR text) {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    // A tool is identified by this hwnd plus its uId, so AddTool and UpdateTipText must choose the
    // same owner; without one, the tool's parent is used.
    ti.hwnd = m_owner ? m_owner : ::GetParent(tool);
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = const_cast<LPWSTR>(text ? text : L"");
    return SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) != 0;
}

void CToolTipCtrl::UpdateTipText(HWND tool, LPCWSTR text) {
    TTTOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = TTF_IDISHWND;
    ti.hwnd = m_owner ? m_owner : ::GetParent(tool);
    ti.uId = reinterpret_cast<UINT_PTR>(tool);
    ti.lpszText = const_cast<LPWSTR>(text ? text : L"");
    SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&ti));
}

void CToolTipCtrl::RelayEvent(MSG* msg) {
    if (m_hWnd) SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg));
}
