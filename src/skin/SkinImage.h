#pragma once
// Skin pictures: decoding image files, cutting state images, and window shapes from masks.
#include <windows.h>

#include <initializer_list>
#include <string>

#include "skin/GdiHandles.h"

// Decodes a BMP or JPEG file with the platform's picture loader into `target`, deleting the
// bitmap it held. Returns the bitmap's size; a missing or undecodable file leaves `target` empty
// and returns 0 x 0.
SIZE LoadSkinImage(const wchar_t* path, GdiBitmap& target);

// Replaces `target` by a bitmap compatible with `dc` holding the source's rectangle
// (left, top)-(right, bottom). Does nothing when `source` is empty.
void CopyBitmapRect(HDC dc, GdiBitmap& target, HBITMAP source, int left, int top, int right,
                    int bottom);

// While a window makes its controls, every control cuts its pictures out of the same few screen
// images. For the life of this scope each of those screens stays selected in a memory context of
// its own, with one more context to copy into, so that a cut (CopyBitmapRect) costs one bitmap and
// one copy instead of two new contexts and four selections each time. Scopes nest (a page is made
// during its window's creation): every open scope of the thread is searched for the source.
// The screens must not be selected anywhere else, nor deleted, while the scope is open.
class ScreenCutScope {
public:
    // `window` gives the display context that new pictures are made compatible with; empty
    // screens are skipped, and a screen that cannot be selected is cut the ordinary way.
    ScreenCutScope(HWND window, std::initializer_list<HBITMAP> screens);
    ~ScreenCutScope();
    ScreenCutScope(const ScreenCutScope&) = delete;
    ScreenCutScope& operator=(const ScreenCutScope&) = delete;

    // The innermost open scope's window context, or nullptr when no scope is open.
    static HDC CompatibleDC();
    // Copies the rectangle of `source` into `target` when an open scope holds `source`; false
    // (nothing done) otherwise.
    static bool Cut(HBITMAP target, HBITMAP source, int left, int top, int width, int height);

private:
    static const int kMaxScreens = 4;
    struct Held {
        HBITMAP screen = nullptr;
        HDC dc = nullptr;
        HGDIOBJ previous = nullptr;
    };
    ScreenCutScope* m_outer;
    HWND m_window;
    HDC m_windowDC;
    HDC m_copyDC = nullptr;
    Held m_held[kMaxScreens];
    int m_count = 0;
};

// The region of the mask's pixels whose colour is outside [key, key + tolerance] per channel,
// one rectangle per horizontal run. Empty (no region) when there is no mask or the work
// bitmaps cannot be made; an all-transparent mask gives a region with no area.
GdiRegion RegionFromMask(HBITMAP mask, COLORREF key, COLORREF tolerance);

// Gives `region` to the window as its shape, with a redraw: the window owns it from then on.
// A region the window refuses is deleted. Returns true when the window took it.
bool ApplyWindowRegion(HWND window, GdiRegion region);

// Loads a BMP file as a device-independent bitmap (region-button masks).
GdiBitmap LoadMaskBitmap(const wchar_t* path);

// A use of the shape that a mask file gives (white, tolerance 0, as RegionFromMask), shared by
// every window made from the same file: while any use of the file is held, the file is read and
// its region built only once, and each window takes a copy of its own. The last use of a file
// frees its region; a later use reads the file anew.
class MaskShapeUse {
public:
    explicit MaskShapeUse(const std::wstring& maskPath);
    ~MaskShapeUse();
    MaskShapeUse(const MaskShapeUse&) = delete;
    MaskShapeUse& operator=(const MaskShapeUse&) = delete;

    // A region of the caller's own with the shape; empty when the file gave none (missing,
    // undecodable), as RegionFromMask would.
    GdiRegion Copy() const;

private:
    std::wstring m_path;
};
