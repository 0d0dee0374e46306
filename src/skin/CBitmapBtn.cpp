#include "skin/CBitmapBtn.h"

#include "skin/CaptionLayout.h"
#include "skin/SkinText.h"

BEGIN_MESSAGE_MAP(CBitmapBtn, CSkinButton)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
END_MESSAGE_MAP()

void CBitmapBtn::SetTooltip(const wchar_t* text, BOOL activate) {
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
    if (!m_tooltip.m_hWnd) return;
    SetToolText(m_tipText.c_str());
    m_tooltip.Activate(m_tipActive);
    m_tipPending = false;
}

void CBitmapBtn::SetText(const wchar_t* caption) {
    m_caption = caption ? caption : L"";
    if (m_hWnd) Repaint();
}

void CBitmapBtn::SetTextColours(COLORREF normal, COLORREF hover, COLORREF pressed,
                                COLORREF disabled) {
    m_normalColour = normal;
    m_hoverColour = hover;
    m_pressedColour = pressed;
    m_disabledColour = disabled;
    if (m_hWnd) Repaint();
}

void CBitmapBtn::SetFontSize(int size, int second) {
    m_fontSize = size;
    m_fontSize2 = second;
    if (m_hWnd) Repaint();
}

void CBitmapBtn::SetHover(int hover) {
    m_hover = hover;
    PostHover(hover);
}

CSkinButton::Image CBitmapBtn::ChooseImage(bool pressed, bool disabled) const {
    if (m_toggleMode) {
        if (disabled) return kDisable;
        if (m_checked) return kDown;
        return m_hover ? kOver : kNormal;
    }
    if (m_checked) return disabled ? kDisable : kDown;
    if (pressed) return kDown;
    if (m_hover) return kOver;
    return disabled ? kDisable : kNormal;
}

COLORREF CBitmapBtn::ChooseTextColour(bool pressed, bool disabled) const {
    if (m_hover) return m_hoverColour;
    if (disabled) return m_disabledColour;
    if (pressed || m_checked) return m_pressedColour;
    return m_normalColour;
}

void CBitmapBtn::PreSubclassWindow() {
    DWORD style = GetStyle();
    DWORD next = (style & ~(DWORD{BS_TYPEMASK} | WS_TABSTOP)) | BS_OWNERDRAW;
    if (next != style) {
        ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(next));
        Repaint();
    }
}

BOOL CBitmapBtn::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        EnsureTooltip();
        ApplyPendingTooltip();
    }
    m_tooltip.RelayEvent(msg);
    return CSkinButton::PreTranslateMessage(msg);
}

void CBitmapBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    const HBITMAP image = m_images[ChooseImage(pressed, disabled)].get();
    if (!image) return;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC dc = dis->hDC;
    MemoryDC imageDC(dc);
    if (!imageDC) return;
    SelectGuard selectImage(imageDC.get(), image);
    if (m_caption.empty()) {
        ::BitBlt(dc, 0, 0, width, height, imageDC.get(), 0, 0, SRCCOPY);
        return;
    }
    MemoryDC bufferDC(dc);
    GdiBitmap buffer(::CreateCompatibleBitmap(dc, width, height));
    if (!bufferDC || !buffer) return;
    SelectGuard selectBuffer(bufferDC.get(), buffer.get());
    ::BitBlt(bufferDC.get(), 0, 0, width, height, imageDC.get(), 0, 0, SRCCOPY);

    const CaptionLayout layout =
        CaptionLayoutFor(m_captionLayout, client.left, client.top, client.right, client.bottom);
    SkinTextParams text;
    text.dc = bufferDC.get();
    text.text = m_caption.c_str();
    text.x = static_cast<float>(layout.x);
    text.y = static_cast<float>(layout.y);
    text.width = static_cast<float>(layout.width);
    text.height = static_cast<float>(layout.height);
    text.size = static_cast<float>(m_fontSize);
    text.colour = ArgbFromColour(ChooseTextColour(pressed, disabled));
    text.style = 0;
    text.hAlign = layout.hAlign;
    text.vAlign = 1;
    text.oneLine = layout.oneLine ? 1 : 0;
    text.ellipsis = 1;
    DrawSkinText(text);
    ::BitBlt(dc, 0, 0, width, height, bufferDC.get(), 0, 0, SRCCOPY);
}

LRESULT CBitmapBtn::OnLButtonUp(WPARAM, LPARAM) {
    if (!m_toggleMode) return Default();
    m_checked = m_checked ? 0 : 1;
    Repaint();
    ::SendMessageW(::GetParent(m_hWnd), WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), 0),
                   reinterpret_cast<LPARAM>(m_hWnd));
    return 0;
}
