#include "app/CConfigDlg.h"

#include <commdlg.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>

#include "app/MonitorMessages.h"
#include "framework/CFileDialog.h"
#include "framework/LanguageLibrary.h"
#include "framework/StartupStamps.h"
#include "resource.h"
#include "settings/DataFiles.h"
#include "settings/ProductNames.h"
#include "settings/ProfileFiles.h"
#include "settings/WindowsProfileFileSystem.h"
#include "skin/PageSwitch.h"

namespace {

const wchar_t kProfileFilter[] = L"Gaming Mouse Profile(*.gmp)|*.gmp|";

// Posted by the window to itself when the defaults were restored: they are shown and applied once
// the page that restored them has finished with its click.
constexpr UINT kShowRestoredDefaults = WM_APP + 40;

void redrawNow(CWnd& w) {
    if (w.m_hWnd)
        ::RedrawWindow(w.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

BEGIN_MESSAGE_MAP(CConfigDlg, CSkinDialog)
ON_MESSAGE(WM_DESTROY, OnDestroy)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
ON_MESSAGE(WM_QUERYDRAGICON, OnQueryDragIcon)
ON_MESSAGE(WM_TIMER, OnTimer)
ON_MESSAGE(WM_MONITOR_RELOAD_REDRAW, OnReloadRedraw)
ON_MESSAGE(WM_MONITOR_RELOAD, OnReload)
ON_MESSAGE(WM_MONITOR_DEVICE_STATE, OnDeviceState)
ON_MESSAGE(WM_MONITOR_APPLY_DONE, OnApplyDone)
ON_COMMAND(IDC_MAIN_BASIC_TAB, OnBasicTab)
ON_COMMAND(IDC_MAIN_ADVANCED_TAB, OnAdvancedTab)
ON_COMMAND(IDC_MAIN_IMPORT, importProfileFile)
ON_COMMAND(IDC_MAIN_REMOVE, removeProfileFile)
ON_COMMAND(IDC_MAIN_CANCEL, OnCloseRequest)
ON_COMMAND(IDC_MAIN_CLOSE, OnCloseRequest)
ON_COMMAND(IDC_MAIN_MINIMIZE, OnMinimize)
ON_COMMAND(IDC_MAIN_OK, OnOkButton)
ON_COMMAND(IDC_MAIN_APPLY, OnApplyButton)
ON_COMMAND(IDC_MAIN_WEB, openWebSite)
ON_COMMAND_RANGE(IDC_MAIN_PROFILE_1, IDC_MAIN_PROFILE_5, OnProfileButton)
ON_MESSAGE(kShowRestoredDefaults, OnDefaultsRestored)
END_MESSAGE_MAP()

CConfigDlg::CConfigDlg(const AppState& state)
    : CSkinDialog(IDD_MAIN, L"skin_main.ini", nullptr, &m_skinContext),
      m_state(state),
      m_pageHost(this, m_skinContext, m_keyboardLayout, state.configFolder(),
                 [](unsigned id) { return LanguageLibrary::text(id); }) {
    m_skinContext.skinsFolder = state.skinsFolder();
    m_icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP));
    m_waitCursor = ::LoadCursorW(nullptr, IDC_WAIT);
    m_arrowCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    m_session.listen([this](thrymax::SessionNotice notice) { onSessionNotice(notice); });
    // What the first paint does not show is made once the window is idle (see OnTimer).
    DeferUntilIdle();
    PaintBackgroundOnly();
    m_basicPage.DeferUntilIdle();
    // The advanced page is made hidden after the first paint: what it shows is read when it is
    // first shown.
    m_advancedPage.DeferUntilIdle();
    m_advancedPage.DeferBackgroundUntilPainted();
}

void CConfigDlg::onSessionNotice(thrymax::SessionNotice notice) {
    switch (notice) {
        case thrymax::SessionNotice::DefaultsRestored:
            if (m_hWnd) PostMessage(kShowRestoredDefaults);
            break;
        case thrymax::SessionNotice::MacroRenamed:
            // A new name is written at once.
            saveMacroLibrary(m_hWnd);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Creation and destruction

void CConfigDlg::OnCreateControls() {
    StartupStamp("main window: screens read");
    ModifyStyle(0, WS_SYSMENU);
    // Hover help of every page goes to this window.
    m_skinContext.helpWindow = m_hWnd;

    AddRegionButton(m_basicTab, L"1", L"basic_mask.bmp", IDS_BASIC_TAB, IDC_MAIN_BASIC_TAB);
    m_basicTab.SetFontSize(15, 0);
    AddRegionButton(m_advancedTab, L"2", L"advanced_mask.bmp", IDS_ADVANCED_TAB,
                    IDC_MAIN_ADVANCED_TAB);
    m_advancedTab.SetFontSize(15, 0);
    AddRegionButton(m_ok, L"3", L"ok_mask.bmp", IDS_OK, IDC_MAIN_OK);
    AddRegionButton(m_apply, L"5", L"ok_mask.bmp", IDS_APPLY, IDC_MAIN_APPLY);
    AddRegionButton(m_cancel, L"4", L"cancel_mask.bmp", IDS_CANCEL, IDC_MAIN_CANCEL);
    AddBitmapButton(m_minimize, L"6", IDC_MAIN_MINIMIZE);
    AddBitmapButton(m_close, L"7", IDC_MAIN_CLOSE);
    AddBitmapButton(m_web, L"8", IDC_MAIN_WEB);
    for (int k = 0; k < 5; ++k) {
        wchar_t key[8];
        std::swprintf(key, 8, L"%d", 10 + k);
        AddBitmapButton(m_profile[k], key, IDC_MAIN_PROFILE_1 + k, IDS_PROFILE_1 + k);
    }
    AddBitmapButton(m_import, L"16", IDC_MAIN_IMPORT, IDS_IMPORT_PROFILE);
    m_import.SetTextColours(0x6E6E6E, 0xFF018A, 0xFFFFFF, 0x969696);
    AddBitmapButton(m_remove, L"17", IDC_MAIN_REMOVE, IDS_REMOVE_PROFILE);
    m_remove.SetTextColours(0x6E6E6E, 0xFF018A, 0xFFFFFF, 0x969696);

    StartupStamp("main window: controls made");
    // Both pages share the page area; the basic page shows first.
    m_pageArea = PosRect(L"9");
    m_basicPage.connect(m_session, m_pageHost);
    m_basicPage.CreatePage(this, m_skinContext);
    m_basicPage.MoveWindow(m_pageArea, TRUE);
    StartupStamp("basic page made");
    m_advancedPage.connect(m_session, m_pageHost);
    // The advanced page is hidden at first: it is made when the window is idle (a timer comes
    // after every pending paint), so the window shows without waiting for it. The same timer
    // first finishes what the window and the basic page left for later, one piece a tick.
    ::SetTimer(m_hWnd, kAdvancedPageTimer, USER_TIMER_MINIMUM, nullptr);
    m_basicTab.m_checked = 1;
    m_basicTab.Invalidate();
    m_basicPage.ShowWindow(SW_SHOW);
    m_currentPage = &m_basicPage;
    m_pageIndex = 0;
}

BOOL CConfigDlg::OnInitDialog() {
    CSkinDialog::OnInitDialog();
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    SetWindowText(reinterpret_cast<LPCWSTR>(product::kMainWindowTitle));
    connectMonitor();
    StartupStamp("main window made, settings shown");
    return TRUE;
}

LRESULT CConfigDlg::OnDestroy(WPARAM wParam, LPARAM lParam) {
    CSkinDialog::OnDestroy(wParam, lParam);
    m_applier.endBusy();
    // A running recording is stored before the library is saved.
    m_advancedPage.finishForClose();
    // The window is already hidden: a message now stands alone.
    saveMacroLibrary(nullptr);
    m_basicPage.DestroyWindow();
    m_advancedPage.DestroyWindow();
    disconnectMonitor();
    macroLibrary().clear();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Painting and system commands

LRESULT CConfigDlg::OnPaint(WPARAM wParam, LPARAM lParam) {
    if (!IsIconic()) return CSkinDialog::OnPaint(wParam, lParam);
    PaintDC paint(m_hWnd);
    RECT client;
    GetClientRect(&client);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.get()), 0);
    int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(paint.get(), (client.right - cx + 1) / 2, (client.bottom - cy + 1) / 2, m_icon);
    return 0;
}

LRESULT CConfigDlg::OnSysCommand(WPARAM wParam, LPARAM) {
    UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (command == SC_MINIMIZE || command == SC_MAXIMIZE) return 0;
    return Default();
}

LRESULT CConfigDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(m_icon); }

// ---------------------------------------------------------------------------------------------
// Commands

void CConfigDlg::OnBasicTab() { showPage(0); }

void CConfigDlg::OnAdvancedTab() { showPage(1); }

void CConfigDlg::OnProfileButton(UINT id) {
    StartupStamp("first profile button click handled");
    selectProfile(static_cast<int>(id - IDC_MAIN_PROFILE_1));
}

void CConfigDlg::OnCloseRequest() { PostMessage(WM_CLOSE); }

void CConfigDlg::OnMinimize() { ShowWindow(SW_MINIMIZE); }

void CConfigDlg::OnOkButton() {
    applySettings(false);
    PostMessage(WM_CLOSE);
}

void CConfigDlg::OnApplyButton() { applySettings(false); }

void CConfigDlg::showPage(int index) {
    m_basicTab.m_checked = index == 0;
    m_basicTab.Invalidate();
    m_advancedTab.m_checked = index == 1;
    m_advancedTab.Invalidate();
    m_pageIndex = index;
    if (index == 1) createAdvancedPage();
    CDialog* page = index == 0 ? static_cast<CDialog*>(&m_basicPage) : &m_advancedPage;
    if (page != m_currentPage) {
        SwitchPage(m_currentPage ? m_currentPage->m_hWnd : nullptr, page->m_hWnd);
        m_currentPage = page;
    }
}

void CConfigDlg::createAdvancedPage() {
    if (m_advancedPage.m_hWnd || !m_hWnd) return;
    // The page shows the working copy and the macro library as they are now. Made while the
    // window is in use, it must not take the keyboard focus to one of its hidden controls.
    const HWND focus = ::GetFocus();
    m_advancedPage.CreatePage(this, m_skinContext);
    m_advancedPage.MoveWindow(m_pageArea, TRUE);
    if (::GetFocus() != focus && (!focus || ::IsWindow(focus))) ::SetFocus(focus);
}

void CConfigDlg::openWebSite() {
    // The address is a setting of the skin description; only web addresses are opened, so the
    // file cannot make the shell start a program.
    std::wstring url = SkinString(L"WEB", L"Url");
    if (url.rfind(L"https://", 0) != 0 && url.rfind(L"http://", 0) != 0) return;
    ::ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOW);
}

