#pragma once
// The fixed texts a page paints over its background: white, regular type, centred vertically,
// each in its own rectangle.
#include <windows.h>

#include <cstddef>
#include <functional>
#include <string>

struct PageText {
    unsigned textId;         // the text's number; 0: `literal` instead
    const wchar_t* literal;  // drawn as it is when textId is 0
    float x, y, width, height;
    float size;    // in pixels
    bool centred;  // else left-aligned
};

// Whether a text too long for its rectangle is trimmed with an ellipsis at a word boundary.
enum class PageTextTrimming { None, Ellipsis };

// Draws `count` texts on `dc`, looking their numbers up with `text`; a text that comes out empty
// draws nothing.
void DrawPageTexts(HDC dc, const PageText* texts, std::size_t count,
                   const std::function<std::wstring(unsigned)>& text, PageTextTrimming trimming);

template <std::size_t N>
void DrawPageTexts(HDC dc, const PageText (&texts)[N],
                   const std::function<std::wstring(unsigned)>& text, PageTextTrimming trimming) {
    DrawPageTexts(dc, texts, N, text, trimming);
}
