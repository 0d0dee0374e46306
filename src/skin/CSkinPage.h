#pragma once
// CSkinPage: a page of the main window, a child dialog placed in the page area and painted from
// its own skin description file. The pages' controls build on this.
#include <string>

#include "framework/CDialog.h"
#include "skin/GdiHandles.h"

class CSkinPage : public CDialog {
public:
    // `descriptionFile` names the page's description file in the skins folder, `screenSection`
    // its image section.
    CSkinPage(const wchar_t* descriptionFile, const wchar_t* screenSection);
    // Creates the page from the empty child template 131 inside `parent`, with the skin files of
    // `skinsFolder` (ending in a backslash).
    bool CreatePage(CWnd* parent, const std::wstring& skinsFolder);

protected:
    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    // Loads the page's skin; pages add their controls in OnCreateControls.
    virtual void OnCreateControls(HBITMAP normal, HBITMAP over, HBITMAP down, HBITMAP disable);

    std::wstring m_skinsFolder;
    std::wstring m_descriptionFile;
    std::wstring m_screenSection;
    GdiBitmap m_background;
    int m_width = 0;
    int m_height = 0;
    DECLARE_MESSAGE_MAP()
};
