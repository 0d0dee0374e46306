#pragma once
// CColorDialog: the platform's colour chooser.
#include <windows.h>

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, HWND owner = nullptr);
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    DWORD m_flags;
    HWND m_owner;
    COLORREF m_custom[16]{};
};