// ---------------------------------------------------------------------------------------------
// Monitor link

void CConfigDlg::connectMonitor() {
    m_answerClock.attach(m_hWnd);
    if (m_applier.connect() == thrymax::MonitorPort::OpenResult::ViewFailed)
        ::MessageBoxW(nullptr, L"Could not map view of file.", nullptr, MB_OK);
    m_macroFileUnread = !thrymax::loadMacroFile(macroLibrary());
    m_session.reload();
    refreshViews();
}

void CConfigDlg::saveMacroLibrary(HWND owner) {
    // A "macro.data" that could not be read at start holds macros this run never saw: writing
    // the library over it would lose them. It is kept as it is; macros made in this run are
    // then the ones that cannot be saved, and the user is told.
    if (m_macroFileUnread) {
        if (macroLibrary().count() > 0) reportSaveFailure(owner);
        return;
    }
    if (!thrymax::saveMacroFile(macroLibrary())) reportSaveFailure(owner);
}

void CConfigDlg::applySettings(bool flagsReady) {
    SetCapture();
    ::SetCursor(m_waitCursor);
    m_ok.EnableWindow(FALSE);
    redrawNow(m_ok);
    m_apply.EnableWindow(FALSE);
    redrawNow(m_apply);

    switch (m_applier.apply(flagsReady)) {
        case thrymax::ApplyController::Result::AwaitingAnswer:
            break;  // busy until the monitor answers, or until the bound for one that never does
        case thrymax::ApplyController::Result::Done:
            endBusy();
            break;
        case thrymax::ApplyController::Result::NotLetThrough:
            endBusy();
            ::MessageBoxW(m_hWnd, Text(IDS_MONITOR_NOT_RESPONDING).c_str(),
                          Text(IDS_WARN_TITLE).c_str(), MB_OK | MB_ICONWARNING);
            break;
    }
    if (!m_applier.lastSaveSucceeded()) reportSaveFailure(m_hWnd);
}

void CConfigDlg::reportSaveFailure(HWND owner) {
    // Once per run: the same failure at every later save would only nag. What was not saved stays
    // in memory and is what the next apply sends.
    if (m_toldSaveFailure) return;
    m_toldSaveFailure = true;
    // While an apply waits for the monitor the window holds the mouse; the box needs it.
    if (owner && ::GetCapture() == owner) ::ReleaseCapture();
    ::MessageBoxW(owner, Text(IDS_SAVE_FAILED).c_str(), Text(IDS_WARN_TITLE).c_str(),
                  MB_OK | MB_ICONWARNING | (owner ? 0 : MB_TASKMODAL));
}

void CConfigDlg::enableApplyButtons() {
    m_ok.EnableWindow(TRUE);
    redrawNow(m_ok);
    m_apply.EnableWindow(TRUE);
    redrawNow(m_apply);
}

void CConfigDlg::endBusy() {
    m_applier.endBusy();
    enableApplyButtons();
    ::SetCursor(m_arrowCursor);
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
}

// The one way the window shows the working copy again: every profile switch, import, reload from
// the monitor and restore of the defaults comes through here.
void CConfigDlg::refreshViews() {
    markProfileButton(workingCopy().currentProfile);
    m_basicPage.refreshBasicPage();
    m_advancedPage.refreshAdvancedPage();
}

void CConfigDlg::disconnectMonitor() { m_applier.disconnect(); }

void CConfigDlg::reloadFromMonitor() {
    m_applier.reload();
    refreshViews();
}

LRESULT CConfigDlg::OnReloadRedraw(WPARAM, LPARAM) {
    InvalidateRect(&kReloadRedrawArea, TRUE);
    reloadFromMonitor();
    return 0;
}

LRESULT CConfigDlg::OnReload(WPARAM, LPARAM) {
    reloadFromMonitor();
    return 0;
}

LRESULT CConfigDlg::OnDeviceState(WPARAM, LPARAM) {
    if (m_applier.takeDeviceState() == thrymax::SessionEdit::Done) {
        const thrymax::ProfileRecord& target =
            m_session.working().profiles[thrymax::activeProfileIndex(m_session.snapshot())];
        m_basicPage.showSelectorIndex(target.selectorIndex);
        m_basicPage.showDpiStage(target.currentDpiStage);
    }
    enableApplyButtons();
    return 0;
}

LRESULT CConfigDlg::OnApplyDone(WPARAM, LPARAM) {
    endBusy();
    return 0;
}

LRESULT CConfigDlg::OnTimer(WPARAM id, LPARAM) {
    if (m_answerClock.isAnswerTimer(id)) {
        // The monitor took the settings but never answered.
        endBusy();
        return 0;
    }
    if (id == kAdvancedPageTimer) {
        if (StartupStampsOn()) {
            StartupStamp("first paint done");
            StartupCount("windows made before the first paint", CountThreadWindows());
        }
        // One piece a tick: a click waiting in between is handled before the next piece. The
        // main window itself leaves no controls for later.
        FinishDeferredWork();
        if (m_basicPage.FinishDeferredWork()) {
            StartupStamp("basic page: hidden rows made (idle)");
        } else if (!m_advancedPage.m_hWnd && !m_advancedPageTried) {
            m_advancedPageTried = true;
            createAdvancedPage();
            StartupStamp("advanced page made (idle)");
        } else {
            ::KillTimer(m_hWnd, kAdvancedPageTimer);
            m_advancedPage.FinishDeferredWork();
        }
        return 0;
    }
    return Default();
}

// ---------------------------------------------------------------------------------------------
// Profiles

void CConfigDlg::selectProfile(int k) {
    // The profile buttons give 0..4; another index changes nothing.
    if (m_session.selectProfile(k) != thrymax::SessionEdit::Done) return;
    refreshViews();
}

void CConfigDlg::markProfileButton(int k) {
    if (k < 0 || k > 4) return;
    for (int i = 0; i < 5; ++i) m_profile[i].SetChecked(i == k ? 1 : 0);
}

void CConfigDlg::importProfileFile() {
    CFileDialog dialog(true, L"*.gmp",
                       thrymax::profileDialogStartName(m_state.programFolder()).c_str(),
                       OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProfileFilter);
    if (dialog.DoModal() != IDOK) return;
    thrymax::WindowsProfileFileSystem files;
    if (thrymax::importProfileFile(m_state.programFolder(),
                                   thrymax::activeProfileIndex(workingCopy()), dialog.GetPathName(),
                                   files) != thrymax::ProfileImport::Imported)
        return;
    m_session.profileFileTaken();
    refreshViews();
}

void CConfigDlg::removeProfileFile() {
    CFileDialog dialog(
        false, L"*.gmp", thrymax::profileDialogStartName(m_state.programFolder()).c_str(),
        OFN_ALLOWMULTISELECT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProfileFilter);
    if (dialog.DoModal() != IDOK) return;
    thrymax::WindowsProfileFileSystem files;
    if (thrymax::removeProfileFile(dialog.GetPathName(), files) ==
        thrymax::ProfileRemoval::NotRemoved)
        ::MessageBoxW(m_hWnd, Text(IDS_REMOVE_PROFILE_FAILED).c_str(), Text(IDS_WARN_TITLE).c_str(),
                      MB_OK | MB_ICONWARNING);
}

// ---------------------------------------------------------------------------------------------
// What the pages did that the whole window shows

LRESULT CConfigDlg::OnDefaultsRestored(WPARAM, LPARAM) {
    // The defaults were restored with every flag set: show and apply them at once.
    refreshViews();
    applySettings(true);
    return 0;
}
