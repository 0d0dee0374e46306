#include "skin/PageSwitch.h"

#include <unordered_map>
#include <vector>

#include "framework/CWnd.h"
#include "skin/GdiHandles.h"

namespace {

bool sameRect(HWND a, HWND b) {
    RECT ra{}, rb{};
    return ::GetWindowRect(a, &ra) && ::GetWindowRect(b, &rb) && ::EqualRect(&ra, &rb);
}

bool isShown(HWND window) {
    // The style alone: the windows asked about are children of a shown window.
    return (::GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// The windows of a page: a list of children per window, each after its parent, siblings from the
// top.
using Children = std::unordered_map<HWND, std::vector<HWND>>;

BOOL CALLBACK listChild(HWND child, LPARAM children) {
    (*reinterpret_cast<Children*>(children))[::GetParent(child)].push_back(child);
    return TRUE;
}

// The windows of each page switched to, kept while no window has been made or destroyed since:
// listing them costs a round trip to the window system per window (about a third of a switch).
// The windows of a page are made through objects, and neither their parents nor their order
// change, so the list stays true until the objects' windows change. The one window made without
// an object, a list box's in-place edit, lies inside the list box, which takes a paint cycle with
// all its children and is never walked into.
class KeptChildren {
public:
    const Children& Of(HWND page) {
        const unsigned long generation = CWnd::AttachedWindowsGeneration();
        if (generation != m_generation) {
            m_pages.clear();
            m_generation = generation;
        }
        auto kept = m_pages.find(page);
        if (kept == m_pages.end()) {
            kept = m_pages.emplace(page, Children{}).first;
            ::EnumChildWindows(page, listChild, reinterpret_cast<LPARAM>(&kept->second));
        }
        return kept->second;
    }

private:
    unsigned long m_generation = 0;
    std::unordered_map<HWND, Children> m_pages;
};

KeptChildren& keptChildren() {
    static KeptChildren kept;
    return kept;
}

// The page's picture drawn into a context of the page: each window of the page that can draws
// itself at its place, parents before children and, among siblings, the lowest first (as their
// paints would leave them). Windows that cannot are listed for a paint cycle of their own.
class PagePicture {
public:
    PagePicture(HWND page, HDC dc) : m_page(page), m_dc(dc), m_children(keptChildren().Of(page)) {}

    // False when the page itself cannot draw its picture.
    bool Draw() {
        RECT client{};
        ::GetClientRect(m_page, &client);
        return DrawWindow(m_page, POINT{0, 0}, client);
    }
    const std::vector<HWND>& Unpainted() const { return m_unpainted; }

private:
    // Draws `window`, whose client area starts at `origin` in the page and which shows inside
    // `visible` and, when not null, inside `shape` (page coordinates: the shapes of the windows
    // it lies in), then its children.
    bool DrawWindow(HWND window, POINT origin, const RECT& visible, HRGN shape = nullptr) {
        CWnd* object = CWnd::FromHandle(window);
        const int saved = ::SaveDC(m_dc);
        // Clipping is given in the context's own units: the page's client coordinates.
        if (shape) ::ExtSelectClipRgn(m_dc, shape, RGN_AND);
        ::SetViewportOrgEx(m_dc, origin.x, origin.y, nullptr);
        ::IntersectClipRect(m_dc, visible.left - origin.x, visible.top - origin.y,
                            visible.right - origin.x, visible.bottom - origin.y);
        const bool drawn = object && object->PaintInto(m_dc);
        if (saved) ::RestoreDC(m_dc, saved);
        if (!drawn) {
            m_unpainted.push_back(window);
            return false;
        }
        const auto children = m_children.find(window);
        if (children == m_children.end()) return true;
        // A shaped window shows its children inside its shape only.
        GdiRegion inner;
        if (window != m_page) {
            GdiRegion own(::CreateRectRgn(0, 0, 0, 0));
            if (own && ::GetWindowRgn(window, own.get()) != ERROR) {
                RECT frame{};
                ::GetWindowRect(window, &frame);
                ::MapWindowPoints(HWND_DESKTOP, m_page, reinterpret_cast<POINT*>(&frame), 1);
                ::OffsetRgn(own.get(), frame.left, frame.top);
                if (shape) ::CombineRgn(own.get(), own.get(), shape, RGN_AND);
                inner = std::move(own);
            }
        }
        const HRGN childShape = inner ? inner.get() : shape;
        for (auto child = children->second.rbegin(); child != children->second.rend(); ++child) {
            if (!isShown(*child)) continue;
            RECT rect{};
            ::GetWindowRect(*child, &rect);
            ::MapWindowPoints(HWND_DESKTOP, m_page, reinterpret_cast<POINT*>(&rect), 2);
            RECT inside{};
            if (!::IntersectRect(&inside, &rect, &visible)) continue;
            POINT childOrigin{0, 0};
            ::MapWindowPoints(*child, m_page, &childOrigin, 1);
            DrawWindow(*child, childOrigin, inside, childShape);
        }
        return true;
    }

    HWND m_page;
    HDC m_dc;
    const Children& m_children;
    std::vector<HWND> m_unpainted;
};

// Paints the shown page `page` from what its windows keep, straight through the page's own
// display context (not clipped by its children: one context for all of them), then gives the
// windows that cannot draw themselves a paint cycle. False when the page cannot draw itself (not
// painted yet): nothing was painted then.
bool paintFromKept(HWND page) {
    std::vector<HWND> unpainted;
    {
        WindowDC screen(page, DCX_CACHE | DCX_CLIPSIBLINGS);
        if (!screen.get()) return false;
        PagePicture drawing(page, screen.get());
        if (!drawing.Draw()) return false;
        unpainted = drawing.Unpainted();
    }
    // What was drawn needs no paint; the windows that could not draw themselves get theirs.
    ::RedrawWindow(page, nullptr, nullptr, RDW_VALIDATE | RDW_NOERASE | RDW_ALLCHILDREN);
    for (HWND window : unpainted)
        ::RedrawWindow(window, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    if (!unpainted.empty()) ::RedrawWindow(page, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return true;
}

}  // namespace

void SwitchPage(HWND from, HWND to) {
    if (!to || to == from) return;
    if (from && ::IsWindowVisible(from)) {
        // The new page covers all the old one leaves: nothing under it is repainted (the window
        // the pages sit in would paint its background there, only to be painted over).
        UINT flags = SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
        if (sameRect(from, to)) flags |= SWP_NOREDRAW;
        ::SetWindowPos(from, nullptr, 0, 0, 0, 0, flags);
        // A focus inside the hidden page goes to the window the pages sit in: hiding alone would
        // leave it in a hidden control, and the keys typed next would change what nobody sees.
        const HWND focus = ::GetFocus();
        if (focus && (focus == from || ::IsChild(from, focus))) ::SetFocus(::GetParent(from));
    }
    ::ShowWindow(to, SW_SHOW);
    if (paintFromKept(to)) return;
    // The page and every control on it, painted once each, now.
    ::RedrawWindow(to, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}
