#include "skin/CClickHSlider.h"

#include <cwchar>

#include "skin/DeferredScreens.h"
#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"

BEGIN_MESSAGE_MAP(CClickHSlider, CWnd)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
ON_MESSAGE(WM_SLIDER_POS, OnSliderPos)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

namespace {

// True when the keyboard focus is in a text field: the slider then leaves it there.
bool FocusIsInAnEdit() {
    const HWND focus = ::GetFocus();
    if (!focus) return false;
    wchar_t name[16] = L"";
    ::GetClassNameW(focus, name, 16);
    return ::CompareStringOrdinal(name, -1, L"Edit", -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

bool CClickHSlider::Create(const wchar_t* thumbImagePath, int left, int top, int right, int bottom,
                           CWnd* parent, UINT id) {
    if (!parent || !thumbImagePath) return false;
    // The thumb picture must exist before the track does; the thumb takes it over when made.
    m_thumbPicture = ThumbPicture::Load(thumbImagePath);
    if (!m_thumbPicture) return false;
    m_parent = parent->m_hWnd;
    m_id = id;
    m_model.SetRange(0, 10);
    const RECT rect{left, top, right, bottom};
    return CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect, parent, id);
}

LRESULT CClickHSlider::OnCreate(WPARAM, LPARAM) {
    const LRESULT result = Default();
    if (result == -1) return result;
    RECT client;
    GetClientRect(&client);
    if (!m_thumb.Create(std::move(m_thumbPicture), this, &m_model, m_id)) return -1;
    m_model.SetGeometry(client.right, m_thumb.Width());
    m_model.SetValue(0);
    m_thumb.SetDragEnabled(true);
    m_thumb.PlaceAtModel();
    return result;
}

void CClickHSlider::SetTrackImage(int left, int top, int right, int bottom, HBITMAP screen) {
    if (!m_hWnd) return;
    m_trackImage = CutScreen(screen, RECT{left, top, right, bottom});
    Invalidate(FALSE);
}

void CClickHSlider::SetValue(int value) {
    m_model.SetValue(value);
    m_thumb.PlaceAtModel();
    if (m_hWnd) Invalidate(FALSE);
}

void CClickHSlider::Report(int value) {
    if (m_parent) ::PostMessageW(m_parent, WM_SLIDER_POS, static_cast<WPARAM>(value), m_id);
}

bool CClickHSlider::CursorOverTrack() const {
    POINT cursor;
    RECT window;
    if (!::GetCursorPos(&cursor)) return false;
    GetWindowRect(&window);
    return ::PtInRect(&window, cursor) != FALSE;
}

LRESULT CClickHSlider::OnLButtonDown(WPARAM, LPARAM) {
    m_model.TrackPress();
    return Default();
}

LRESULT CClickHSlider::OnLButtonUp(WPARAM, LPARAM lParam) {
    if (const auto value = m_model.TrackRelease(static_cast<short>(LOWORD(lParam)))) {
        m_thumb.PlaceAtModel();
        Report(*value);
    }
    return Default();
}

LRESULT CClickHSlider::OnMouseMove(WPARAM, LPARAM) {
    if (!m_leaveRequested) m_leaveRequested = TrackMouseLeave() != FALSE;
    m_model.PointerOver();
    // Wheel notches go to the focus window. Take the focus so that they arrive here, but never
    // from a text field the user is typing in.
    if (::GetFocus() != m_hWnd && !FocusIsInAnEdit()) SetFocus();
    return Default();
}

LRESULT CClickHSlider::OnMouseLeave(WPARAM, LPARAM) {
    m_leaveRequested = false;
    // Moving onto the thumb leaves the track's client area but not its rectangle.
    if (!CursorOverTrack()) m_model.PointerLeft();
    return Default();
}

LRESULT CClickHSlider::OnMouseWheel(WPARAM wParam, LPARAM) {
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (const auto value = m_model.Wheel(delta, CursorOverTrack())) {
        m_thumb.PlaceAtModel();
        Report(*value);
    }
    return Default();
}

LRESULT CClickHSlider::OnSliderPos(WPARAM wParam, LPARAM) {
    // The thumb reports a drag: its value is the model's already.
    Report(static_cast<int>(wParam));
    return 0;
}

LRESULT CClickHSlider::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    PaintInto(paint.get());
    return 0;
}

bool CClickHSlider::PaintInto(HDC dc) {
    // Without its picture a paint leaves the window as it was: only a paint cycle does that.
    if (!m_hWnd || !dc || !m_trackImage) return false;
    BITMAP info{};
    ::GetObjectW(m_trackImage.get(), sizeof(info), &info);
    KeptMemoryDC source;
    SelectGuard select(source.get(), m_trackImage.get());
    return ::BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source.get(), 0, 0, SRCCOPY) != FALSE;
}

LRESULT CClickHSlider::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }
