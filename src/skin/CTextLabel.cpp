#include "skin/CTextLabel.h"

#include "skin/GdiHandles.h"
#include "skin/SkinMessages.h"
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
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

LRESULT CTextLabel::OnCreate(WPARAM, LPARAM) {
    const LRESULT result = Default();
    ::GetClientRect(m_hWnd, &m_clientRect);
    return result;
}

LRESULT CTextLabel::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    MemoryDC buffer(dc);
    GdiBitmap picture(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (dc && buffer && picture) {
        SelectGuard select(buffer.get(), picture.get());
        GdiBrush brush(::CreateSolidBrush(m_backgroundColour));
        ::FillRect(buffer.get(), &client, brush.get());
        SkinTextParams text;
        text.dc = buffer.get();
        text.text = m_text.c_str();
        text.width = static_cast<float>(client.right);
        text.height = static_cast<float>(client.bottom);
        text.size = 10;
        text.colour = 0xFFFFFFFF;
        text.hAlign = 1;
        text.vAlign = 1;
        text.oneLine = 1;
        text.ellipsis = 1;
        DrawSkinText(text);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, buffer.get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CTextLabel::OnMouseMove(WPARAM, LPARAM) {
    if (m_helpEnabled &&
        ::CompareStringOrdinal(m_helpText.c_str(), static_cast<int>(m_helpText.size()),
                               HoverHelpText.c_str(), static_cast<int>(HoverHelpText.size()),
                               TRUE) != CSTR_EQUAL) {
        HoverHelpText = m_helpText;
        if (m_helpWindow) ::PostMessageW(m_helpWindow, WM_HOVER_HELP, 1, 0);
    }
    return Default();
}
