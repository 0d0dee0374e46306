#pragma once
// CConfigApp: starts the configuration tool as a single instance per logon session, starts the
// menu frame and GDI+, and runs the main window modally; the process ends when it closes.
#include "framework/CWinApp.h"

class CConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    HANDLE m_instanceMutex = nullptr;
    ULONG_PTR m_gdiplusToken = 0;
};
