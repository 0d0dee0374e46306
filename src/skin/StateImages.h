#pragma once
// The four state images of a skinned control (normal, over, down, disable): the control's
// rectangle cut out of the matching full-window screen image of its window, as paint pictures
// (PaintSurface.h). The control owns them; they are deleted when replaced or when the control
// goes. Their pixels never change in between, so captions painted over them may be kept (see
// CaptionPainter.h).
//
// While a StateCutDeferral is open, a cut makes the normal picture only; each other picture is cut
// when it is first asked for (the same pixels as a cut at once), most of them never: a control
// seldom shows every state. The screens may be stand-ins of the holder's DeferredScreens, read
// from their files as cuts need them; the holder stays alive while some picture waits for it.
#include <windows.h>

#include <memory>

#include "skin/DeferredScreens.h"
#include "skin/GdiHandles.h"

// A window's four screen images, held by the window while its controls are made.
struct ScreenImages {
    HBITMAP normal = nullptr;
    HBITMAP over = nullptr;
    HBITMAP down = nullptr;
    HBITMAP disable = nullptr;
};

class StateImages {
public:
    StateImages() = default;
    ~StateImages() { Reset(); }
    StateImages(const StateImages&) = delete;
    StateImages& operator=(const StateImages&) = delete;

    enum Image { kNormal = 0, kOver = 1, kDown = 2, kDisable = 3 };

    // Deletes the images held, then cuts the rectangle out of each screen image (`control` is
    // the window they are for). A missing screen image leaves that state without an image.
    void Cut(HWND control, const ScreenImages& screens, const RECT& rect);
    // The image of a state, cut now when it was left for later.
    HBITMAP Get(Image which) const;
    // True while some image is left for later.
    bool Pending() const { return m_pendingMask != 0; }
    void Reset();

private:
    friend void DropStatePictures(const std::shared_ptr<DeferredScreens>& holder);
    void CutPending(int which) const;
    void Unlink();

    mutable GdiBitmap m_images[4];
    // The images left for later: their screens and rectangle, and what keeps the screens.
    mutable unsigned m_pendingMask = 0;
    HBITMAP m_sources[4] = {};
    RECT m_rect{};
    std::shared_ptr<DeferredScreens> m_holder;
    StateImages* m_nextPending = nullptr;  // the thread's list of objects with pending images
    StateImages* m_prevPending = nullptr;
};

// For its scope, the state images cut on this thread leave every picture but the normal one for
// later, keeping `holder` (the screens they come from) until then. Nothing is deferred without
// a holder. Scopes nest; the innermost one counts.
class StateCutDeferral {
public:
    explicit StateCutDeferral(std::shared_ptr<DeferredScreens> holder);
    ~StateCutDeferral();
    StateCutDeferral(const StateCutDeferral&) = delete;
    StateCutDeferral& operator=(const StateCutDeferral&) = delete;

private:
    std::shared_ptr<DeferredScreens> m_holder;
    StateCutDeferral* m_outer;
    friend class StateImages;
};

// Gives up every image left for later from `holder`'s screens (they stay empty): for a window that
// goes, before the screens its controls were given go with it.
void DropStatePictures(const std::shared_ptr<DeferredScreens>& holder);
