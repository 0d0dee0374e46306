#pragma once
// PageHost: what a page of the main window is given besides the session it edits: its texts, the
// dialogs it opens and the window it sits in. The main window is the host of both pages; a test
// gives a page a host of its own that answers the dialogs. The pages know nothing else of the
// window that holds them and nothing of each other: what one page changes reaches the other as
// the session's notices.
#include <windows.h>

#include <string>

#include "settings/ButtonFunctions.h"
#include "settings/KeyboardLayout.h"
#include "settings/MacroLibrary.h"

class CWnd;

class PageHost {
public:
    virtual ~PageHost() = default;

    // --- Texts ---
    // The language library's text of this number.
    virtual std::wstring text(unsigned id) const = 0;
    // The keyboard layout that key-combination labels are named in.
    virtual const thrymax::KeyboardLayout& keyboardLayout() const = 0;
    // Where the macro file dialogs start (ends in a backslash).
    virtual std::wstring dataFolder() const = 0;

    // --- The window the page sits in; its dialogs belong to it and keep it disabled. ---
    virtual CWnd* ownerWindow() const = 0;

    // --- Dialogs of the basic page ---
    // The left-click warning: the change would leave the profile without a left click.
    virtual void warnLeftClick() = 0;
    // The key-combination dialog, started with `keys`; on OK `keys` holds the answer.
    virtual bool askKeyCombination(thrymax::ShortcutPreset& keys) = 0;
    // The macro selection dialog, started with `preset`; `buttonMacroName` is the name of the
    // macro the button carries (empty for none), the row it opens on. On OK the chosen play mode
    // and library position (-1 for none).
    virtual bool askMacro(const thrymax::MacroLibrary& library,
                          const thrymax::MacroChoicePreset& preset,
                          const std::u16string& buttonMacroName, int& playMode,
                          int& libraryIndex) = 0;
    // The colour dialog, fully opened, started with `colour`; on OK `colour` holds the choice.
    virtual bool pickColour(COLORREF& colour) = 0;

    // --- Dialogs of the advanced page ---
    // "Restore the factory settings of all five profiles?": true for OK.
    virtual bool confirmRestoreDefaults() = 0;
    // "Delete the selected macro?": true for OK.
    virtual bool confirmDeleteMacro() = 0;
    // "Please create or select a macro first."
    virtual void warnNoMacro() = 0;
    // The open and save dialogs for ".macro" files, started in dataFolder(); false when the user
    // cancels.
    virtual bool chooseMacroFileToImport(std::wstring& path) = 0;
    virtual bool chooseMacroFileToExport(std::wstring& path) = 0;
};
