#pragma once
// CConfigApp: starts the configuration tool as a single instance per logon session, starts the
// menu frame and GDI+, and runs the main window modally; the process ends when it closes.
#include "framework/CWinApp.h"
#include "framework/KernelHandle.h"

class CConfigApp : public CWinApp {
public:
    BOOL InitInstance() override;
    int ExitInstance() override;

private:
    KernelHandle m_instanceMutex;  // held for the whole run; empty in a second copy
    ULONG_PTR m_gdiplusToken = 0;
};
