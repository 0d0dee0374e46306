#pragma once
// CToolTipCtrl: a common-controls tooltip window for one or more tools (child windows).
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "framework/CWnd.h"

class CToolTipCtrl : public CWnd {
public:
    bool Create(CWnd* parent, DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX);
    // Adds a tool covering the whole window `tool`; the tooltip tracks the mouse itself.
    bool AddTool(HWND tool, LPCWSTR text);
    void UpdateTipText(HWND tool, LPCWSTR text);
    // Hands a mouse message to the tooltip (for windows that filter messages themselves).
    void RelayEvent(MSG* msg);
    void Activate(BOOL active) { SendMessage(TTM_ACTIVATE, active, 0); }
    void SetMaxTipWidth(int width) { SendMessage(TTM_SETMAXTIPWIDTH, 0, width); }

private:
    HWND m_owner = nullptr;
};
