#pragma once
// CSensitivityDlg: the advanced page, placed in the main window's page area. Its left half edits
// the pointer settings of the active profile (speed, wheel lines, one screen at a time, double-
// click speed, enhanced precision, the sensitivity link) and restores all defaults; its right half
// is the macro editor. It keeps no settings: every handler reads and writes the active profile of
// the block it was given, at the moment it runs, and does nothing while there is no active profile.
#include <memory>
#include <string>

#include "advanced/AdvancedPageDialogs.h"
#include "framework/CEdit.h"
#include "settings/MacroEditor.h"
#include "settings/PointerSettingsEditor.h"
#include "skin/CBitmapBtn.h"
#include "skin/CSkinPage.h"
#include "skin/CSpinWnd.h"

class CSensitivityDlg : public CSkinPage {
public:
    // Identifier of the repeat-count edit.
    static constexpr int kRepeatEditId = 4010;
    // Characters the repeat count takes.
    static constexpr int kRepeatChars = 3;

    CSensitivityDlg();
    ~CSensitivityDlg() override;
    // Set before the page is created.
    void setServices(const AdvancedPageServices& services);

    // Shows the active profile and the macro library again (start-up, profile switch, import,
    // reload, restore).
    void refreshAdvancedPage();
    // The window is closing: a running recording is stopped and stored before the library is saved.
    void finishForClose();

    // Controls, for the window that owns the page and for tests.
    CSpinWnd& spin(int index) { return m_spins[index]; }
    CBitmapBtn& precisionToggle() { return m_precision; }
    CBitmapBtn& byPageToggle() { return m_byPage; }
    CBitmapBtn& linkToggle() { return m_link; }
    CBitmapBtn& restoreButton() { return m_restore; }
    CBitmapBtn& exportButton() { return m_export; }
    CBitmapBtn& importButton() { return m_import; }
    CEdit& repeatEdit() { return m_repeat; }
    thrymax::MacroEditor* editor() { return m_editor.get(); }

    // The buttons' actions, as a click runs them.
    void restoreDefaults();
    void exportMacro();
    void importMacro();

protected:
    void OnCreateControls() override;
    // The page's fixed texts.
    void OnPaintOver(HDC buffer) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnSpinValue(WPARAM, LPARAM);
    LRESULT OnSliderPos(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    thrymax::ProfileRecord* profile();
    std::wstring text(unsigned id) const;
    // A bitmap button of the control factory with the page's caption text, layout and mode.
    void makeButton(CBitmapBtn& button, const wchar_t* key, UINT id, unsigned captionId, int layout,
                    bool toggle);
    void showRepeatCount(int value);
    void onRepeatChanged();
    void macrosChanged();
    void toggled(HWND from);
    CSpinWnd* spinById(int id);

    AdvancedPageServices m_services;
    thrymax::PointerSettingsEditor m_pointer;
    std::unique_ptr<thrymax::MacroEditor> m_editor;
    bool m_writingRepeat = false;

    CSpinWnd m_spins[3];  // pointer speed, wheel lines, double-click speed
    CBitmapBtn m_precision, m_byPage, m_link, m_recordDelays;
    CBitmapBtn m_restore, m_new, m_delete, m_import, m_export, m_spare, m_record, m_stop;
    CEdit m_repeat;
};
