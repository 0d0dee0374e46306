#pragma once
// Skin pictures: decoding image files, cutting state images, and window shapes from masks.
#include <windows.h>

#include "skin/GdiHandles.h"

// Decodes a BMP or JPEG file with the platform's picture loader into `target`, deleting the
// bitmap it held. Returns the bitmap's size; a missing or undecodable file leaves `target` empty
// and returns 0 x 0.
SIZE LoadSkinImage(const wchar_t* path, GdiBitmap& target);

// Replaces `target` by a bitmap compatible with `dc` holding the source's rectangle
// (left, top)-(right, bottom). Does nothing when `source` is empty.
void CopyBitmapRect(HDC dc, GdiBitmap& target, HBITMAP source, int left, int top, int right,
                    int bottom);

// The region of the mask's pixels whose colour is outside [key, key + tolerance] per channel,
// one rectangle per horizontal run. Empty (no region) when there is no mask or the work
// bitmaps cannot be made; an all-transparent mask gives a region with no area.
GdiRegion RegionFromMask(HBITMAP mask, COLORREF key, COLORREF tolerance);

// Gives `region` to the window as its shape, with a redraw: the window owns it from then on.
// A region the window refuses is deleted. Returns true when the window took it.
bool ApplyWindowRegion(HWND window, GdiRegion region);

// Loads a BMP file as a device-independent bitmap (region-button masks).
GdiBitmap LoadMaskBitmap(const wchar_t* path);
