#include "app/AppState.h"

#include <windows.h>

#include <vector>

#include "settings/DataFiles.h"
#include "settings/Utf16Text.h"

namespace {

// Room left after a folder for the names of the files read from it and its subfolders.
const std::size_t kRoomForNames = 64;

// A form of an existing folder that the platform's older calls (profile files, image and library
// loading) can open: the folder itself when it leaves room below MAX_PATH, otherwise its short
// (8.3) form when the volume has one that does. The folder and its files stay the same ones.
std::wstring openableForm(const std::wstring& folder) {
    if (folder.empty() || folder.size() + kRoomForNames < MAX_PATH) return folder;
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n =
            ::GetShortPathNameW(folder.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return folder;
        if (n < buffer.size()) {
            std::wstring alias(buffer.data(), n);
            return alias.size() < folder.size() ? alias : folder;
        }
        buffer.resize(n + 1);
    }
}

std::wstring withSeparator(const std::wstring& folder) {
    if (folder.empty() || folder.back() == L'\\' || folder.back() == L'/') return folder;
    return folder + L'\\';
}

std::wstring under(const std::wstring& folder, const wchar_t* name) {
    return folder.empty() ? std::wstring() : folder + name;
}

}  // namespace

std::wstring AppState::executableFolder() { return thrymax::toWide(thrymax::programFolder()); }

AppState::AppState(const std::wstring& programFolder)
    : m_programFolder(withSeparator(openableForm(withSeparator(programFolder)))),
      m_skinsFolder(under(m_programFolder, L"skins\\")),
      m_configFolder(m_programFolder.empty() ? std::wstring()
                                             : thrymax::toWide(thrymax::dataFolderIn(
                                                   thrymax::fromWide(m_programFolder)))),
      m_language(m_programFolder) {}
