#pragma once
// CDialog: a dialog window from a template (a resource of the executable or one in memory),
// run modally with its own message loop, or created as a modeless child (pages).
#include "framework/CWnd.h"

class CDialog : public CWnd {
public:
    CDialog() = default;
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    CDialog(const DLGTEMPLATE* memoryTemplate, CWnd* parent = nullptr);

    // Runs the dialog modally: its own loop with PreTranslateMessage filtering; the owner is
    // disabled meanwhile. Returns the value given to EndDialog, or -1 when it could not be created.
    virtual INT_PTR DoModal();
    // Creates the dialog modelessly (a page inside its parent when the template says WS_CHILD).
    bool Create(UINT templateId, CWnd* parent);
    bool CreateIndirect(const DLGTEMPLATE* memoryTemplate, CWnd* parent);
    // Ends a modal run (or destroys a modeless dialog) with the result.
    void EndDialog(INT_PTR result);

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    bool IsModal() const { return m_modal; }

protected:
    UINT m_templateId = 0;
    const DLGTEMPLATE* m_memoryTemplate = nullptr;
    CWnd* m_parentWnd = nullptr;

private:
    bool CreateFrom(const DLGTEMPLATE* tmpl, HWND parent);
    const DLGTEMPLATE* LoadTemplate(UINT id) const;
    bool m_modal = false;
    bool m_ending = false;
    INT_PTR m_result = -1;
};
