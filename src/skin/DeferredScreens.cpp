#include "skin/DeferredScreens.h"

#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"

namespace {
thread_local DeferredScreens* t_first = nullptr;
}  // namespace

DeferredScreens::DeferredScreens(const std::wstring (&files)[kScreens]) : m_next(t_first) {
    for (int i = 0; i < kScreens; ++i) {
        if (files[i].empty()) continue;
        m_files[i] = std::make_unique<SkinImageFile>(files[i]);
        // A 1 x 1 colour bitmap: a monochrome one of that size is the system's one stock
        // bitmap, the same handle every time.
        m_standIns[i] = GdiBitmap(::CreateBitmap(1, 1, 1, 32, nullptr));
    }
    t_first = this;
}

DeferredScreens::~DeferredScreens() {
    for (DeferredScreens** link = &t_first; *link; link = &(*link)->m_next) {
        if (*link == this) {
            *link = m_next;
            break;
        }
    }
}

HBITMAP DeferredScreens::StandIn(int index) const {
    return index >= 0 && index < kScreens ? m_standIns[index].get() : nullptr;
}

SIZE DeferredScreens::Size(int index) {
    if (index < 0 || index >= kScreens || !m_files[index]) return SIZE{0, 0};
    return m_files[index]->Size();
}

void DeferredScreens::Rest() {
    for (auto& file : m_files)
        if (file) file->Rest();
}

DeferredScreens* DeferredScreens::Owner(HBITMAP source, int& index) {
    if (!source) return nullptr;
    for (DeferredScreens* screens = t_first; screens; screens = screens->m_next) {
        for (int i = 0; i < kScreens; ++i) {
            if (screens->m_standIns[i].get() == source) {
                index = i;
                return screens;
            }
        }
    }
    return nullptr;
}

GdiBitmap CutScreen(HBITMAP source, const RECT& rect) {
    int index = 0;
    if (DeferredScreens* screens = DeferredScreens::Owner(source, index)) {
        SkinImageFile& file = *screens->m_files[index];
        GdiBitmap picture = file.Cut(rect);
        // A cut outside a window's making (a first hover or press) lets go of the file at once:
        // nothing holds a skin file open while the tool runs.
        if (!ScreenCutScope::CompatibleDC()) file.Rest();
        return picture;
    }
    return CopyToPaintBitmap(source, rect);
}
