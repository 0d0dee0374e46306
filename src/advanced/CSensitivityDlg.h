#pragma once
// CSensitivityDlg: the advanced page, placed in the main window's page area. Its left half edits
// the pointer settings of the active profile (speed, wheel lines, one screen at a time, double-
// click speed, enhanced precision, the sensitivity link) and restores all defaults; its right half
// is the macro editor: the macro list, the event list with its menu, the repeat count, recording
// keys through the keyboard hook, import and export. It keeps no settings: every handler reads
// the active profile of the session it was given, at the moment it runs, and edits through the
// session's checked operations, which refuse while there is no active profile. The editing rules
// live in the portable MacroEditor; the page shows what the editor holds and hands it what the user
// did.
#include <memory>
#include <optional>
#include <string>

#include "settings/MacroEditor.h"
#include "settings/PointerSettingsEditor.h"
#include "settings/Session.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBmpEdit.h"
#include "skin/CClickHSlider.h"
#include "skin/CListBoxEx.h"
#include "skin/CSkinPage.h"
#include "skin/PageHost.h"
#include "skin/CSpinWnd.h"

class CSensitivityDlg : public CSkinPage {
public:
    // Identifiers of the repeat-count edit and the two lists.
    static constexpr int kRepeatEditId = 4010;
    static constexpr int kMacroListId = 4096;
    static constexpr int kEventListId = 4097;
    // Characters the repeat count takes.
    static constexpr int kRepeatChars = 3;
    // The pointer controls, in the order of the editor's table: pointer speed, wheel lines,
    // double-click speed.
    static constexpr int kPointerControls = 3;

    CSensitivityDlg();
    ~CSensitivityDlg() override;
    // The session the page edits and the host it asks for texts and dialogs; both outlive the
    // page. Given before the page is created.
    void connect(thrymax::Session& session, PageHost& host);

    // Shows the active profile and the macro library again (start-up, profile switch, import,
    // reload, restore).
    void refreshAdvancedPage();
    // The window is closing: a running recording is stopped and stored before the library is saved.
    void finishForClose();

    // Controls, for the window that owns the page and for tests.
    CSpinWnd& spin(int index) { return m_spins[index]; }
    CClickHSlider& slider(int index) { return m_sliders[index]; }
    CBitmapBtn& precisionToggle() { return m_precision; }
    CBitmapBtn& byPageToggle() { return m_byPage; }
    CBitmapBtn& linkToggle() { return m_link; }
    CBitmapBtn& restoreButton() { return m_restore; }
    CBitmapBtn& newButton() { return m_new; }
    CBitmapBtn& deleteButton() { return m_delete; }
    CBitmapBtn& exportButton() { return m_export; }
    CBitmapBtn& importButton() { return m_import; }
    CBitmapBtn& spareButton() { return m_spare; }
    CBitmapBtn& recordButton() { return m_record; }
    CBitmapBtn& stopButton() { return m_stop; }
    CBitmapBtn& recordDelaysToggle() { return m_recordDelays; }
    CBmpEdit& repeatEdit() { return m_repeat; }
    CListBoxEx& macroList() { return m_macroList; }
    CListBoxEx& eventList() { return m_eventList; }
    thrymax::MacroEditor* editor() { return m_editor.get(); }

    // The buttons' actions, as a click runs them.
    void restoreDefaults();
    void exportMacro();
    void importMacro();
    void newMacro();
    void deleteMacro();
    void recordClicked();
    void stopClicked();
    // A command of the event list's menu (1001..1034), as choosing it runs it.
    void eventMenuCommand(int commandId);

protected:
    void OnCreateControls() override;
    // The page's fixed texts.
    void OnPaintOver(HDC buffer) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnSpinValue(WPARAM, LPARAM);
    LRESULT OnSliderPos(WPARAM, LPARAM);
    LRESULT OnListAdded(WPARAM, LPARAM);
    LRESULT OnListRenamed(WPARAM, LPARAM);
    LRESULT OnListRightClick(WPARAM, LPARAM);
    LRESULT OnHookKey(WPARAM, LPARAM);
    LRESULT OnRepeatText(WPARAM, LPARAM);
    LRESULT OnDestroyPage(WPARAM, LPARAM);
    void OnEventMenuCommand(UINT id);
    void OnMacroSelected();
    void OnPrecisionClicked();
    void OnByPageClicked();
    void OnLinkClicked();
    void OnRecordDelaysClicked();
    DECLARE_MESSAGE_MAP()

private:
    const thrymax::ProfileRecord* profile() const;
    std::wstring text(unsigned id) const;
    // A bitmap button of the control factory with the page's caption text, layout and mode.
    void makeButton(CBitmapBtn& button, const wchar_t* key, UINT id, unsigned captionId, int layout,
                    bool toggle);
    void makeSlider(int index);
    void makeSpin(int index);
    void makeList(CListBoxEx& list, const wchar_t* key, int id, bool editable);
    CSpinWnd* spinById(int id);
    CClickHSlider* sliderById(int id);
    void showWheelSliderState(bool byPage);

    // The macro list's rows, one per library macro in order; none selected.
    void fillMacroRows();
    // The macro list's rows after a change of the library, with `row` selected (-1: none).
    void showMacroRows(int row);
    // The editor's current macro in the event list and the repeat-count edit.
    void showCurrentMacro();
    // The event list from the editor's working events, the focus rows brought into view.
    void rebuildEventList();
    // The repeat count shown for the current macro; a macro holding another value is given the
    // one shown, as the edit's change notification would.
    void showRepeatCount();
    // The selected row of the event list as the editor reads it.
    std::optional<thrymax::SelectedEventRow> selectedEventRow() const;
    void openEventMenu();
    void pauseEdited(int row);
    void newNameEntered(int row);
    void renamed(int row);
    // The page's side of a recording: the hook, and the controls a recording locks.
    void recordingStarted();
    void recordingStopped();
    void macrosChanged();

    thrymax::Session* m_session = nullptr;
    PageHost* m_host = nullptr;
    thrymax::PointerSettingsEditor m_pointer;
    std::unique_ptr<thrymax::MacroEditor> m_editor;
    // Set while a repeat-count text is handed to the editor: the page decides itself whether the
    // buttons carrying the macro are to follow.
    bool m_handlingRepeatText = false;

    CClickHSlider m_sliders[kPointerControls];
    CSpinWnd m_spins[kPointerControls];
    CBitmapBtn m_precision, m_byPage, m_link, m_recordDelays;
    CBitmapBtn m_restore, m_new, m_delete, m_import, m_export, m_spare, m_record, m_stop;
    CBmpEdit m_repeat;
    CListBoxEx m_macroList, m_eventList;
};
