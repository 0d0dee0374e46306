#include "framework/DialogTemplate.h"

DialogTemplate::DialogTemplate(DWORD style, DWORD exStyle, short cx, short cy, LPCWSTR title,
                               LPCWSTR fontFace, WORD pointSize) {
    if (fontFace) style |= DS_SETFONT;
    // DLGTEMPLATE: style, extended style, item count, x, y, cx, cy.
    add(LOWORD(style));
    add(HIWORD(style));
    add(LOWORD(exStyle));
    add(HIWORD(exStyle));
    add(0);
    add(0);
    add(0);
    add(static_cast<WORD>(cx));
    add(static_cast<WORD>(cy));
    add(0);  // no menu
    add(0);  // default class
    addString(title ? title : L"");
    if (fontFace) {
        add(pointSize);
        addString(fontFace);
    }
}

void DialogTemplate::addString(LPCWSTR s) {
    for (; *s; ++s) add(static_cast<WORD>(*s));
    add(0);
}
