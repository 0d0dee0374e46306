#include "app/CConfigApp.h"

#include <commctrl.h>
#include <ole2.h>
#include <gdiplus.h>

#include "app/AppState.h"
#include "app/CConfigDlg.h"
#include "framework/StartupStamps.h"
#include "settings/ProductNames.h"
#include "skin/CaptionPainter.h"
#include "skin/MenuHook.h"
#include "skin/SkinText.h"

BOOL CConfigApp::InitInstance() {
    StartupStamp("program entered");
    m_instanceMutex.reset(
        ::CreateMutexW(nullptr, FALSE, reinterpret_cast<LPCWSTR>(product::kInstanceMutexName)));
    if (m_instanceMutex && ::GetLastError() == ERROR_ALREADY_EXISTS) {
        // Another copy runs: leave at once, without a window and without signalling it.
        m_instanceMutex.reset();
        return TRUE;
    }
    // Control hosting: the common controls (tooltips) and OLE picture loading.
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    InstallMenuHook();
    Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, thread not suppressed
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    StartupStamp("libraries started (common controls, OLE, GDI+)");
    {
        // The folders every window works from and the texts they show, for the whole run.
        AppState state(AppState::executableFolder());
        SetSkinFontFolder(state.programFolder());
        CConfigDlg dlg(state);
        m_pMainWnd = &dlg;
        dlg.DoModal();
        m_pMainWnd = nullptr;
        WriteStartupStamps();
    }
    return FALSE;
}

int CConfigApp::ExitInstance() {
    RemoveMenuHook();
    if (m_instanceMutex) {
        ::ReleaseMutex(m_instanceMutex.get());
        m_instanceMutex.reset();
        ReleaseCaptionPictures();
        ReleaseSkinFonts();
        Gdiplus::GdiplusShutdown(m_gdiplusToken);
        ::OleUninitialize();
    }
    return CWinApp::ExitInstance();
}
