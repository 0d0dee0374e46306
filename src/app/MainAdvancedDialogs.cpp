/*
 * Runs the advanced page's dialogs for the main window. Each skinned dialog takes its skins from
 * the asking page when that page is a skinned window, and a default skin context otherwise. It is
 * owned by the page's top-level window and run modally. The two macro-file choosers share one
 * helper that differs only in open or save mode, flags and filter, and hands back the chosen path.
 */
#include "app/MainAdvancedDialogs.h"

#include <commdlg.h>

#include "dialogs/CDeleteMacroWarn.h"
#include "dialogs/CWarnDlg.h"
#include "dialogs/CWarnMacroSet.h"
#include "framework/CFileDialog.h"
#include "framework/CWnd.h"
#include "skin/CSkinWindow.h"

namespace {

// The skins of the window that asks (the page), so the dialog looks as the tool does.
SkinContext skinsOf(CWnd* page) {
    // A page that is not a CSkinWindow, or a null page, gets a default-constructed context.
    if (auto* skinned = dynamic_cast<CSkinWindow*>(page)) return skinned->Context();
    return SkinContext{};
}

// The window the dialog belongs to: the main window that holds the page.
CWnd* ownerOf(CWnd* page) {
    // With no page, or a page without a window, the dialog is made with no owner.
    if (!page || !page->m_hWnd) return nullptr;
    return CWnd::FromHandle(::GetAncestor(page->m_hWnd, GA_ROOT));
}

bool chooseFile(bool open, CWnd* page, const std::wstring& folder, const wchar_t* filter,
                std::wstring& path) {
    // The dialogs start in the folder with the name ".macro" filled in.
    const std::wstring start = folder + L".macro";
    // Opening needs the file and its folder to exist; saving asks before overwriting an existing
    // file.
    const DWORD flags = open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY
                             : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    CFileDialog dialog(open, L"macro", start.c_str(), flags, filter,
                       page ? ::GetAncestor(page->m_hWnd, GA_ROOT) : nullptr);
    // On cancel `path` is left as the caller gave it.
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    // An OK that gives an empty path still counts as no choice.
    return !path.empty();
}

}  // namespace

bool MainAdvancedDialogs::confirmRestoreDefaults(CWnd* page) {
    const SkinContext skins = skinsOf(page);
    CWarnDlg dialog(ownerOf(page), skins);
    return dialog.DoModal() == IDOK;
}

bool MainAdvancedDialogs::confirmDeleteMacro(CWnd* page) {
    const SkinContext skins = skinsOf(page);
    CDeleteMacroWarn dialog(ownerOf(page), skins);
    return dialog.DoModal() == IDOK;
}

void MainAdvancedDialogs::warnNoMacro(CWnd* page) {
    const SkinContext skins = skinsOf(page);
    CWarnMacroSet dialog(ownerOf(page), skins);
    dialog.DoModal();
}

bool MainAdvancedDialogs::chooseMacroFileToImport(CWnd* page, const std::wstring& folder,
                                                  std::wstring& path) {
    return chooseFile(true, page, folder, L"Macro(*.macro)|*.MACRO|", path);
}

bool MainAdvancedDialogs::chooseMacroFileToExport(CWnd* page, const std::wstring& folder,
                                                  std::wstring& path) {
    return chooseFile(false, page, folder, L"Macro(*.macro)|*.macro|", path);
}
