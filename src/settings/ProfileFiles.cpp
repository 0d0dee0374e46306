/*
 * Builds the hidden copy's path from the program folder and the profile index and checks that it
 * lies directly in the config folder. It then imports or deletes through a ProfileFileSystem,
 * which keeps the steps testable and keeps file logic out of the window.
 */
#include "settings/ProfileFiles.h"

#include <cwctype>

#include "settings/SettingsBlock.h"

namespace thrymax {
namespace {

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

std::wstring configFolder(const std::wstring& programFolder) {
    if (programFolder.empty()) return {};
    std::wstring path = programFolder;
    // A folder such as X:\tool becomes X:\tool\config\, and profile 2 then gives
    // X:\tool\config\Default2.gmp.
    if (!isSeparator(path.back())) path += L'\\';
    return path + L"config\\";
}

bool sameCharacter(wchar_t a, wchar_t b) {
    if (isSeparator(a) && isSeparator(b)) return true;
    // Each character is lowered on its own, so case is ignored one code unit at a time.
    return std::towlower(static_cast<wint_t>(a)) == std::towlower(static_cast<wint_t>(b));
}

}  // namespace

std::wstring profileCopyPath(const std::wstring& programFolder, int profile) {
    if (profile < 0 || profile >= kProfileCount) return {};
    const std::wstring folder = configFolder(programFolder);
    if (folder.empty()) return {};
    return folder + L"Default" + std::to_wstring(profile) + L".gmp";
}

std::wstring profileDialogStartName(const std::wstring& programFolder) {
    const std::wstring folder = configFolder(programFolder);
    return folder.empty() ? folder : folder + L".gmp";
}

bool isDirectlyInFolder(const std::wstring& folder, const std::wstring& path) {
    if (folder.empty()) return false;
    std::size_t prefix = folder.size();
    if (!isSeparator(folder.back())) ++prefix;  // the separator after the folder
    // The path must be longer than the folder plus its separator, so the entry name is never
    // empty. For example, folder X:\cfg gives a prefix of 7.
    if (path.size() <= prefix) return false;
    for (std::size_t i = 0; i < folder.size(); ++i)
        if (!sameCharacter(folder[i], path[i])) return false;
    // When the folder has no trailing separator, the path's next character must be one, so
    // X:\cfgold is not inside X:\cfg.
    if (prefix > folder.size() && !isSeparator(path[folder.size()])) return false;
    const std::wstring name = path.substr(prefix);
    if (name == L"." || name == L"..") return false;
    for (wchar_t c : name)
        if (isSeparator(c)) return false;
    return true;
}

ProfileImport importProfileFile(const std::wstring& programFolder, int activeProfile,
                                const std::wstring& chosen, ProfileFileSystem& files) {
    if (!files.canRead(chosen)) return ProfileImport::Unreadable;
    if (programFolder.empty()) return ProfileImport::NoFolder;
    const std::wstring target = profileCopyPath(programFolder, activeProfile);
    if (target.empty()) return ProfileImport::NoActiveProfile;
    // The copy goes into the config folder and nowhere else.
    if (!isDirectlyInFolder(configFolder(programFolder), target)) return ProfileImport::NoFolder;
    // If the target is the chosen file, deleting the target first would destroy that file before
    // it could be copied.
    if (!files.sameFile(chosen, target)) {
        files.removeFile(target);
        files.copyFile(chosen, target);
    }
    files.markHidden(target);
    return ProfileImport::Imported;
}

ProfileRemoval removeProfileFile(const std::wstring& chosen, ProfileFileSystem& files) {
    if (chosen.empty() || !files.canRead(chosen)) return ProfileRemoval::Unreadable;
    return files.removeFile(chosen) ? ProfileRemoval::Removed : ProfileRemoval::NotRemoved;
}

}  // namespace thrymax
