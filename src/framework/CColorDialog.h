#pragma once
// CColorDialog: the platform's colour chooser.
#include <windows.h>

class CColorDialog {
public:
    // Without an owner the dialog belongs to the application's main window (or, with none, to
    // the top-level window that is active): modal to it, so nothing behind it takes input.
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, HWND owner = nullptr);
    INT_PTR DoModal();
    COLORREF GetColor() const { return m_color; }

private:
    COLORREF m_color;
    DWORD m_flags;
    HWND m_owner;
    COLORREF m_custom[16]{};
};
