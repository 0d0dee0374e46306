#pragma once
// CSkinPage: a page of the main window, a child dialog placed in the page area and painted from
// its own description file (not shaped, no mask). Enter and Escape never end a page: the dialog
// keys of a focused control inside it turn into IDOK and IDCANCEL, which are ignored here.
#include "skin/CSkinWindow.h"

class CSkinPage : public CSkinWindow {
public:
    // `descriptionFile` names the page's description file in the skins folder, `screenSection`
    // its image section.
    explicit CSkinPage(const wchar_t* descriptionFile, const wchar_t* screenSection = L"SCREEN");
    // Creates the page from the empty child template inside `parent`, with the parent's skin
    // context (which must outlive the page).
    bool CreatePage(CWnd* parent, const SkinContext& context);

    void OnOK() override {}
    void OnCancel() override {}
};
