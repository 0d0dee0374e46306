#pragma once
// Owning wrappers for GDI handles: the object is deleted when the wrapper is reset or destroyed.
#include <windows.h>

#include <utility>

template <class Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle h) : m_h(h) {}
    ~GdiObject() { reset(); }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    GdiObject(GdiObject&& other) noexcept : m_h(other.release()) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return m_h; }
    explicit operator bool() const { return m_h != nullptr; }
    // Deletes the object held (if any) and takes `h`.
    void reset(Handle h = nullptr) {
        if (m_h && m_h != h) ::DeleteObject(m_h);
        m_h = h;
    }
    // Gives up ownership (for calls that take it over, such as SetWindowRgn).
    Handle release() { return std::exchange(m_h, nullptr); }

private:
    Handle m_h = nullptr;
};

using GdiBitmap = GdiObject<HBITMAP>;
using GdiRegion = GdiObject<HRGN>;
using GdiBrush = GdiObject<HBRUSH>;
using GdiPen = GdiObject<HPEN>;
using GdiFont = GdiObject<HFONT>;

// A memory display context compatible with `dc` (nullptr: the screen).
class MemoryDC {
public:
    explicit MemoryDC(HDC dc) : m_dc(::CreateCompatibleDC(dc)) {}
    ~MemoryDC() {
        if (m_dc) ::DeleteDC(m_dc);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc;
};

// Selects an object into a display context for the scope and restores the previous one.
class SelectGuard {
public:
    SelectGuard(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_old(dc && object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectGuard() {
        if (m_dc && m_old) ::SelectObject(m_dc, m_old);
    }
    SelectGuard(const SelectGuard&) = delete;
    SelectGuard& operator=(const SelectGuard&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// A window's display context, released at the end of the scope.
class WindowDC {
public:
    explicit WindowDC(HWND wnd) : m_wnd(wnd), m_dc(::GetDC(wnd)) {}
    // With the clipping GetDCEx `flags` choose.
    WindowDC(HWND wnd, DWORD flags) : m_wnd(wnd), m_dc(::GetDCEx(wnd, nullptr, flags)) {}
    ~WindowDC() {
        if (m_dc) ::ReleaseDC(m_wnd, m_dc);
    }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// The display context of a whole window, frame included (GetWindowDC), released at the end of
// the scope.
class WholeWindowDC {
public:
    explicit WholeWindowDC(HWND wnd) : m_wnd(wnd), m_dc(::GetWindowDC(wnd)) {}
    ~WholeWindowDC() {
        if (m_dc) ::ReleaseDC(m_wnd, m_dc);
    }
    WholeWindowDC(const WholeWindowDC&) = delete;
    WholeWindowDC& operator=(const WholeWindowDC&) = delete;
    HDC get() const { return m_dc; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// BeginPaint and EndPaint of one WM_PAINT: the window's paint context for the scope.
class PaintDC {
public:
    explicit PaintDC(HWND wnd) : m_wnd(wnd), m_dc(::BeginPaint(wnd, &m_paint)) {}
    ~PaintDC() { ::EndPaint(m_wnd, &m_paint); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;
    HDC get() const { return m_dc; }
    // The part of the window to paint.
    const RECT& area() const { return m_paint.rcPaint; }

private:
    HWND m_wnd;
    PAINTSTRUCT m_paint{};
    HDC m_dc;
};
