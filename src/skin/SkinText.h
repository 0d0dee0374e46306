#pragma once
// The one text-drawing operation of every window: GDI+ text in the installed "Arial" family,
// or in the private font "Font\Arial.ttf" under the program folder when none is installed
// (loaded once and kept until ReleaseSkinFonts).
#include <windows.h>

#include <cstdint>
#include <string>

struct SkinTextParams {
    HDC dc = nullptr;               // target, usually a memory context holding a skin image
    const wchar_t* text = nullptr;  // drawn to its end
    float x = 0, y = 0, width = 0, height = 0;  // layout rectangle in pixels
    float size = 12;                            // font size in pixels
    uint32_t colour = 0xFFFFFFFF;               // ARGB
    int style = 0;                              // GDI+ font style, 0 regular
    int hAlign = 0;                             // 0 near (left), 1 centre, 2 far
    int vAlign = 0;                             // same values, for lines
    int oneLine = 0;                            // no wrapping
    int ellipsis = 0;                           // trim with an ellipsis at a word boundary
};

void DrawSkinText(const SkinTextParams& params);

// True when an installed font family has this name (ignoring case).
bool IsFontInstalled(const wchar_t* family);

// Width of the text's outline in 13-pixel regular type of the text font, or `minimum` when
// that is larger (also when no font is available).
int MeasureTextWidth(int minimum, const wchar_t* text);

// The folder the private font "Font\Arial.ttf" is looked for in: the program folder unless
// another was given (tests and benchmarks keep their font elsewhere; an empty folder goes back to
// the program folder).
void SetSkinFontFolder(const std::wstring& folder);
std::wstring SkinFontFolder();

// Frees the private font (loaded once, on the first text drawn without an installed "Arial") and
// the fonts and layouts kept between draws. Call before GDI+ is shut down; drawing afterwards
// makes them again.
void ReleaseSkinFonts();

// A number that changes whenever text drawn from now on could look different from text drawn
// before (another font folder, the fonts released): pictures holding drawn text are kept only
// while it stays the same.
unsigned SkinTextGeneration();

// Opaque ARGB from a 0x00BBGGRR colour.
inline uint32_t ArgbFromColour(COLORREF c) {
    return 0xFF000000u | (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) |
           uint32_t{GetBValue(c)};
}

// The hover-help text of the control the mouse last moved over (empty at start).
extern std::wstring HoverHelpText;
