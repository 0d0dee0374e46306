/*
 * Reads a skinned window's description file: single values, control placements from section
 * BUTTONPOS parsed by ParseSkinPos, and the image file names of a section, which LoadSkinScreen
 * loads into a SkinScreen. Image names are joined to the skins folder, so a description file names
 * its images relative to that folder.
 */
#include "skin/SkinScreen.h"

#include "skin/SkinDescriptionFiles.h"
#include "skin/SkinImage.h"

std::wstring ReadSkinString(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
    return ReadSkinDescriptionValue(path, section, key);
}

SkinPos ReadSkinPos(const std::wstring& descriptionPath, const wchar_t* key) {
    std::wstring value = ReadSkinString(descriptionPath, L"BUTTONPOS", key);
    // value lives until ParseSkinPos returns, so the pointer into its buffer stays valid for the
    // whole parse.
    return ParseSkinPos(reinterpret_cast<const char16_t*>(value.c_str()));
}

void SkinScreen::ReleaseWorkingImages() {
    normal.reset();
    over.reset();
    down.reset();
    disable.reset();
}

SkinScreenFiles ReadSkinScreenFiles(const std::wstring& skinsFolder, const wchar_t* descriptionFile,
                                    const wchar_t* section) {
    const std::wstring ini = skinsFolder + (descriptionFile ? descriptionFile : L"");
    auto file = [&](const wchar_t* key) {
        const std::wstring name = ReadSkinString(ini, section, key);
        // An empty name stays empty instead of becoming the bare folder, so the caller can tell
        // that no file is named.
        return name.empty() ? std::wstring() : skinsFolder + name;
    };
    return SkinScreenFiles{file(L"Mask"), file(L"Normal"), file(L"Over"), file(L"Down"),
                           file(L"Disable")};
}

bool LoadSkinScreen(const std::wstring& skinsFolder, const wchar_t* descriptionFile,
                    SkinScreen& screen, const wchar_t* section, bool withMask) {
    const SkinScreenFiles files = ReadSkinScreenFiles(skinsFolder, descriptionFile, section);
    auto load = [](const std::wstring& file, GdiBitmap& target) {
        return LoadSkinImage(file.empty() ? nullptr : file.c_str(), target);
    };
    if (withMask) load(files.mask, screen.mask);
    load(files.over, screen.over);
    load(files.down, screen.down);
    load(files.disable, screen.disable);
    // Only the normal image's size becomes the window size; the sizes of the other images are
    // discarded.
    const SIZE size = load(files.normal, screen.normal);
    screen.width = size.cx;
    screen.height = size.cy;
    return static_cast<bool>(screen.normal);
}
