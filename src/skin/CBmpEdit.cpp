#include "skin/CBmpEdit.h"

#include <string>

#include "skin/SkinMessages.h"
#include "resource.h"
#include "skin/NumericFilter.h"
#include "settings/Utf16Text.h"

namespace {
// "Microsoft YaHei"; the font mapper substitutes an installed face when it is missing.
const wchar_t kFieldFace[] = L"\u5FAE\u8F6F\u96C5\u9ED1";
const int kTextIndent = 3;
}  // namespace

BEGIN_MESSAGE_MAP(CBmpEdit, CEdit)
ON_REFLECT(WM_CTLCOLOREDIT, OnCtlColor)
ON_REFLECT(WM_CTLCOLORSTATIC, OnCtlColor)
ON_CONTROL_REFLECT(EN_KILLFOCUS, OnReflectKillFocus)
ON_MESSAGE(WM_VSCROLL, OnVScroll)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_CONTROL_REFLECT(EN_CHANGE, OnReflectChange)
ON_MESSAGE(WM_CHAR, OnChar)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_SETTEXT, OnSetText)
END_MESSAGE_MAP()

bool CBmpEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CEdit::Create((style | ES_MULTILINE) & ~(ES_AUTOVSCROLL | WS_VSCROLL), rect, parent, id);
}

void CBmpEdit::CreateFieldFont() {
    LOGFONTW lf{};
    lf.lfHeight = m_fontHeight;
    lf.lfWidth = m_fontWidth;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpynW(lf.lfFaceName, kFieldFace, LF_FACESIZE);
    m_font.reset(::CreateFontIndirectW(&lf));
}

void CBmpEdit::ApplyFont() {
    // A field subclassed after its creation never saw WM_CREATE.
    if (!m_font) CreateFieldFont();
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
    // Setting a font resets the formatting rectangle: centre the line again at once.
    WindowDC dc(m_hWnd);
    CentreText(dc.get(), true);
}

void CBmpEdit::SetColours(COLORREF text, COLORREF background) {
    m_textColour = text;
    m_backColour = background;
    if (m_hWnd) Invalidate();
}

void CBmpEdit::PostToParent(UINT message) {
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, message, 0, 0);
}

BOOL CBmpEdit::PreTranslateMessage(MSG* msg) {
    if (!m_acceptEnterEscape && msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN))
        return TRUE;
    return CEdit::PreTranslateMessage(msg);
}

LRESULT CBmpEdit::OnCreate(WPARAM, LPARAM) {
    LRESULT r = Default();
    if (r == -1) return r;
    CreateFieldFont();
    return r;
}

LRESULT CBmpEdit::OnCtlColor(WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    m_backBrush.reset(::CreateSolidBrush(m_backColour));
    ::SetTextColor(dc, m_textColour);
    ::SetBkColor(dc, m_backColour);
    return reinterpret_cast<LRESULT>(m_backBrush.get());
}

void CBmpEdit::CentreText(HDC dc, bool redraw) {
    RECT client;
    GetClientRect(&client);
    // The metrics of the font the field draws with decide where the line sits.
    TEXTMETRICW tm{};
    {
        SelectGuard font(dc, GetFont());
        ::GetTextMetricsW(dc, &tm);
    }
    const int height = client.bottom - client.top;
    ::OffsetRect(&client, kTextIndent, (height - tm.tmHeight - tm.tmExternalLeading) / 2);
    SendMessage(redraw ? EM_SETRECT : EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&client));
}

LRESULT CBmpEdit::OnEraseBkgnd(WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client;
    GetClientRect(&client);
    {
        GdiObject<HBRUSH> brush(::CreateSolidBrush(m_backColour));
        ::FillRect(dc, &client, brush.get());
    }
    CentreText(dc, false);
    return TRUE;
}

void CBmpEdit::OnReflectChange() {
    if (m_numericFilter) {
        const std::wstring text = GetWindowText();
        std::u16string filtered;
        if (FilterNumericText(thrymax::fromWide(text), filtered)) {
            // Setting the text changes it again; that change is reported on its own, still as
            // the user's (setting a text clears the modified flag).
            const BOOL typed = GetModify();
            SetWindowText(reinterpret_cast<const wchar_t*>(filtered.c_str()));
            if (typed) SetModify(TRUE);
            // Setting the text puts the caret at the start: typing goes on at the end.
            SetSel(static_cast<int>(filtered.size()), static_cast<int>(filtered.size()));
        }
    }
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PostToParent(WM_BITMAPEDIT_KILLFOCUS);
}

void CBmpEdit::OnReflectKillFocus() { PostToParent(WM_EDIT_DONE); }

LRESULT CBmpEdit::OnVScroll(WPARAM, LPARAM) {
    Invalidate();
    return Default();
}

LRESULT CBmpEdit::OnChar(WPARAM, LPARAM) { return Default(); }

LRESULT CBmpEdit::OnSetText(WPARAM, LPARAM) {
    LRESULT r = Default();
    // A multi-line edit reports no change for a text set by program: report it as typing does.
    if (r) OnReflectChange();
    return r;
}

LRESULT CBmpEdit::OnKillFocus(WPARAM, LPARAM) {
    LRESULT r = Default();
    PostToParent(WM_EDIT_DONE);
    return r;
}
