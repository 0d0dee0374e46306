#pragma once
// The dialogs the main window runs for the advanced page: the skinned confirmations (restore all
// defaults, delete a macro), the notice that a macro has to be chosen first, and the platform's
// open and save dialogs for macro files. The skinned dialogs take their skins from the page that
// asks.
#include "advanced/AdvancedPageDialogs.h"

class MainAdvancedDialogs : public AdvancedPageDialogs {
public:
    bool confirmRestoreDefaults(CWnd* page) override;
    bool confirmDeleteMacro(CWnd* page) override;
    void warnNoMacro(CWnd* page) override;
    bool chooseMacroFileToImport(CWnd* page, const std::wstring& folder,
                                 std::wstring& path) override;
    bool chooseMacroFileToExport(CWnd* page, const std::wstring& folder,
                                 std::wstring& path) override;
};
