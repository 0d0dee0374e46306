/*
 * Each entry becomes one SkinTextParams handed to DrawSkinText. A numbered entry takes its caption
 * from the lookup and any other entry from its literal.
 */
#include "skin/PageTexts.h"

#include "skin/SkinText.h"

void DrawPageTexts(HDC dc, const PageText* texts, std::size_t count,
                   const std::function<std::wstring(unsigned)>& text, PageTextTrimming trimming) {
    if (!dc || !texts) return;
    for (std::size_t i = 0; i < count; ++i) {
        const PageText& t = texts[i];
        // A numbered text with no lookup function comes out empty, and so does a null literal.
        // Both are skipped below.
        const std::wstring caption =
            t.textId ? (text ? text(t.textId) : std::wstring()) : (t.literal ? t.literal : L"");
        if (caption.empty()) continue;
        SkinTextParams p;
        p.dc = dc;
        p.text = caption.c_str();
        p.x = t.x;
        p.y = t.y;
        p.width = t.width;
        p.height = t.height;
        p.size = t.size;
        p.colour = 0xFFFFFFFF;
        p.hAlign = t.centred ? 1 : 0;
        p.vAlign = 1;
        p.ellipsis = trimming == PageTextTrimming::Ellipsis ? 1 : 0;
        DrawSkinText(p);
    }
}
