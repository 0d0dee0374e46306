#include "app/MainAdvancedDialogs.h"

#include <commdlg.h>

#include "framework/CFileDialog.h"
#include "framework/CWnd.h"

namespace {

bool chooseFile(bool open, CWnd* page, const std::wstring& folder, const wchar_t* filter,
                std::wstring& path) {
    // The dialogs start in the folder with the name ".macro" filled in.
    const std::wstring start = folder + L".macro";
    const DWORD flags = open ? OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY
                             : OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY;
    CFileDialog dialog(open, L"macro", start.c_str(), flags, filter,
                       page ? ::GetAncestor(page->m_hWnd, GA_ROOT) : nullptr);
    if (dialog.DoModal() != IDOK) return false;
    path = dialog.GetPathName();
    return !path.empty();
}

}  // namespace

bool MainAdvancedDialogs::chooseMacroFileToImport(CWnd* page, const std::wstring& folder,
                                                  std::wstring& path) {
    return chooseFile(true, page, folder, L"Macro(*.macro)|*.MACRO|", path);
}

bool MainAdvancedDialogs::chooseMacroFileToExport(CWnd* page, const std::wstring& folder,
                                                  std::wstring& path) {
    return chooseFile(false, page, folder, L"Macro(*.macro)|*.macro|", path);
}
