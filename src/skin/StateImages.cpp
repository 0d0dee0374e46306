/*
 * Cuts a control's state pictures out of its window's screens, leaving all but the normal one for
 * later while a StateCutDeferral is open on the thread. Each thread keeps a chain of open
 * deferrals through m_outer, and a doubly linked list, headed by t_firstPending, of StateImages
 * that still wait. Cut links an object in; its last pending cut or Reset unlinks it;
 * DropStatePictures unlinks every object tied to one holder.
 */
#include "skin/StateImages.h"

#include "skin/CaptionPainter.h"
#include "skin/PaintSurface.h"

namespace {
thread_local StateCutDeferral* t_deferral = nullptr;
thread_local StateImages* t_firstPending = nullptr;
}  // namespace

StateCutDeferral::StateCutDeferral(std::shared_ptr<DeferredScreens> holder)
    : m_holder(std::move(holder)), m_outer(t_deferral) {
    t_deferral = this;
}

StateCutDeferral::~StateCutDeferral() { t_deferral = m_outer; }

void StateImages::Cut(HWND, const ScreenImages& screens, const RECT& rect) {
    Reset();
    const HBITMAP sources[4] = {screens.normal, screens.over, screens.down, screens.disable};
    const bool defer = t_deferral && t_deferral->m_holder;
    for (int i = 0; i < 4; ++i) {
        // The normal picture is cut at once, and so is any state whose screen is missing, giving
        // an empty image. Only the other states record their screen and wait.
        if (defer && i != kNormal && sources[i]) {
            m_sources[i] = sources[i];
            m_pendingMask |= 1u << i;
            continue;
        }
        m_images[i] = CutScreen(sources[i], rect);
        MarkFixedPicture(m_images[i].get());
    }
    if (m_pendingMask) {
        m_rect = rect;
        m_holder = t_deferral->m_holder;
        m_nextPending = t_firstPending;
        if (t_firstPending) t_firstPending->m_prevPending = this;
        t_firstPending = this;
    }
}

HBITMAP StateImages::Get(Image which) const {
    if (m_pendingMask & (1u << which)) CutPending(which);
    return m_images[which].get();
}

void StateImages::CutPending(int which) const {
    m_images[which] = CutScreen(m_sources[which], m_rect);
    MarkFixedPicture(m_images[which].get());
    m_pendingMask &= ~(1u << which);
    if (!m_pendingMask) const_cast<StateImages*>(this)->Unlink();
}

void StateImages::Unlink() {
    // Nothing left for later: off the thread's list, and the screens are no longer kept for it.
    if (m_prevPending) m_prevPending->m_nextPending = m_nextPending;
    if (m_nextPending) m_nextPending->m_prevPending = m_prevPending;
    if (t_firstPending == this) t_firstPending = m_nextPending;
    m_nextPending = m_prevPending = nullptr;
    for (HBITMAP& source : m_sources) source = nullptr;
    m_holder.reset();
}

void StateImages::Reset() {
    // Whatever was left for later is dropped with the images.
    if (m_pendingMask) {
        m_pendingMask = 0;
        Unlink();
    }
    for (GdiBitmap& image : m_images) {
        ForgetFixedPicture(image.get());
        image.reset();
    }
}

void DropStatePictures(const std::shared_ptr<DeferredScreens>& holder) {
    if (!holder) return;
    StateImages* next = t_firstPending;
    while (next) {
        StateImages* images = next;
        next = images->m_nextPending;
        if (images->m_holder != holder) continue;
        images->m_pendingMask = 0;
        images->Unlink();
    }
}
