#pragma once
// What the advanced page is handed by the window that owns it: the session it edits, its texts,
// the confirmation and file dialogs it opens (the owner decides which dialogs run, and tests can
// answer them). What the owner has to act on reaches it as the session's notices.
#include <windows.h>

#include <functional>
#include <string>

#include "settings/Session.h"

class CWnd;

class AdvancedPageDialogs {
public:
    virtual ~AdvancedPageDialogs() = default;
    // "Restore the factory settings of all five profiles?": true for OK.
    virtual bool confirmRestoreDefaults(CWnd* page) = 0;
    // "Delete the selected macro?": true for OK.
    virtual bool confirmDeleteMacro(CWnd* page) = 0;
    // "Please create or select a macro first."
    virtual void warnNoMacro(CWnd* page) = 0;
    // The open and save dialogs for ".macro" files, started in `folder` (ending in a backslash);
    // false when the user cancels.
    virtual bool chooseMacroFileToImport(CWnd* page, const std::wstring& folder,
                                         std::wstring& path) = 0;
    virtual bool chooseMacroFileToExport(CWnd* page, const std::wstring& folder,
                                         std::wstring& path) = 0;
};

struct AdvancedPageServices {
    thrymax::Session* session = nullptr;                // the settings being edited
    std::function<std::wstring(unsigned textId)> text;  // the language library's texts
    AdvancedPageDialogs* dialogs = nullptr;
    std::wstring configFolder;  // where the macro file dialogs start (ends in a backslash)
    // Writes the macro library to its data file (a rename is saved at once).
    std::function<void()> saveLibrary;
};
