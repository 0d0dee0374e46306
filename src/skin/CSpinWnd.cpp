/*
 * Runs the spin control's window: it makes the two owner-drawn arrow buttons and a zero-sized
 * edit, turns clicks, typing and SetValue into new edit text through SpinModel, and posts each
 * resulting value to the parent. Every change of the text goes through the edit: ReplaceText
 * rewrites it, the edit's EN_CHANGE posts a private message, and OnTextChanged asks the model for
 * the value and any rewrite before reporting. Painting copies only the control's normal image, and
 * mouse movement publishes the help text once per change.
 */
#include "skin/CSpinWnd.h"

#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"
#include "skin/SkinText.h"
#include "settings/Utf16Text.h"

namespace {

// Posted by the control to itself after each change of the edit's text, so that the value is read
// and reported once the change is complete (the edit notifies from inside its text change).
constexpr UINT kTextChangedMessage = WM_USER + 91;

// Styles of the children: owner-drawn buttons, and the edit that only stores the text.
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr DWORD kEditStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER;

}  // namespace

BEGIN_MESSAGE_MAP(CSpinWnd, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_MESSAGE(kTextChangedMessage, OnTextChanged)
ON_CONTROL(EN_CHANGE, CSpinWnd::kEditId, OnEditChanged)
ON_CONTROL(EN_KILLFOCUS, CSpinWnd::kEditId, FocusLost)
ON_CONTROL(BN_CLICKED, CSpinWnd::kUpId, OnUpClicked)
ON_CONTROL(BN_CLICKED, CSpinWnd::kDownId, OnDownClicked)
END_MESSAGE_MAP()

CSpinWnd::~CSpinWnd() {
    if (m_hWnd) DestroyWindow();
}

bool CSpinWnd::Create(const RECT& rect, CWnd* parent, int identifier) {
    m_identifier = identifier;
    // The parent is kept as a handle because Report posts to it directly.
    m_parentWnd = parent ? parent->m_hWnd : nullptr;
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE, rect, parent,
                        static_cast<UINT>(identifier));
}

LRESULT CSpinWnd::OnCreate(WPARAM, LPARAM) {
    // Default makes the window first; -1 means creation failed, so no children are made.
    const LRESULT result = Default();
    if (result == -1) return -1;
    RECT client;
    GetClientRect(&client);
    const RECT up{0, 0, client.right, kUpButtonHeight};
    const RECT down{0, kDownButtonTop, client.right, client.bottom};
    // Up covers rows 0 to 20 and down starts at row 22, so row 21 shows the control's own image;
    // tooltips start empty and inactive.
    if (m_up.Create(L"", kButtonStyle, up, this, kUpId)) m_up.SetTooltip(L"", FALSE);
    if (m_down.Create(L"", kButtonStyle, down, this, kDownId)) m_down.SetTooltip(L"", FALSE);
    // A 1,1,1,1 rectangle gives the edit no size, so it only holds the text; its length limit
    // comes from the model's range.
    m_edit.Create(kEditStyle, RECT{1, 1, 1, 1}, this, kEditId);
    m_edit.SetLimitText(static_cast<UINT>(m_model.TextLimit()));
    return result;
}

void CSpinWnd::SetStateImages(const ScreenImages& screens, const RECT& rect) {
    m_images.Cut(m_hWnd, screens, rect);
    // Once images are set, the control drops its border and tab stop; the edit inside keeps
    // WS_TABSTOP.
    ModifyStyle(WS_BORDER | WS_TABSTOP, 0);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The arrow buttons cut theirs from the control's own images.
    const ScreenImages own{m_images.Get(StateImages::kNormal), m_images.Get(StateImages::kOver),
                           m_images.Get(StateImages::kDown), m_images.Get(StateImages::kDisable)};
    if (m_up.m_hWnd) m_up.SetStateImages(own, RECT{0, 0, width, kUpButtonHeight});
    if (m_down.m_hWnd) m_down.SetStateImages(own, RECT{0, kDownButtonTop, width, height});
    if (m_hWnd) Invalidate(FALSE);
}

void CSpinWnd::SetRange(int minimum, int maximum) {
    m_model.SetRange(minimum, maximum);
    // A new range can change how many characters a value needs, so the limit follows it once the
    // edit exists.
    if (m_edit.m_hWnd) m_edit.SetLimitText(static_cast<UINT>(m_model.TextLimit()));
}

