#pragma once
// A skin picture file that pictures are cut out of without reading it whole: for a plain BMP (all
// of our skins) a cut reads only the rows it covers, straight from the file, so a window's over,
// down and disabled screens cost a few rows per control instead of a full-size bitmap each. Any
// other picture (JPEG, palettes, compression) is read whole at its first cut and kept for the next
// ones.
#include <windows.h>

#include <string>

#include "framework/KernelHandle.h"
#include "skin/BmpLayout.h"
#include "skin/GdiHandles.h"

class SkinImageFile {
public:
    explicit SkinImageFile(std::wstring path) : m_path(std::move(path)) {}
    SkinImageFile(const SkinImageFile&) = delete;
    SkinImageFile& operator=(const SkinImageFile&) = delete;

    // The rectangle of the picture as a new paint picture (PaintSurface.h): the same pixels as a
    // cut from the whole picture read by LoadSkinImage. Empty when the file cannot be read or the
    // rectangle has no area.
    GdiBitmap Cut(const RECT& rect);
    // The picture's size (0 x 0 when the file cannot be read).
    SIZE Size();
    // Closes the file and frees what the cuts kept; the next cut opens it again. The file is not
    // held open between batches of cuts, so it stays free to be replaced.
    void Rest();

private:
    // Opens the file and reads its headers, once until Rest.
    void Open();
    // Reads the picture whole into m_whole, once until Rest.
    void ReadWhole();
    // Reads the rows top..bottom-1 of a plain BMP into the band, full width; `bandTop` gets the
    // band's row where they start.
    bool ReadRows(int top, int bottom, int& bandTop);

    std::wstring m_path;
    bool m_opened = false;
    KernelHandle m_file;  // open while the file is a plain BMP
    BmpLayout m_layout;
    // A bitmap of the file's format and full width that rows are read into.
    GdiBitmap m_band;
    void* m_bandBits = nullptr;
    int m_bandRows = 0;
    GdiBitmap m_whole;  // the picture read whole, when rows could not be
    bool m_wholeRead = false;
};
