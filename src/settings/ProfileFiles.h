#pragma once
// Profile files: the main window imports a file the user chose as the active profile's hidden
// copy "config\DefaultN.gmp" and deletes a file the user chose. The tool never reads their
// content. Names and the steps of both operations live here, away from any window; the window
// keeps only the file dialogs.
//
// The copy's name comes from the profile index alone, so a copy is always written straight into
// the program's config folder: never beside the current directory, never under a name taken from
// the chosen file.
#include <string>

namespace thrymax {

// programFolder + "config\DefaultN.gmp" for profiles 0 to 4 (a backslash is put between folder
// and name when the folder lacks one). Empty for any other profile and for an empty folder, so
// no copy is ever written to a name taken from the current directory.
std::wstring profileCopyPath(const std::wstring& programFolder, int profile);

// programFolder + "config\.gmp": the folder the profile-file dialogs open in, with no name.
// Empty for an empty folder.
std::wstring profileDialogStartName(const std::wstring& programFolder);

// True when `path` names an entry directly inside `folder` (compared without regard to case,
// either separator accepted): a non-empty last part that is neither "." nor "..", with no
// further separator. An empty folder holds nothing.
bool isDirectlyInFolder(const std::wstring& folder, const std::wstring& path);

// The file operations the two commands need: the platform's, or a test's.
class ProfileFileSystem {
public:
    virtual ~ProfileFileSystem() = default;
    // True when the file can be opened for reading (it is closed again at once).
    virtual bool canRead(const std::wstring& path) = 0;
    // True when both paths name the same file.
    virtual bool sameFile(const std::wstring& a, const std::wstring& b) = 0;
    // Deletes a file, leaving its attributes alone: a delete that fails (a file another program
    // holds, a read-only one) leaves the file as it was. A missing file is not an error.
    virtual bool removeFile(const std::wstring& path) = 0;
    // Copies `from` over `to`.
    virtual bool copyFile(const std::wstring& from, const std::wstring& to) = 0;
    // Gives the file the hidden and archive attributes (and no others).
    virtual bool markHidden(const std::wstring& path) = 0;
};

enum class ProfileImport {
    Imported,         // the copy holds the chosen file
    Unreadable,       // the chosen file could not be opened: nothing was touched
    NoActiveProfile,  // the active profile lies outside 0..4: nothing was touched
    NoFolder,         // no program folder: nothing was touched
};

// Imports `chosen` as the copy of `activeProfile`: the earlier copy is deleted, the chosen file
// copied in its place and the copy hidden. Choosing the profile's own copy keeps it (it is only
// hidden again). Failures of the delete, copy and attribute steps are not reported.
ProfileImport importProfileFile(const std::wstring& programFolder, int activeProfile,
                                const std::wstring& chosen, ProfileFileSystem& files);

enum class ProfileRemoval {
    Removed,     // the chosen file is gone
    Unreadable,  // the chosen file could not be opened (or none was chosen): nothing was touched
    NotRemoved,  // it could be read but not deleted: it is left as it was, and the user is told
};

// Deletes `chosen` when it can be opened for reading.
ProfileRemoval removeProfileFile(const std::wstring& chosen, ProfileFileSystem& files);

}  // namespace thrymax
