#include "framework/CColorDialog.h"

#include <commdlg.h>

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, HWND owner)
    : m_color(initial), m_flags(flags), m_owner(owner) {
    for (auto& c : m_custom) c = RGB(255, 255, 255);
}

INT_PTR CColorDialog::DoModal() {
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof(cc);
    cc.hwndOwner = m_owner;
    cc.rgbResult = m_color;
    cc.lpCustColors = m_custom;
    cc.Flags = m_flags | CC_RGBINIT;
    if (!::ChooseColorW(&cc)) return IDCANCEL;
    m_color = cc.rgbResult;
    return IDOK;
}
