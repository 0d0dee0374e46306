#pragma once
// The dialogs the main window runs for the advanced page: the platform's open and save dialogs for
// macro files. The confirmations refuse (nothing is restored or deleted unasked) and the macro
// warning shows nothing until the skinned confirmation dialogs take their place.
#include "advanced/AdvancedPageDialogs.h"

class MainAdvancedDialogs : public AdvancedPageDialogs {
public:
    bool confirmRestoreDefaults(CWnd*) override { return false; }
    bool confirmDeleteMacro(CWnd*) override { return false; }
    void warnNoMacro(CWnd*) override {}
    bool chooseMacroFileToImport(CWnd* page, const std::wstring& folder,
                                 std::wstring& path) override;
    bool chooseMacroFileToExport(CWnd* page, const std::wstring& folder,
                                 std::wstring& path) override;
};
