#pragma once
// CWinApp: the application object. The program's entry point calls InitInstance once; when it
// returns false the process ends after ExitInstance. When it returns true the application's
// message loop runs while a main window exists, then ExitInstance.
#include <windows.h>

class CWnd;

class CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return m_exitCode; }
    virtual int Run();

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;

    // The one application object.
    static CWinApp* Get();
    // Called by the entry point.
    static int Main(HINSTANCE instance);

protected:
    int m_exitCode = 0;
};
