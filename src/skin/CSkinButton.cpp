#include "skin/CSkinButton.h"

#include <windowsx.h>
#include <commctrl.h>

#include "skin/SkinMessages.h"

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_ENABLE, OnEnable)
ON_MESSAGE(BM_SETSTATE, OnSetState)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
END_MESSAGE_MAP()

void CSkinButton::SetStateImages(const ScreenImages& screens, const RECT& rect) {
    m_images.Cut(m_hWnd, screens, rect);
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
}

void CSkinButton::PreSubclassWindow() {
    DWORD style = GetStyle();
    DWORD next = (style & ~(DWORD{BS_TYPEMASK} | WS_TABSTOP)) | BS_OWNERDRAW;
    if (next != style) {
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
}

bool CSkinButton::Repaint() {
    if (!m_hWnd) return false;
    if (!::IsWindowVisible(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return false;
    }
    WindowDC dc(m_hWnd);
    if (!dc.get()) {
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return false;
    }
    return PaintInto(dc.get());
}

bool CSkinButton::PaintInto(HDC dc) {
    if (!m_hWnd || !dc) return false;
    // The button class's own answer, without the round of a sent message.
    const UINT state =
        m_pfnSuper ? static_cast<UINT>(DefWindowProc(BM_GETSTATE, 0, 0)) : GetState();
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID());
    dis.itemAction = ODA_DRAWENTIRE;
    if (state & BST_PUSHED) dis.itemState |= ODS_SELECTED;
    if (state & BST_FOCUS) dis.itemState |= ODS_FOCUS;
    if (!::IsWindowEnabled(m_hWnd)) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = m_hWnd;
    dis.hDC = dc;
    ::GetClientRect(m_hWnd, &dis.rcItem);
    DrawItem(&dis);
    return true;
}

BOOL CSkinButton::PreTranslateMessage(MSG* msg) {
    m_tooltip.RelayEvent(msg);
    return CButton::PreTranslateMessage(msg);
}

void CSkinButton::SetChecked(int checked) {
    checked = checked ? 1 : 0;
    if (checked == m_checked) return;
    m_checked = checked;
    Repaint();
}

void CSkinButton::PostHover(int on) {
    ::PostMessageW(::GetParent(m_hWnd), WM_SKIN_HOVER, static_cast<WPARAM>(on),
                   static_cast<LPARAM>(m_itemValue));
}

void CSkinButton::EnsureTooltip() {
    if (m_tooltip.m_hWnd || !m_hWnd) return;
    if (m_tooltip.Create(this)) m_tooltip.Activate(FALSE);
}

void CSkinButton::SetToolText(const wchar_t* text) {
    if (!m_tooltip.m_hWnd) return;
    TTTOOLINFOW info{};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.hwnd = m_hWnd;
    info.uId = 1;
    info.lpszText = const_cast<LPWSTR>(text);
    if (m_tooltip.SendMessage(TTM_GETTOOLCOUNT) == 0) {
        ::GetClientRect(m_hWnd, &info.rect);
        m_tooltip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_tooltip.SendMessage(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

LRESULT CSkinButton::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const LRESULT result = Default();
    const bool leftHeld = (wParam & MK_LBUTTON) != 0;
    if (leftHeld && !m_hover) return result;
    const HWND parent = ::GetParent(m_hWnd);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    if (::GetCapture() != m_hWnd && ::GetActiveWindow() && (owner || parent)) {
        m_hover = 1;
        PostHover(1);
        ::SetCapture(m_hWnd);
        Repaint();
        return result;
    }
    POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &cursor);
    const HWND under = ::WindowFromPoint(cursor);
    if (!under || under == m_hWnd) return result;
    if (m_hover) {
        m_hover = 0;
        PostHover(0);
        Repaint();
    }
    if (!leftHeld) ::ReleaseCapture();
    return result;
}

LRESULT CSkinButton::OnCaptureChanged(WPARAM, LPARAM) {
    if (m_hover) {
        // Only our own capture: the window that takes the capture over keeps it.
        if (::GetCapture() == m_hWnd) ::ReleaseCapture();
        Repaint();
    }
    return Default();
}

LRESULT CSkinButton::OnKillFocus(WPARAM, LPARAM) {
    const LRESULT result = Default();
    m_hover = 0;
    PostHover(0);
    Repaint();
    return result;
}

LRESULT CSkinButton::OnEraseBkgnd(WPARAM, LPARAM) { return 0; }

// The button class would paint the new look through the whole owner-draw round trip; the look
// is the button's own, so it is drawn here at once.
LRESULT CSkinButton::OnEnable(WPARAM, LPARAM) {
    Repaint();
    return 0;
}

// The button class leaves the pushed or released look to a later paint, and a menu opened by the
// click would hold that paint back until the menu has nothing else to do: the label would still
// look pressed beside the open menu. The look is drawn at once instead, and that paint is done.
LRESULT CSkinButton::OnSetState(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (Repaint()) ::ValidateRect(m_hWnd, nullptr);
    return result;
}

void CSkinButton::ActivateOwner() {
    HWND target = ::GetWindow(m_hWnd, GW_OWNER);
    if (!target) target = ::GetParent(m_hWnd);
    if (target && target != ::GetActiveWindow()) ::SetActiveWindow(target);
}

LRESULT CSkinButton::OnLButtonDown(WPARAM, LPARAM) {
    ActivateOwner();
    return Default();
}

// The button class turns a second press within the double-click time on an owner-drawn button
// into BN_DOUBLECLICKED and no click. Every skinned button is owner-drawn but is pressed as a push
// button: the second press is a press like the first, and its release a click.
LRESULT CSkinButton::OnLButtonDblClk(WPARAM wParam, LPARAM lParam) {
    ActivateOwner();
    return DefWindowProc(WM_LBUTTONDOWN, wParam, lParam);
}
