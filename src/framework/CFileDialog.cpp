/*
 * Runs the platform open or save dialog. It turns a '|'-separated filter into the NUL-separated
 * list the platform wants, and reads the chosen path back out of a large fixed buffer. When
 * several files are picked, the path is the first one.
 */
#include "framework/CFileDialog.h"

#include <commdlg.h>

#include <vector>

CFileDialog::CFileDialog(bool openDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags,
                         LPCWSTR filter, HWND owner)
    : m_open(openDialog),
      m_defExt(defaultExt ? defaultExt : L""),
      m_filter(ConvertFilter(filter)),
      m_initial(fileName ? fileName : L""),
      m_flags(flags),
      m_owner(owner) {
    // The platform wants the extension without "*." ("*.gmp" is accepted as a default extension
    // by callers that write it that way).
    while (!m_defExt.empty() && (m_defExt[0] == L'*' || m_defExt[0] == L'.')) m_defExt.erase(0, 1);
}

std::wstring CFileDialog::ConvertFilter(LPCWSTR filter) {
    std::wstring f = filter ? filter : L"";
    for (auto& c : f)
        if (c == L'|') c = L'\0';
    // Two NULs are appended: one ends a last pattern that lacks its '|', the other ends the list;
    // "Maps|*.gmp|" becomes "Maps\0*.gmp\0\0\0".
    f.push_back(L'\0');
    f.push_back(L'\0');
    return f;
}

INT_PTR CFileDialog::DoModal() {
    // 64K wide characters leave room for many names in a multi-selection; the initial name is
    // copied with the last slot kept NUL.
    std::vector<wchar_t> buffer(64 * 1024, L'\0');
    m_initial.copy(buffer.data(), buffer.size() - 1);
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = m_owner;
    ofn.lpstrFilter = m_filter.c_str();
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
    ofn.Flags = m_flags | OFN_EXPLORER;
    BOOL ok = m_open ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    if (!ok) return IDCANCEL;
    // With multi-select, the character before nFileOffset is NUL only when several files were
    // chosen; a single pick leaves a backslash there.
    if ((m_flags & OFN_ALLOWMULTISELECT) && ofn.nFileOffset > 0 &&
        buffer[ofn.nFileOffset - 1] == L'\0') {
        // Several files: folder, NUL, first name. The path name is the first file.
        std::wstring folder = buffer.data();
        std::wstring first = buffer.data() + ofn.nFileOffset;
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        m_path = folder + first;
    } else {
        m_path = buffer.data();
    }
    return IDOK;
}
