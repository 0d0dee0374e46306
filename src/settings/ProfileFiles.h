#pragma once
// Names of the profile files in the program's data folder. The main window imports a chosen file
// as the active profile's hidden copy "config\DefaultN.gmp" and starts its file dialogs in that
// folder; the names are built here, away from any window, from the program folder alone.
#include <string>

namespace thrymax {

// programFolder + "config\DefaultN.gmp" for profiles 0 to 4 (a backslash is put between folder
// and name when the folder lacks one). Empty for any other profile and for an empty folder, so
// no copy is ever written to a name taken from the current directory.
std::wstring profileCopyPath(const std::wstring& programFolder, int profile);

// programFolder + "config\.gmp": the folder the profile-file dialogs open in, with no name.
// Empty for an empty folder.
std::wstring profileDialogStartName(const std::wstring& programFolder);

}  // namespace thrymax
