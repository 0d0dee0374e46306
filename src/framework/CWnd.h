#pragma once
// CWnd: a C++ object attached to a window handle. Messages reach the object through
// WindowProc, which looks them up in the class's message table; whatever is not handled goes
// to the window's original procedure (the class procedure for subclassed controls and dialogs).
#include <windows.h>

#include <string>

#include "framework/MessageMap.h"

class CWnd {
public:
    CWnd();
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object attached to a window handle, or nullptr.
    static CWnd* FromHandle(HWND hWnd);
    // A number that changes whenever a window is attached to an object or detached from one (made,
    // subclassed or destroyed): what is known of the windows of objects stays true while it is
    // unchanged.
    static unsigned long AttachedWindowsGeneration();

    // Attaching without changing the window procedure.
    bool Attach(HWND hWnd);
    HWND Detach();
    // Attaches and routes the window's messages through this object; the original procedure
    // becomes the default. Calls PreSubclassWindow first.
    bool SubclassWindow(HWND hWnd);
    bool SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    virtual void PreSubclassWindow() {}

    // Creation. The object is attached during creation, so WM_NCCREATE and WM_CREATE already
    // reach its message table. className may be nullptr for the framework's plain window class.
    virtual bool CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU idOrMenu,
                          LPVOID param = nullptr);
    bool Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id);
    virtual BOOL DestroyWindow();
    // Called after the last message (WM_NCDESTROY) once the object was detached.
    virtual void PostNcDestroy() {}

    // Message filtering before dispatch; return true to swallow the message.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Calls PreTranslateMessage of every attached window from msg->hwnd up to (and including) stop.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* msg);

    // Dispatch: the message table first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The original procedure (or the system default) for any message.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled now.
    LRESULT Default();
    // WM_COMMAND: reflection to the control, then the table. Returns true when handled.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // A notification the parent reflected to this control; return true when handled.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Draws into `dc`, whose origin is the top-left corner of the client area, what the window's
    // next paint would show, from what the window keeps, and returns true; the window's shape
    // (a window region) clips what it draws. False (the default) when only a paint cycle of its
    // own can paint it. Child windows are not drawn: each draws itself.
    virtual bool PaintInto(HDC dc) {
        (void)dc;
        return false;
    }

    // The framework's plain window class (registered on first use).
    static LPCWSTR DefaultClassName();
    // Registers (once per name) a window class with the default procedure, the arrow cursor and
    // the given class styles, and returns its name.
    static LPCWSTR RegisterClassName(LPCWSTR name, UINT classStyle);

    // Thin helpers over the window functions.
    BOOL ShowWindow(int cmd) { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, x, y, w, h, repaint);
    }
    void MoveWindow(const RECT& r, BOOL repaint = TRUE) {
        ::MoveWindow(m_hWnd, r.left, r.top, r.right - r.left, r.bottom - r.top, repaint);
    }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* r, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, r, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(const RECT* r = nullptr, HRGN rgn = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE) {
        return ::RedrawWindow(m_hWnd, r, rgn, flags);
    }
    void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    std::wstring GetWindowText() const;
    LRESULT SendMessage(UINT m, WPARAM w = 0, LPARAM l = 0) {
        return ::SendMessageW(m_hWnd, m, w, l);
    }
    BOOL PostMessage(UINT m, WPARAM w = 0, LPARAM l = 0) { return ::PostMessageW(m_hWnd, m, w, l); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    HWND GetParentHwnd() const { return ::GetParent(m_hWnd); }
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, (WPARAM)font, redraw); }
    HFONT GetFont() const { return (HFONT)::SendMessageW(m_hWnd, WM_GETFONT, 0, 0); }
    DWORD GetStyle() const { return (DWORD)::GetWindowLongPtrW(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
    int SetWindowRgn(HRGN rgn, BOOL redraw) { return ::SetWindowRgn(m_hWnd, rgn, redraw); }
    HWND SetCapture() { return ::SetCapture(m_hWnd); }
    HWND SetFocus() { return ::SetFocus(m_hWnd); }
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
    }
    HICON SetIcon(HICON icon, BOOL big) {
        return (HICON)SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, (LPARAM)icon);
    }
    void ScreenToClient(POINT* p) const { ::ScreenToClient(m_hWnd, p); }
    void ClientToScreen(POINT* p) const { ::ClientToScreen(m_hWnd, p); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    // Asks for one WM_MOUSELEAVE when the cursor leaves the window.
    BOOL TrackMouseLeave();

protected:
    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // Looks the message up in the tables; true when a handler ran.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // Forwards a parent notification to the control it concerns.
    BOOL ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_pfnSuper = nullptr;

private:
    friend LRESULT CALLBACK FrameworkWndProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK FrameworkCbtHook(int, WPARAM, LPARAM);
    friend class CDialog;
    MSG m_current{};  // the message being handled (for Default)
    // Prepares the creation hook that attaches `wnd` to the next window created on this thread;
    // EndCreation removes it again and restores the outer creation's state.
    static void HookCreation(CWnd* wnd);
    static void EndCreation(CWnd* outer);
    static CWnd* CurrentCreation();
    // Ends a creation that returned `created` (nullptr on failure): removes the hook and, when the
    // window is gone after attaching (WM_CREATE failed), detaches. True when this object got it.
    bool FinishCreation(HWND created, CWnd* outer);
};
