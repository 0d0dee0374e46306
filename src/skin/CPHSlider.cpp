#include "skin/CPHSlider.h"

#include <map>

#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"
#include "skin/SliderModel.h"

BEGIN_MESSAGE_MAP(CPHSlider, CWnd)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUp)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_CAPTURECHANGED, OnCaptureChanged)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
END_MESSAGE_MAP()

namespace {

// The colour of the picture's top-left pixel, the colour cut out of the thumb.
COLORREF CornerColour(HBITMAP picture) {
    MemoryDC dc(nullptr);
    SelectGuard select(dc.get(), picture);
    return dc ? ::GetPixel(dc.get(), 0, 0) : CLR_INVALID;
}

// The thumb pictures in use, by path (user-interface thread only).
std::map<std::wstring, std::weak_ptr<const ThumbPicture>>& thumbsInUse() {
    static std::map<std::wstring, std::weak_ptr<const ThumbPicture>> thumbs;
    return thumbs;
}

}  // namespace

std::shared_ptr<const ThumbPicture> ThumbPicture::Make(GdiBitmap picture) {
    BITMAP info{};
    if (!picture || !::GetObjectW(picture.get(), sizeof(info), &info)) return nullptr;
    auto thumb = std::make_shared<ThumbPicture>();
    thumb->picture = std::move(picture);
    thumb->width = info.bmWidth;
    thumb->height = info.bmHeight;
    const COLORREF corner = CornerColour(thumb->picture.get());
    // Every pixel of the corner colour is outside; the rest, in horizontal runs, inside.
    if (corner != CLR_INVALID) thumb->shape = RegionFromMask(thumb->picture.get(), corner, 0);
    return thumb;
}

std::shared_ptr<const ThumbPicture> ThumbPicture::Load(const std::wstring& path) {
    auto& thumbs = thumbsInUse();
    if (auto held = thumbs[path].lock()) return held;
    auto thumb = Make(LoadMaskBitmap(path.c_str()));
    if (thumb) {
        thumbs[path] = thumb;
    } else {
        thumbs.erase(path);
    }
    return thumb;
}

bool CPHSlider::Create(const wchar_t* imagePath, CWnd* track, SliderModel* model, UINT id) {
    if (!track || !model || !imagePath) return false;
    return Create(ThumbPicture::Load(imagePath), track, model, id);
}

bool CPHSlider::Create(std::shared_ptr<const ThumbPicture> picture, CWnd* track, SliderModel* model,
                       UINT id) {
    if (!track || !model || !picture || !picture->picture) return false;
    m_image = std::move(picture);
    m_width = m_image->width;
    m_height = m_image->height;
    m_model = model;
    m_track = track->m_hWnd;
    m_id = id;
    const RECT rect{model->ThumbLeft(), 0, model->ThumbLeft() + m_width, m_height};
    if (!CWnd::Create(nullptr, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rect, track, id)) {
        return false;
    }
    if (m_image->shape) {
        // A copy of the shared shape: the window owns its region once it has it.
        GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
        if (shape && ::CombineRgn(shape.get(), m_image->shape.get(), nullptr, RGN_COPY) != ERROR)
            ApplyWindowRegion(m_hWnd, std::move(shape));
    }
    return true;
}

void CPHSlider::PlaceAtModel() {
    if (!m_hWnd || !m_model) return;
    ::MoveWindow(m_hWnd, m_model->ThumbLeft(), 0, m_width, m_height, TRUE);
    Invalidate(FALSE);
}

void CPHSlider::Report(int value) {
    if (m_track) ::PostMessageW(m_track, WM_SLIDER_POS, static_cast<WPARAM>(value), m_id);
}

LRESULT CPHSlider::OnLButtonDown(WPARAM, LPARAM lParam) {
    if (m_dragEnabled && m_model) {
        m_model->ThumbPress(static_cast<short>(LOWORD(lParam)));
        SetCapture();
    }
    return Default();
}

LRESULT CPHSlider::OnMouseMove(WPARAM, LPARAM lParam) {
    if (m_model && m_model->Dragging()) {
        if (const auto value = m_model->ThumbMove(static_cast<short>(LOWORD(lParam)))) {
            PlaceAtModel();
            UpdateWindow();
            Report(*value);
        }
    }
    return Default();
}

LRESULT CPHSlider::OnLButtonUp(WPARAM, LPARAM) {
    if (m_model && m_model->Dragging()) {
        const auto value = m_model->ThumbRelease();
        m_releasing = true;
        ::ReleaseCapture();
        m_releasing = false;
        PlaceAtModel();
        if (value) Report(*value);
    }
    return Default();
}

LRESULT CPHSlider::OnCaptureChanged(WPARAM, LPARAM) {
    // Another window took the mouse (a menu, a dialog, a switch of application) in the middle of
    // a drag: the drag ends where it is; every move has already been reported.
    if (!m_releasing && m_model && m_model->Dragging()) {
        m_model->CaptureLost();
        PlaceAtModel();
    }
    return Default();
}

LRESULT CPHSlider::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    if (paint.get() && m_image) DrawThumb(paint.get());
    return 0;
}

bool CPHSlider::PaintInto(HDC dc) {
    // Without its picture a paint leaves the window as it was: only a paint cycle does that.
    if (!m_hWnd || !dc || !m_image) return false;
    // The thumb is shaped (its corner colour cut out).
    GdiRegion shape(::CreateRectRgn(0, 0, 0, 0));
    if (shape && ::GetWindowRgn(m_hWnd, shape.get()) == ERROR) shape.reset();
    ShapeClip clip(dc, shape.get());
    return DrawThumb(dc);
}

bool CPHSlider::DrawThumb(HDC dc) {
    KeptMemoryDC source;
    SelectGuard select(source.get(), m_image->picture.get());
    return ::BitBlt(dc, 0, 0, m_width, m_height, source.get(), 0, 0, SRCCOPY) != FALSE;
}

LRESULT CPHSlider::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }
