#pragma once
// CConfigDlg: the main window, the tool's only top-level window: a borderless skin-shaped dialog,
// the shell around the two pages. It holds the tabs that switch them, five profile buttons, the
// profile-file buttons, OK, Apply, Cancel, minimize, close and web buttons, and the link to the
// monitor (its apply controller). The pages edit the session themselves; the window is their host
// (texts, dialogs) and acts only on the session's notices that concern it.
#include <memory>
#include <string>

#include "advanced/CSensitivityDlg.h"
#include "app/AppState.h"
#include "app/AppPorts.h"
#include "app/MainPageHost.h"
#include "app/MonitorLink.h"
#include "buttons/CButtonDlg.h"
#include "skin/CBitmapBtn.h"
#include "skin/CRgnButton.h"
#include "settings/ApplyController.h"
#include "settings/Session.h"
#include "settings/WindowsKeyboardLayout.h"
#include "skin/CSkinDialog.h"

class CConfigDlg : public CSkinDialog {
public:
    // `state` gives the folders the window and its pages work from; it outlives the window.
    explicit CConfigDlg(const AppState& state);
    BOOL OnInitDialog() override;

    // Monitor link.
    void connectMonitor();
    void applySettings(bool flagsReady);
    void refreshViews();
    void disconnectMonitor();

    // Profiles.
    void selectProfile(int k);
    void markProfileButton(int k);
    void importProfileFile();
    void removeProfileFile();

    // Shows page 0 (basic) or 1 (advanced).
    void showPage(int index);
    int currentPageIndex() const { return m_pageIndex; }
    bool isBusy() const { return m_applier.isBusy(); }

protected:
    void OnCreateControls() override;
    LRESULT OnDestroy(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnSysCommand(WPARAM, LPARAM);
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    LRESULT OnTimer(WPARAM, LPARAM);
    LRESULT OnReloadRedraw(WPARAM, LPARAM);
    LRESULT OnReload(WPARAM, LPARAM);
    LRESULT OnDeviceState(WPARAM, LPARAM);
    LRESULT OnApplyDone(WPARAM, LPARAM);
    // The controls' clicks.
    void OnBasicTab();
    void OnAdvancedTab();
    void OnProfileButton(UINT id);
    void OnCloseRequest();
    void OnMinimize();
    void OnOkButton();
    void OnApplyButton();
    LRESULT OnDefaultsRestored(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void onSessionNotice(thrymax::SessionNotice notice);
    void enableApplyButtons();
    void endBusy();
    void reloadFromMonitor();
    void openWebSite();
    // Makes the advanced page if it is not there yet. The window opens without it: it is made
    // once the window has first been painted, or when its tab is clicked before that.
    void createAdvancedPage();
    // Tells the user, once per run, that "Config.data" or "macro.data" could not be saved.
    void reportSaveFailure(HWND owner);
    // Writes the macro library to "macro.data", or tells the user why it cannot be.
    void saveMacroLibrary(HWND owner);
    const thrymax::SettingsBlock& workingCopy() const { return m_session.working(); }
    thrymax::MacroLibrary& macroLibrary() { return m_session.macroLibrary(); }

    const AppState& m_state;
    // The settings the pages edit.
    thrymax::Session m_session;
    SkinContext m_skinContext;  // handed to both pages
    thrymax::WindowsKeyboardLayout m_keyboardLayout;
    // What both pages are given besides the session: texts, dialogs, this window.
    MainPageHost m_pageHost;
    HICON m_icon = nullptr;
    // System cursors are shared and never freed; looking one up costs more than setting it, so
    // the busy state's two are looked up once.
    HCURSOR m_waitCursor = nullptr;
    HCURSOR m_arrowCursor = nullptr;

    CRgnButton m_basicTab, m_advancedTab, m_ok, m_apply, m_cancel;
    CBitmapBtn m_minimize, m_close, m_web;
    CBitmapBtn m_profile[5];
    CBitmapBtn m_import, m_remove;
    CButtonDlg m_basicPage;
    CSensitivityDlg m_advancedPage;
    static const UINT_PTR kAdvancedPageTimer = 2;  // finishes start-up once idle, piece by piece
    bool m_advancedPageTried = false;  // the idle work made (or tried to make) the advanced page
    RECT m_pageArea{};
    CDialog* m_currentPage = nullptr;
    int m_pageIndex = 0;

    // The monitor link, the data file, the bound of the wait for the monitor, and the apply rule
    // over them.
    MonitorLink m_link;
    DataFilePort m_dataFile;
    WindowTimerClock m_answerClock;
    thrymax::ApplyController m_applier{m_session, m_link, m_dataFile, m_answerClock};
    bool m_toldSaveFailure = false;
    bool m_macroFileUnread = false;  // "macro.data" was there but could not be read at start
};
