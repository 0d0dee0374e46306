#pragma once
// CFileDialog: the platform's open or save file dialog. The filter is written as
// "Description|*.ext|Description|*.ext|" (pairs separated by '|').
#include <windows.h>

#include <string>

class CFileDialog {
public:
    CFileDialog(bool openDialog, LPCWSTR defaultExt, LPCWSTR fileName, DWORD flags, LPCWSTR filter,
                HWND owner = nullptr);
    // IDOK when the user chose a file, IDCANCEL otherwise.
    INT_PTR DoModal();
    const std::wstring& GetPathName() const { return m_path; }

    // Converts a '|'-separated filter into the platform's double-NUL-terminated list.
    static std::wstring ConvertFilter(LPCWSTR filter);

private:
    bool m_open;
    std::wstring m_defExt;
    std::wstring m_filter;
    std::wstring m_initial;
    std::wstring m_path;
    DWORD m_flags;
    HWND m_owner;
};
