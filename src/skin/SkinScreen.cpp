#include "skin/SkinScreen.h"

#include "skin/SkinDescriptionFiles.h"
#include "skin/SkinImage.h"

std::wstring ReadSkinString(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
    return ReadSkinDescriptionValue(path, section, key);
}

SkinPos ReadSkinPos(const std::wstring& descriptionPath, const wchar_t* key) {
    std::wstring value = ReadSkinString(descriptionPath, L"BUTTONPOS", key);
    return ParseSkinPos(reinterpret_cast<const char16_t*>(value.c_str()));
}

void SkinScreen::ReleaseWorkingImages() {
    normal.reset();
    over.reset();
    down.reset();
    disable.reset();
}

bool LoadSkinScreen(const std::wstring& skinsFolder, const wchar_t* descriptionFile,
                    SkinScreen& screen, const wchar_t* section, bool withMask) {
    const std::wstring ini = skinsFolder + (descriptionFile ? descriptionFile : L"");
    auto load = [&](const wchar_t* key, GdiBitmap& target) {
        const std::wstring file = skinsFolder + ReadSkinString(ini, section, key);
        return LoadSkinImage(file.c_str(), target);
    };
    if (withMask) load(L"Mask", screen.mask);
    load(L"Over", screen.over);
    load(L"Down", screen.down);
    load(L"Disable", screen.disable);
    const SIZE size = load(L"Normal", screen.normal);
    screen.width = size.cx;
    screen.height = size.cy;
    return static_cast<bool>(screen.normal);
}
