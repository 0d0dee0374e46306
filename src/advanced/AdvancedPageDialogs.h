#pragma once
// What the advanced page is handed by the window that owns it: the data it edits, its texts, the
// confirmation and file dialogs it opens (the owner decides which dialogs run, and tests can answer
// them), and the messages it posts to its parent when the owner has to act.
#include <windows.h>

#include <functional>
#include <string>

#include "settings/MacroLibrary.h"
#include "settings/SettingsBlock.h"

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
    thrymax::SettingsBlock* block = nullptr;  // the working copy
    thrymax::MacroLibrary* library = nullptr;
    std::function<std::wstring(unsigned textId)> text;  // the language library's texts
    AdvancedPageDialogs* dialogs = nullptr;
    std::wstring configFolder;  // where the macro file dialogs start (ends in a backslash)
    // Writes the macro library to its data file (a rename is saved at once).
    std::function<void()> saveLibrary;
};

// Posted by the page to its parent.
// All defaults were restored in the working copy (every change flag set): show them on both pages
// and apply them at once, with the flags as they are.
constexpr UINT WM_ADVANCED_DEFAULTS_RESTORED = WM_APP + 40;
// A macro's data changed and the buttons carrying it were brought up to date: the basic page's
// button labels are to be shown again.
constexpr UINT WM_ADVANCED_MACROS_CHANGED = WM_APP + 41;