void CSpinWnd::SetValue(int value) {
    // Text comes back only when the shown text must change; writing it fires EN_CHANGE, which
    // leads to the report.
    if (auto text = m_model.SetValue(value, EditText())) ReplaceText(*text);
}

std::u16string CSpinWnd::EditText() const {
    if (!m_edit.m_hWnd) return {};
    return thrymax::fromWide(m_edit.GetWindowText());
}

void CSpinWnd::ReplaceText(const std::u16string& text) {
    if (!m_edit.m_hWnd) return;
    const std::wstring wide = thrymax::toWide(text);
    // Replacing the whole selection changes the text through the edit, so EN_CHANGE follows just
    // as for typing.
    m_edit.SetSel(0, -1);
    m_edit.SendMessage(EM_SCROLLCARET);
    m_edit.ReplaceSel(wide.c_str());
}

void CSpinWnd::Report(int value) {
    // Posted, not sent: the parent handles it after the current change is finished.
    if (m_parentWnd)
        ::PostMessageW(m_parentWnd, WM_SPIN_VALUE, static_cast<WPARAM>(value),
                       static_cast<LPARAM>(m_identifier));
}

void CSpinWnd::OnEditChanged() { PostMessage(kTextChangedMessage); }

void CSpinWnd::OnUpClicked() {
    // When the model returns no text, neither the edit nor the parent hears of anything.
    if (const auto next = m_model.StepUp(EditText())) ReplaceText(*next);
}

void CSpinWnd::OnDownClicked() {
    if (const auto next = m_model.StepDown(EditText())) ReplaceText(*next);
}

LRESULT CSpinWnd::OnTextChanged(WPARAM, LPARAM) {
    // A rewrite fires EN_CHANGE and another round, so the parent may get one report for the typed
    // text and another for the rewritten text.
    const SpinModel::TextChange change = m_model.TextChanged(EditText());
    if (change.rewrite) ReplaceText(*change.rewrite);
    Report(change.report);
    return 0;
}

void CSpinWnd::FocusLost() {
    const SpinModel::Commit commit = m_model.FocusLost(EditText());
    if (commit.rewrite) ReplaceText(*commit.rewrite);
    // Without a value from the model nothing is posted here; a rewrite still reports through its
    // own EN_CHANGE.
    if (commit.report) Report(*commit.report);
}

LRESULT CSpinWnd::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    PaintInto(paint.get());
    return 0;
}

bool CSpinWnd::PaintInto(HDC dc) {
    // Without its picture a paint leaves the window as it was: only a paint cycle does that.
    if (!m_hWnd || !dc || !m_images.Get(StateImages::kNormal)) return false;
    RECT client;
    GetClientRect(&client);
    KeptMemoryDC source;
    if (!source) return false;
    // Only the normal picture is copied; the arrow buttons are child windows that draw their own
    // states.
    SelectGuard select(source.get(), m_images.Get(StateImages::kNormal));
    return ::BitBlt(dc, 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY) != FALSE;
}

// Nonzero tells Windows the background is handled, so nothing is erased before the copy covers the
// client area.
LRESULT CSpinWnd::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }

LRESULT CSpinWnd::OnMouseMove(WPARAM, LPARAM) {
    // Tracking is requested once until the mouse leaves; TME_LEAVE brings WM_MOUSELEAVE, which
    // clears the flag.
    if (!m_tracking) {
        TRACKMOUSEEVENT tme{};
        tme.cbSize = sizeof(tme);
        tme.dwFlags = TME_LEAVE | TME_HOVER;
        tme.hwndTrack = m_hWnd;
        tme.dwHoverTime = 1;
        m_tracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    // The comparison ignores case, and the target is told only when the shared text changes, not
    // on every move.
    if (::CompareStringOrdinal(m_helpText.c_str(), static_cast<int>(m_helpText.size()),
                               HoverHelpText.c_str(), static_cast<int>(HoverHelpText.size()),
                               TRUE) != CSTR_EQUAL) {
        HoverHelpText = m_helpText;
        if (m_helpTarget) ::PostMessageW(m_helpTarget, WM_HOVER_HELP, 1, 0);
    }
    return Default();
}

LRESULT CSpinWnd::OnMouseLeave(WPARAM, LPARAM) {
    m_tracking = false;
    return Default();
}
