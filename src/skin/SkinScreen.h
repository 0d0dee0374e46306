#pragma once
// A skinned window's description file: its five full-window images (section SCREEN) and the
// placements of its controls (section BUTTONPOS).
#include <windows.h>

#include <string>

#include "skin/GdiHandles.h"
#include "skin/SkinPos.h"

// Reads one value of a description file (empty when the file, section or key is missing).
std::wstring ReadSkinString(const std::wstring& path, const wchar_t* section, const wchar_t* key);

// Reads and parses the BUTTONPOS value `key` of a description file.
SkinPos ReadSkinPos(const std::wstring& descriptionPath, const wchar_t* key);

// The rectangle of a placement.
inline RECT SkinPosRect(const SkinPos& pos) {
    return RECT{pos.left, pos.top, pos.right, pos.bottom};
}
// The text of a placement as a Windows string (the tooltip of a bitmap button).
inline const wchar_t* SkinPosText(const SkinPos& pos) {
    return reinterpret_cast<const wchar_t*>(pos.text);
}

// What a skinned window holds after loading its description file.
struct SkinScreen {
    GdiBitmap mask;
    GdiBitmap normal;
    GdiBitmap over;
    GdiBitmap down;
    GdiBitmap disable;
    int width = 0;  // of the normal image
    int height = 0;

    // Deletes the normal, over, down and disable working images once every control has cut its
    // state images; the mask stays.
    void ReleaseWorkingImages();
};

// The files a description file's section `section` ("Mask", "Normal", "Over", "Down", "Disable")
// names, in `skinsFolder` (which ends in a backslash); an empty name where it names none.
struct SkinScreenFiles {
    std::wstring mask;
    std::wstring normal;
    std::wstring over;
    std::wstring down;
    std::wstring disable;
};
SkinScreenFiles ReadSkinScreenFiles(const std::wstring& skinsFolder, const wchar_t* descriptionFile,
                                    const wchar_t* section = L"SCREEN");

// Loads the images named in section `section` of the description file `descriptionFile` in
// `skinsFolder`; the mask only when `withMask` (windows that are not shaped leave it). Missing
// files leave their bitmap empty. Returns true when the normal image was loaded.
bool LoadSkinScreen(const std::wstring& skinsFolder, const wchar_t* descriptionFile,
                    SkinScreen& screen, const wchar_t* section = L"SCREEN", bool withMask = true);
