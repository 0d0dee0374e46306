/*
 * Fills the two global folders from the executable's path, keeping everything up to and including
 * its last backslash.
 */
#include "app/AppGlobals.h"

#include <cwchar>

wchar_t g_programFolder[MAX_PATH] = L"";
wchar_t g_skinsFolder[MAX_PATH] = L"";

void ComputeProgramFolders() {
    wchar_t path[MAX_PATH] = L"";
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    // A path cut short at MAX_PATH is dropped, so the program folder comes out empty.
    if (n == 0 || n >= MAX_PATH) path[0] = L'\0';
    wchar_t* slash = std::wcsrchr(path, L'\\');
    if (slash)
        slash[1] = L'\0';
    else
        path[0] = L'\0';
    std::wcsncpy(g_programFolder, path, MAX_PATH - 1);
    g_programFolder[MAX_PATH - 1] = L'\0';
    std::swprintf(g_skinsFolder, MAX_PATH, L"%lsskins\\", g_programFolder);
}
