/*
 * Draws the skinned button from one of its state images and a caption, and handles the toggle
 * click. Setters store their value and repaint only when it changed and the window exists. Tooltip
 * text waits as pending until a mouse message reaches PreTranslateMessage or the tooltip window
 * already exists. DrawItem picks the image and caption colour from the draw state and the hover
 * and checked flags.
 */
#include "skin/CBitmapBtn.h"

#include "skin/CaptionLayout.h"
#include "skin/CaptionPainter.h"

BEGIN_MESSAGE_MAP(CBitmapBtn, CSkinButton)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
END_MESSAGE_MAP()

void CBitmapBtn::SetTooltip(const wchar_t* text, BOOL activate) {
    // Null or empty text is ignored, so any earlier tooltip stays as it was.
    if (!text || !*text) return;
    // The tooltip window is made when the mouse first reaches the button: a window full of
    // buttons then starts without one tooltip window per button.
    m_tipText = text;
    m_tipActive = activate;
    m_tipPending = true;
    if (m_tooltip.m_hWnd) ApplyPendingTooltip();
}

void CBitmapBtn::ApplyPendingTooltip() {
    if (!m_tipPending) return;
    EnsureTooltip();
    // If the tooltip window still does not exist, the text stays pending for the next mouse
    // message.
    if (!m_tooltip.m_hWnd) return;
    SetToolText(m_tipText.c_str());
    m_tooltip.Activate(m_tipActive);
    m_tipPending = false;
}

void CBitmapBtn::SetText(const wchar_t* caption) {
    const wchar_t* text = caption ? caption : L"";
    // The same caption again changes nothing on screen.
    if (m_caption == text) return;
    m_caption = text;
    if (m_hWnd) Repaint();
}

void CBitmapBtn::SetTextColours(COLORREF normal, COLORREF hover, COLORREF pressed,
                                COLORREF disabled) {
    if (normal == m_normalColour && hover == m_hoverColour && pressed == m_pressedColour &&
        disabled == m_disabledColour)
        return;
    m_normalColour = normal;
    m_hoverColour = hover;
    m_pressedColour = pressed;
    m_disabledColour = disabled;
    if (m_hWnd) Repaint();
}

void CBitmapBtn::SetFontSize(int size, int second) {
    if (size == m_fontSize && second == m_fontSize2) return;
    m_fontSize = size;
    m_fontSize2 = second;
    if (m_hWnd) Repaint();
}

void CBitmapBtn::SetHover(int hover) {
    m_hover = hover;
    PostHover(hover);
}

StateImages::Image CBitmapBtn::ChooseImage(bool pressed, bool disabled) const {
    // In toggle mode disabled outranks checked, so a disabled checked toggle shows kDisable.
    if (m_toggleMode) {
        if (disabled) return StateImages::kDisable;
        if (m_checked) return StateImages::kDown;
        return m_hover ? StateImages::kOver : StateImages::kNormal;
    }
    // Outside toggle mode, pressed and hover outrank disabled: a disabled button under the mouse
    // shows kOver.
    if (m_checked) return disabled ? StateImages::kDisable : StateImages::kDown;
    if (pressed) return StateImages::kDown;
    if (m_hover) return StateImages::kOver;
    return disabled ? StateImages::kDisable : StateImages::kNormal;
}

COLORREF CBitmapBtn::ChooseTextColour(bool pressed, bool disabled) const {
    // Hover outranks every other state, disabled and checked included.
    if (m_hover) return m_hoverColour;
    if (disabled) return m_disabledColour;
    if (pressed || m_checked) return m_pressedColour;
    return m_normalColour;
}

BOOL CBitmapBtn::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        EnsureTooltip();
        ApplyPendingTooltip();
    }
    return CSkinButton::PreTranslateMessage(msg);
}

void CBitmapBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const CaptionLayout layout =
        CaptionLayoutFor(m_captionLayout, client.left, client.top, client.right, client.bottom);
    Caption caption;
    caption.text = &m_caption;
    caption.x = static_cast<float>(layout.x);
    caption.y = static_cast<float>(layout.y);
    caption.width = static_cast<float>(layout.width);
    caption.height = static_cast<float>(layout.height);
    caption.size = static_cast<float>(m_fontSize);
    caption.colour = ChooseTextColour(pressed, disabled);
    caption.hAlign = layout.hAlign;
    caption.oneLine = layout.oneLine;
    PaintCaptioned(dis->hDC, client.right - client.left, client.bottom - client.top,
                   m_images.Get(ChooseImage(pressed, disabled)), caption);
}

LRESULT CBitmapBtn::OnLButtonUp(WPARAM, LPARAM) {
    // Outside toggle mode the button's own handling runs. In toggle mode that handling is skipped:
    // the checked flag flips, the button repaints, and the click is reported by sending the parent
    // WM_COMMAND with the control ID and notification code 0, which the parent handles before this
    // returns.
    if (!m_toggleMode) return Default();
    m_checked = m_checked ? 0 : 1;
    Repaint();
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0),
                   reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}
