/*
 * Shows one line of caption over a solid colour and shares its help text on hover; the value
 * stored with the text is never drawn, and painting goes through the caption painter's fill path,
 * which keeps finished pictures keyed by text, size and colour.
 */
#include "skin/CTextLabel.h"

#include "skin/GdiHandles.h"
#include "skin/SkinMessages.h"
#include "skin/CaptionPainter.h"
#include "skin/SkinText.h"

BEGIN_MESSAGE_MAP(CTextLabel, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
END_MESSAGE_MAP()

bool CTextLabel::Create(const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void CTextLabel::SetLabelText(const wchar_t* text, int value) {
    m_text = text ? text : L"";
    m_value = value;
    // Invalidated without erasing, since the paint fills the whole client area.
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CTextLabel::OnCreate(WPARAM, LPARAM) {
    const LRESULT result = Default();
    ::GetClientRect(m_hWnd, &m_clientRect);
    return result;
}

LRESULT CTextLabel::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    PaintInto(paint.get());
    return 0;
}

bool CTextLabel::PaintInto(HDC dc) {
    if (!m_hWnd || !dc) return false;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    Caption caption;
    caption.text = &m_text;
    caption.width = static_cast<float>(client.right);
    caption.height = static_cast<float>(client.bottom);
    caption.size = 10;
    caption.colour = RGB(255, 255, 255);
    caption.hAlign = 1;
    caption.oneLine = true;
    // With a fill colour the finished picture is kept, so an unchanged label is copied instead of
    // drawn again.
    PaintCaptioned(dc, client.right, client.bottom, m_backgroundColour, caption);
    return true;
}

LRESULT CTextLabel::OnMouseMove(WPARAM, LPARAM) {
    // With help off nothing is shared; otherwise only a change of the shared text posts.
    if (m_helpEnabled &&
        ::CompareStringOrdinal(m_helpText.c_str(), static_cast<int>(m_helpText.size()),
                               HoverHelpText.c_str(), static_cast<int>(HoverHelpText.size()),
                               TRUE) != CSTR_EQUAL) {
        HoverHelpText = m_helpText;
        if (m_helpWindow) ::PostMessageW(m_helpWindow, WM_HOVER_HELP, 1, 0);
    }
    return Default();
}
