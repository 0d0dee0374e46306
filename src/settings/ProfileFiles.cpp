#include "settings/ProfileFiles.h"

#include "settings/SettingsBlock.h"

namespace thrymax {
namespace {

std::wstring inConfigFolder(const std::wstring& programFolder, const std::wstring& name) {
    if (programFolder.empty()) return {};
    std::wstring path = programFolder;
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    return path + L"config\\" + name;
}

}  // namespace

std::wstring profileCopyPath(const std::wstring& programFolder, int profile) {
    if (profile < 0 || profile >= kProfileCount) return {};
    return inConfigFolder(programFolder, L"Default" + std::to_wstring(profile) + L".gmp");
}

std::wstring profileDialogStartName(const std::wstring& programFolder) {
    return inConfigFolder(programFolder, L".gmp");
}

}  // namespace thrymax
