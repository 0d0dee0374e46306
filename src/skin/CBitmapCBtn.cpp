/*
 * A colour-swatch button: a state image with a swatch filled in m_colour over it, and a two-pixel
 * ring in the same colour while the mouse is over it or it is checked. A left-button release gets
 * only the default handling. The pending tooltip is applied on the first mouse message, as in
 * CBitmapBtn.
 */
#include "skin/CBitmapCBtn.h"

#include "skin/PaintSurface.h"
#include "skin/SkinMessages.h"

BEGIN_MESSAGE_MAP(CBitmapCBtn, CSkinButton)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
END_MESSAGE_MAP()

LRESULT CBitmapCBtn::OnLButtonUp(WPARAM, LPARAM) { return Default(); }

void CBitmapCBtn::SetTooltip(const wchar_t* text, BOOL) {
    if (!text || !*text) return;
    m_tooltipText = text;
    // The tooltip window is made when the mouse first reaches the swatch, as for CBitmapBtn: a
    // page of swatches then starts without one tooltip window each.
    m_tipPending = true;
    if (m_tooltip.m_hWnd) ApplyPendingTooltip();
}

void CBitmapCBtn::ApplyPendingTooltip() {
    if (!m_tipPending) return;
    EnsureTooltip();
    if (!m_tooltip.m_hWnd) return;
    SetToolText(m_tooltipText.c_str());
    m_tooltip.Activate(FALSE);
    m_tipPending = false;
}

BOOL CBitmapCBtn::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ApplyPendingTooltip();
    return CSkinButton::PreTranslateMessage(msg);
}

void CBitmapCBtn::SetColour(COLORREF colour) {
    if (colour == m_colour) return;
    m_colour = colour;
    if (m_hWnd) Repaint();
}

StateImages::Image CBitmapCBtn::ChooseImage(bool pressed, bool disabled) const {
    // A checked swatch shows kDown only while enabled; pressed still shows kDown when disabled,
    // and hover shows kOver.
    if (m_checked && !disabled) return StateImages::kDown;
    if (pressed) return StateImages::kDown;
    if (m_hover) return StateImages::kOver;
    return disabled ? StateImages::kDisable : StateImages::kNormal;
}

void CBitmapCBtn::PreSubclassWindow() {
    ::PostMessageW(::GetParent(m_hWnd), WM_SKIN_HOVER, 1, 0);
    CSkinButton::PreSubclassWindow();
}

void CBitmapCBtn::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis) return;
    const bool pressed = (dis->itemState & ODS_SELECTED) != 0;
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    HDC dc = dis->hDC;
    // The picture is built off screen and copied to the screen in one BitBlt; if either DC or the
    // bitmap cannot be made, nothing is drawn.
    KeptMemoryDC imageDC;
    KeptMemoryDC bufferDC;
    GdiBitmap buffer = CreatePaintBitmap(w, h);
    if (!imageDC || !bufferDC || !buffer) return;
    SelectGuard selectBuffer(bufferDC.get(), buffer.get());
    if (const HBITMAP image = m_images.Get(ChooseImage(pressed, disabled))) {
        SelectGuard selectImage(imageDC.get(), image);
        ::BitBlt(bufferDC.get(), 0, 0, w, h, imageDC.get(), 0, 0, SRCCOPY);
    }
    if (!disabled && ::IsWindowEnabled(m_hWnd)) {
        // The swatch: the union of the rectangle inset (h, v) and inset (v, h).
        GdiBrush brush(::CreateSolidBrush(m_colour));
        // With w = 20, h = 16 and insets 3 and 2, a covers x 3 to 17, y 2 to 14 and b covers x 2
        // to 18, y 3 to 13: together a rectangle with one pixel cut from each corner.
        RECT a{m_horizontalInset, m_verticalInset, w - m_horizontalInset, h - m_verticalInset};
        RECT b{m_verticalInset, m_horizontalInset, w - m_verticalInset, h - m_horizontalInset};
        ::FillRect(bufferDC.get(), &a, brush.get());
        ::FillRect(bufferDC.get(), &b, brush.get());
        // The ring is drawn only on an enabled swatch.
        if (m_hover || m_checked) {
            GdiPen pen(::CreatePen(PS_SOLID, 1, m_colour));
            SelectGuard selectPen(bufferDC.get(), pen.get());
            HDC d = bufferDC.get();
            // LineTo leaves out its end point, so line(1, 0, w - 1, 0) covers x 1 to w - 2 and the
            // corner pixels stay untouched.
            auto line = [d](int x0, int y0, int x1, int y1) {
                ::MoveToEx(d, x0, y0, nullptr);
                ::LineTo(d, x1, y1);
            };
            // Outer ring without its four corner pixels.
            line(1, 0, w - 1, 0);
            line(1, h - 1, w - 1, h - 1);
            line(0, 1, 0, h - 1);
            line(w - 1, 1, w - 1, h - 1);
            // Inner ring.
            line(1, 1, w - 1, 1);
            line(1, h - 2, w - 1, h - 2);
            line(1, 1, 1, h - 1);
            line(w - 2, 1, w - 2, h - 1);
        }
    }
    ::BitBlt(dc, 0, 0, w, h, bufferDC.get(), 0, 0, SRCCOPY);
}
