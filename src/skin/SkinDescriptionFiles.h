#pragma once
// The skin description files of this process, each read and parsed once and kept while the file
// keeps its size and last write time.
#include <string>

#include "skin/SkinDescription.h"

// The value of `key` in `section` of the description file `path`, as GetPrivateProfileString
// gives it into a buffer of 4,096 characters with an empty default (empty when the file, section
// or key is missing).
std::wstring ReadSkinDescriptionValue(const std::wstring& path, const wchar_t* section,
                                      const wchar_t* key);

// Parses description-file bytes with this system's ANSI code page.
SkinDescription ParseSkinDescription(std::string_view bytes);

// Forgets every parsed file (the next lookup reads its file again).
void ForgetSkinDescriptions();
