#pragma once
// What paints work on off-screen: pictures of 32 bits per pixel made as DIB sections, and
// memory display contexts kept from one paint to the next.
//
// A device-dependent bitmap (CreateCompatibleBitmap) asks the display for its depth when it is
// made and each time it is selected into a context; under Wine that question costs about a
// tenth of a millisecond, more than copying a whole control. A DIB section is made, selected
// and copied without it. Making and deleting a memory context per paint is saved the same way.
#include <windows.h>

#include "skin/GdiHandles.h"

// A width x height picture, 32 bits per pixel, top row first; its pixels are undefined until
// painted. Empty when it cannot be made.
GdiBitmap CreatePaintBitmap(int width, int height);

// The rectangle of `source` copied into a new paint picture (empty without a source or area).
GdiBitmap CopyToPaintBitmap(HBITMAP source, const RECT& rect);

// For the scope, the clipping of `dc` narrowed to `shape`, given in the logical coordinates of
// `dc` (a window's region in client coordinates, with the context's viewport origin at the client
// area's corner); at the end of the scope the context is as it was. Nothing is narrowed without a
// shape.
class ShapeClip {
public:
    ShapeClip(HDC dc, HRGN shape);
    ~ShapeClip();
    ShapeClip(const ShapeClip&) = delete;
    ShapeClip& operator=(const ShapeClip&) = delete;

private:
    HDC m_dc;
    int m_saved;
};

// A memory display context for the scope, taken from the few the thread keeps (made when none
// is free) and given back at the end of the scope in the state it was taken in: select into it
// with SelectGuard objects made after it.
class KeptMemoryDC {
public:
    KeptMemoryDC();
    ~KeptMemoryDC();
    KeptMemoryDC(const KeptMemoryDC&) = delete;
    KeptMemoryDC& operator=(const KeptMemoryDC&) = delete;
    HDC get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc;
    int m_saved = 0;
};

// Deletes the memory contexts the calling thread keeps (at the end of the run; later paints
// make new ones).
void ReleaseKeptMemoryDCs();
// How many memory contexts the calling thread keeps (for tests).
int KeptMemoryDCCount();
