/*
 * Builds a four-state, captioned button on the shaped press tracking of its base window. A press
 * takes the mouse capture and enters the pressed state only inside the shape. The release toggles
 * the checked flag in toggle mode, returns to normal, posts hover off, and sends WM_COMMAND to the
 * parent when the release point is inside the shape. Moves without the left button take the
 * capture to follow hover, and give it back once another window is under the cursor.
 */
#include "skin/CRgnButton.h"

#include <windowsx.h>

#include "skin/CaptionPainter.h"
#include "skin/PaintSurface.h"
#include "skin/SkinMessages.h"

BEGIN_MESSAGE_MAP(CRgnButton, CRgnWnd)
ON_MESSAGE(WM_LBUTTONUP, OnRelease)
ON_MESSAGE(WM_MOUSEMOVE, OnButtonMouseMove)
ON_MESSAGE(WM_PAINT, OnButtonPaint)
ON_MESSAGE(WM_LBUTTONDOWN, OnPress)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnPress)
END_MESSAGE_MAP()

void CRgnButton::SetCaption(const wchar_t* text) {
    m_caption = text ? text : L"";
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CRgnButton::SetFontSize(int size, int second) {
    m_fontSize = size;
    m_fontSize2 = second;
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

StateImages::Image CRgnButton::ChooseImage() const {
    // The checked flag wins over every state: a checked toggle button shows the down image even
    // while hovered or disabled.
    if (m_checked) return StateImages::kDown;
    switch (m_state) {
        case kStateHover:
            return StateImages::kOver;
        case kStatePressed:
            return StateImages::kDown;
        case kStateDisabled:
            return StateImages::kDisable;
        default:
            return StateImages::kNormal;
    }
}

// Posted, so the parent sees it after the current message; wParam is 1 for on and 0 for off.
void CRgnButton::PostHover(int on) {
    ::PostMessageW(::GetParent(m_hWnd), WM_SKIN_HOVER, static_cast<WPARAM>(on),
                   static_cast<LPARAM>(m_itemValue));
}

LRESULT CRgnButton::OnPress(WPARAM, LPARAM lParam) {
    m_pressed = 1;
    ::SetCapture(m_hWnd);
    // A press outside the shape leaves the state as it was and clears m_inside, but still takes
    // the capture so that the release comes here.
    if (InHitRegion(lParam))
        m_state = kStatePressed;
    else
        m_inside = 0;
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    return Default();
}

LRESULT CRgnButton::OnRelease(WPARAM, LPARAM lParam) {
    // Only a press that began inside the shape flips the flag, since only that sets kStatePressed
    // and held-button moves leave it alone; a release outside then still toggles but sends no
    // command.
    if (m_toggleMode && m_state == kStatePressed) m_checked = m_checked ? 0 : 1;
    m_pressed = 0;
    m_inside = 0;
    m_state = kStateNormal;
    PostHover(0);
    ::ReleaseCapture();
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    // Default runs before the command, so the parent handles WM_COMMAND with the capture already
    // given back.
    const LRESULT result = Default();
    const HWND parent = ::GetParent(m_hWnd);
    if (InHitRegion(lParam) && parent) {
        ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0),
                       reinterpret_cast<LPARAM>(m_hWnd));
    }
    return result;
}

LRESULT CRgnButton::OnButtonMouseMove(WPARAM wParam, LPARAM lParam) {
    TrackPress(lParam);
    const LRESULT result = Default();
    if (wParam & MK_LBUTTON) return result;
    const HWND parent = ::GetParent(m_hWnd);
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // First move while not holding the capture, with an active window and an owner or parent:
    // enter hover and take the capture so moves off the button still arrive here.
    if (::GetCapture() != m_hWnd && ::GetActiveWindow() && (owner || parent)) {
        m_state = kStateHover;
        PostHover(1);
        ::SetCapture(m_hWnd);
        ::InvalidateRect(m_hWnd, nullptr, FALSE);
        return result;
    }
    // While the capture is held, the client point becomes a screen point to find the window under
    // the cursor.
    POINT cursor{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ::ClientToScreen(m_hWnd, &cursor);
    const HWND under = ::WindowFromPoint(cursor);
    if (!under || under == m_hWnd) return result;
    m_state = kStateNormal;
    PostHover(0);
    ::InvalidateRect(m_hWnd, nullptr, FALSE);
    ::ReleaseCapture();
    return result;
}

LRESULT CRgnButton::OnButtonPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    if (paint.get()) DrawButton(paint.get());
    return 0;
}

bool CRgnButton::PaintInto(HDC dc) {
    if (!m_hWnd || !dc) return false;
    ShapeClip clip(dc, m_hitRegion.get());
    return DrawButton(dc);
}

bool CRgnButton::DrawButton(HDC dc) {
    // The state follows the enabled flag at each draw: a disabled window is drawn disabled, and an
    // enabled one left in kStateDisabled goes back to normal.
    if (!::IsWindowEnabled(m_hWnd))
        m_state = kStateDisabled;
    else if (m_state == kStateDisabled)
        m_state = kStateNormal;
    const Image which = ChooseImage();
    const HBITMAP image = m_images.Get(which);
    BITMAP bm{};
    if (!image || !::GetObjectW(image, sizeof(bm), &bm)) return false;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    Caption caption;
    caption.text = &m_caption;
    caption.width = static_cast<float>(client.right);
    caption.height = static_cast<float>(client.bottom);
    caption.size = static_cast<float>(m_fontSize);
    // The colour follows the chosen image, not m_state, so a checked button uses the pressed
    // colour.
    caption.colour = which == StateImages::kOver      ? m_hoverColour
                     : which == StateImages::kDisable ? m_disabledColour
                     : which == StateImages::kDown    ? m_pressedColour
                                                      : m_normalColour;
    caption.hAlign = 1;
    caption.oneLine = false;
    PaintCaptioned(dc, bm.bmWidth, bm.bmHeight, image, caption);
    return true;
}
