/*
 * Creates dialogs from a resource or in-memory template through the framework's creation hook, so
 * the object's window procedure sees every message, WM_INITDIALOG included. DoModal runs a private
 * message loop while the owner is disabled. For a modal run, EndDialog stores the result, sets a
 * flag, hides the window and posts a wake-up message; the loop then exits, and DoModal re-enables
 * the owner and destroys the window. A modeless dialog is destroyed directly by EndDialog.
 */
#include "framework/CDialog.h"

namespace {
INT_PTR CALLBACK frameworkDlgProc(HWND, UINT, WPARAM, LPARAM) {
    // Every message reaches the object through its window procedure first; dialog
    // initialisation is dispatched there too, so the dialog procedure has nothing to do.
    return FALSE;
}
}  // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parentWnd(parent) {}

CDialog::CDialog(const DLGTEMPLATE* memoryTemplate, CWnd* parent)
    : m_memoryTemplate(memoryTemplate), m_parentWnd(parent) {}

// Looks the template up in the executable's own resources; nullptr when it is absent, which makes
// CreateFrom fail.
const DLGTEMPLATE* CDialog::LoadTemplate(UINT id) const {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC res = ::FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (!res) return nullptr;
    HGLOBAL data = ::LoadResource(module, res);
    return data ? static_cast<const DLGTEMPLATE*>(::LockResource(data)) : nullptr;
}

bool CDialog::CreateFrom(const DLGTEMPLATE* tmpl, HWND parent) {
    // Refuses without a template or while a window already exists, so one object holds one dialog
    // at a time.
    if (!tmpl || m_hWnd) return false;
    // Cleared first: EndDialog called during WM_INITDIALOG sets it again, and DoModal then skips
    // showing the window.
    m_ending = false;
    // The previous creation target is kept and this object hooked before the platform call, so
    // messages sent during creation reach it; both go to FinishCreation with the new handle.
    CWnd* outer = CurrentCreation();
    HookCreation(this);
    HWND h = ::CreateDialogIndirectParamW(::GetModuleHandleW(nullptr), tmpl, parent,
                                          &frameworkDlgProc, reinterpret_cast<LPARAM>(this));
    return FinishCreation(h, outer);
}

bool CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_parentWnd = parent;
    return CreateFrom(LoadTemplate(templateId), parent ? parent->m_hWnd : nullptr);
}

bool CDialog::CreateIndirect(const DLGTEMPLATE* memoryTemplate, CWnd* parent) {
    m_memoryTemplate = memoryTemplate;
    m_parentWnd = parent;
    return CreateFrom(memoryTemplate, parent ? parent->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal() {
    const DLGTEMPLATE* tmpl = m_memoryTemplate ? m_memoryTemplate : LoadTemplate(m_templateId);
    HWND owner = m_parentWnd ? m_parentWnd->m_hWnd : nullptr;
    if (owner) {
        // A dialog is owned by the top-level window of whatever window was given.
        HWND top = ::GetAncestor(owner, GA_ROOT);
        if (top) owner = top;
    }
    // Only an owner that was enabled is disabled and later re-enabled, so a nested modal dialog
    // leaves an owner that was already disabled as it found it.
    bool ownerWasEnabled = owner && ::IsWindowEnabled(owner);
    // Stays -1 when the loop ends without EndDialog, for instance because the window was
    // destroyed.
    m_result = -1;
    m_modal = true;
    if (!CreateFrom(tmpl, owner)) {
        m_modal = false;
        return -1;
    }
    if (ownerWasEnabled) ::EnableWindow(owner, FALSE);
    HWND self = m_hWnd;
    if (!m_ending) {
        ::ShowWindow(self, SW_SHOW);
    }
    MSG msg;
    while (!m_ending && ::IsWindow(self)) {
        BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        // WM_QUIT is posted again so the outer loop also sees it and stops.
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A negative result from GetMessage is an error; the loop stops.
        if (got < 0) break;
        // When WalkPreTranslateTree reports the message handled, it is neither translated nor
        // dispatched.
        if (!CWnd::WalkPreTranslateTree(self, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
    // The owner is re-enabled and activated before the dialog is destroyed, so activation goes
    // back to it rather than to another application's window.
    if (ownerWasEnabled) {
        ::EnableWindow(owner, TRUE);
        ::SetActiveWindow(owner);
    }
    if (::IsWindow(self)) ::DestroyWindow(self);
    m_modal = false;
    return m_result;
}

void CDialog::EndDialog(INT_PTR result) {
    m_result = result;
    if (m_modal) {
        m_ending = true;
        // Hidden at once; destruction waits until DoModal has left its loop.
        if (m_hWnd) ::ShowWindow(m_hWnd, SW_HIDE);
        ::PostMessageW(nullptr, WM_NULL, 0, 0);  // wake the modal loop
    } else if (m_hWnd) {
        ::DestroyWindow(m_hWnd);
    }
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Keyboard navigation of the dialog (Tab, Enter, Escape, mnemonics).
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST && m_hWnd &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd))) {
        // A nonzero result means the dialog handled the key, and the loop must not dispatch it
        // again.
        return ::IsDialogMessageW(m_hWnd, msg);
    }
    return FALSE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A message-map handler for WM_INITDIALOG takes precedence; otherwise OnInitDialog runs and
    // its return is the result.
    if (message == WM_INITDIALOG) {
        LRESULT handled = 0;
        if (OnWndMsg(message, wParam, lParam, &handled)) return handled;
        return OnInitDialog();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    UINT code = HIWORD(wParam);
    // A control notification (nonzero code with a control handle) is not taken as OK or Cancel:
    // EN_CHANGE from an edit with id 1 is ignored, while a click on the IDOK button (BN_CLICKED is
    // 0) calls OnOK.
    if (code != 0 && lParam != 0) return FALSE;
    switch (LOWORD(wParam)) {
        case IDOK:
            OnOK();
            return TRUE;
        case IDCANCEL:
            OnCancel();
            return TRUE;
        default:
            return FALSE;
    }
}
