/*
 * Maps window handles to CWnd objects and routes each window's messages through FrameworkWndProc
 * into the object's message tables. An object is attached either by SubclassWindow or during
 * CreateEx, where a thread-local CBT hook attaches the pending object to the first window created
 * and swaps its procedure before WM_NCCREATE. WindowProc calls OnWndMsg, which sends WM_COMMAND to
 * OnCommand, reflects control notifications to the child's OnChildNotify, walks the table chain
 * and finally offers owner-draw menu messages to CMenu. Anything unhandled goes to the original
 * procedure, and WM_NCDESTROY detaches the object and calls PostNcDestroy.
 */
#include "framework/CWnd.h"

#include "framework/CMenu.h"

#include <unordered_map>

namespace {

// Handle-to-object map: every attached window. The tool has one user-interface thread.
std::unordered_map<HWND, CWnd*>& handleMap() {
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Bumped on every attach, and on every detach of a held handle, so two equal readings of
// AttachedWindowsGeneration mean no mapping changed in between.
unsigned long g_attachedGeneration = 0;

// Creation hook state: the object to attach to the next window created on this thread.
thread_local CWnd* t_pendingCreate = nullptr;
thread_local HHOOK t_cbtHook = nullptr;
// The child currently being created and attached (WM_MEASUREITEM arrives during its creation,
// before its parent can find it by identifier).
thread_local CWnd* t_creating = nullptr;

// These are messages a parent receives on behalf of a child control; OnWndMsg first offers them to
// that child through ReflectToChild.
bool isReflected(UINT message) {
    switch (message) {
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_COMPAREITEM:
        case WM_DELETEITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORSCROLLBAR:
        case WM_NOTIFY:
        case WM_HSCROLL:
        case WM_VSCROLL:
            return true;
        default:
            return false;
    }
}

}  // namespace

LRESULT CALLBACK FrameworkWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandle(hWnd);
    if (!wnd) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // Saves the outer message so that a message sent from inside a handler does not leave Default
    // replaying the wrong message once it returns.
    MSG saved = wnd->m_current;
    wnd->m_current.hwnd = hWnd;
    wnd->m_current.message = message;
    wnd->m_current.wParam = wParam;
    wnd->m_current.lParam = lParam;
    LRESULT result;
    if (message == WM_NCDESTROY) {
        // Last message: let the original procedure see it, then detach the object.
        result = wnd->WindowProc(message, wParam, lParam);
        // This only runs when the handler did not already detach or re-attach the object.
        // PostNcDestroy comes last and may delete the object, so wnd is not touched after it.
        if (CWnd::FromHandle(hWnd) == wnd) {
            wnd->UnsubclassWindow();
            wnd->Detach();
            wnd->PostNcDestroy();
            return result;
        }
    } else {
        result = wnd->WindowProc(message, wParam, lParam);
    }
    // The saved message is restored only while the object is still attached to this handle; after
    // a detach, wnd may be gone or serve another window.
    if (CWnd::FromHandle(hWnd) == wnd) wnd->m_current = saved;
    return result;
}

LRESULT CALLBACK FrameworkCbtHook(int code, WPARAM wParam, LPARAM lParam) {
    // The hook sees every window creation on this thread but acts only while HookCreation has set
    // a pending object.
    if (code == HCBT_CREATEWND && t_pendingCreate) {
        HWND hWnd = reinterpret_cast<HWND>(wParam);
        CWnd* wnd = t_pendingCreate;
        t_pendingCreate = nullptr;  // only the first window of this creation is ours
        wnd->Attach(hWnd);
        wnd->PreSubclassWindow();
        WNDPROC old = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc)));
        // If the procedure was already FrameworkWndProc, keeping it as the super procedure would
        // make DefWindowProc call back into itself endlessly.
        if (old != &FrameworkWndProc) wnd->m_pfnSuper = old;
        // Records the child being created so that ReflectToChild can route its WM_MEASUREITEM
        // before GetDlgItem can find it.
        t_creating = wnd;
    }
    return ::CallNextHookEx(t_cbtHook, code, wParam, lParam);
}

CWnd::CWnd() = default;

CWnd::~CWnd() {
    if (m_hWnd) {
        // The object goes away first: keep the window usable by its original procedure.
        HWND h = m_hWnd;
        // The procedure is restored before detaching, so later messages go to the original
        // procedure rather than to FrameworkWndProc.
        UnsubclassWindow();
        Detach();
        ::DestroyWindow(h);
    }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
    if (!hWnd) return nullptr;
    auto& map = handleMap();
    auto it = map.find(hWnd);
    return it == map.end() ? nullptr : it->second;
}

unsigned long CWnd::AttachedWindowsGeneration() { return g_attachedGeneration; }

bool CWnd::Attach(HWND hWnd) {
    // Fails on a null handle or when this object already holds a window. Attaching a handle mapped
    // to another object overwrites that entry.
    if (!hWnd || m_hWnd) return false;
    m_hWnd = hWnd;
    handleMap()[hWnd] = this;
    ++g_attachedGeneration;
    return true;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto& map = handleMap();
        auto it = map.find(h);
        // The entry is erased only if it still points here, so detaching a stale object leaves
        // another object's mapping in place.
        if (it != map.end() && it->second == this) map.erase(it);
        ++g_attachedGeneration;
    }
    m_hWnd = nullptr;
    return h;
}

bool CWnd::SubclassWindow(HWND hWnd) {
    if (!Attach(hWnd)) return false;
    PreSubclassWindow();
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameworkWndProc)));
    if (old != &FrameworkWndProc) m_pfnSuper = old;
    return true;
}

bool CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) return false;
    // An unknown id gives a null handle, and then no subclassing is attempted.
    HWND h = ::GetDlgItem(parent->m_hWnd, static_cast<int>(id));
    return h && SubclassWindow(h);
}

HWND CWnd::UnsubclassWindow() {
    // With no saved procedure there is nothing to restore, and the window keeps FrameworkWndProc.
    if (m_hWnd && m_pfnSuper) {
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return m_hWnd;
}

void CWnd::HookCreation(CWnd* wnd) {
    t_pendingCreate = wnd;
    // A nested creation reuses the installed hook. Its EndCreation removes the hook, which the
    // outer creation no longer needs because its window was attached at HCBT_CREATEWND.
    if (!t_cbtHook)
        t_cbtHook = ::SetWindowsHookExW(WH_CBT, &FrameworkCbtHook, nullptr, ::GetCurrentThreadId());
}

void CWnd::EndCreation(CWnd* outer) {
    t_pendingCreate = nullptr;
    if (t_cbtHook) {
        ::UnhookWindowsHookEx(t_cbtHook);
        t_cbtHook = nullptr;
    }
    // Restores t_creating to the creation that was in progress when this one began, such as a
    // parent whose WM_CREATE creates children.
    t_creating = outer;
}

CWnd* CWnd::CurrentCreation() { return t_creating; }

LPCWSTR CWnd::RegisterClassName(LPCWSTR name, UINT classStyle) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A class already registered under this name in the module is reused as it is, so classStyle
    // then has no effect.
    if (::GetClassInfoExW(::GetModuleHandleW(nullptr), name, &existing)) return name;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = classStyle;
    // The class procedure is the system default; framework windows get FrameworkWndProc by the
    // swap made at creation.
    wc.lpfnWndProc = ::DefWindowProcW;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClassExW(&wc);
    return name;
}

LPCWSTR CWnd::DefaultClassName() { return RegisterClassName(L"ThrymaxWnd", CS_DBLCLKS); }

bool CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, LPVOID param) {
    if (m_hWnd) return false;
    if (!className) className = DefaultClassName();
    // Kept so that FinishCreation can restore the enclosing creation after this one, including
    // after nested ones.
    CWnd* outer = t_creating;
    HookCreation(this);
    HWND h = ::CreateWindowExW(exStyle, className, windowName, style, x, y, width, height, parent,
                               idOrMenu, ::GetModuleHandleW(nullptr), param);
    return FinishCreation(h, outer);
}

bool CWnd::FinishCreation(HWND created, CWnd* outer) {
    EndCreation(outer);
    if (!created) {
        // Creation failed after attaching (WM_CREATE returned -1): the window is gone already.
        if (m_hWnd) {
            m_pfnSuper = nullptr;
            Detach();
        }
        return false;
    }
    // True only when the hook attached this object to the window that was returned.
    return m_hWnd == created;
}

bool CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
    // WS_CHILD is always added, and the id travels in the menu parameter. Corners become a size:
    // {10,20,110,70} gives a 100 by 50 window at (10,20).
    return CreateEx(0, className, windowName, style | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* msg) {
    // Walks from the message's target up the parent chain. Windows without objects are skipped but
    // passed through, and the walk ends after stop or at the top level.
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = FromHandle(h)) {
            if (w->PreTranslateMessage(msg)) return TRUE;
        }
        if (h == stop) break;
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (OnWndMsg(message, wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // m_pfnSuper holds the procedure replaced at subclassing or creation; without one, the system
    // default handles the message.
    if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    // Replays the message saved by FrameworkWndProc, so this only makes sense while a message is
    // being handled.
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

const MessageMap* CWnd::GetThisMessageMap() {
    // The base table holds only the End entry and has no base function, which ends every chain
    // walk.
    static const MessageEntry entries[] = {
        {0, 0, 0, 0, nullptr, MsgSig::End, nullptr, nullptr, nullptr, nullptr, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    // WM_COMMAND never reaches the table walk below; OnCommand handles both reflection and command
    // entries.
    if (message == WM_COMMAND) {
        return OnCommand(wParam, lParam);
    }
    // Reflection runs before the parent's own table, so a control that handles a notification
    // hides it from the parent.
    if (isReflected(message) && ReflectToChild(message, wParam, lParam, result)) return TRUE;
    // The derived table is searched first, then each base table through its base function; the
    // first matching entry wins.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->sig != MsgSig::End; ++e) {
            if (e->sig == MsgSig::Message && e->message == message) {
                *result = (this->*(e->msgFn))(wParam, lParam);
                return TRUE;
            }
            // Registered entries point to a message number filled in at run time; while it is 0
            // the entry never matches.
            if (e->sig == MsgSig::Registered && e->registered && *e->registered != 0 &&
                *e->registered == message) {
                *result = (this->*(e->msgFn))(wParam, lParam);
                return TRUE;
            }
            // An HScroll entry takes every WM_HSCROLL whatever its source, with the scroll code,
            // the position and the scroll bar handle.
            if (e->sig == MsgSig::HScroll && message == WM_HSCROLL) {
                (this->*(e->scrollFn))(LOWORD(wParam), HIWORD(wParam),
                                       reinterpret_cast<HWND>(lParam));
                return TRUE;
            }
            if (e->sig == MsgSig::Notify && message == WM_NOTIFY && lParam) {
                NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
                // Matches by code and an inclusive id range, so idFirst 100 and idLast 105 take
                // idFrom 103. A mismatch keeps scanning the remaining entries.
                if (header->code != e->code || header->idFrom < e->idFirst ||
                    header->idFrom > e->idLast)
                    continue;
                (this->*(e->notifyFn))(header, result);
                return TRUE;
            }
        }
    }
    // Owner-drawn menu items are measured and drawn by their menu objects.
    if ((message == WM_DRAWITEM || message == WM_MEASUREITEM) &&
        CMenu::DispatchOwnerDraw(message, lParam)) {
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

BOOL CWnd::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    HWND child = nullptr;
    switch (message) {
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // Owner-drawn menu items have no control window, so they are left for CMenu at the end
            // of OnWndMsg.
            if (dis && dis->CtlType != ODT_MENU) child = dis->hwndItem;
            break;
        }
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (!mis || mis->CtlType == ODT_MENU) break;
            // The child being created is preferred when it belongs to this window, because its id
            // lookup can fail at that point.
            if (t_creating && t_creating->m_hWnd && ::GetParent(t_creating->m_hWnd) == m_hWnd)
                child = t_creating->m_hWnd;
            else
                child = ::GetDlgItem(m_hWnd, static_cast<int>(mis->CtlID));
            break;
        }
        case WM_COMPAREITEM:
            child = reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_DELETEITEM:
            child = reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem;
            break;
        case WM_NOTIFY:
            child = reinterpret_cast<NMHDR*>(lParam)->hwndFrom;
            break;
        default:  // WM_CTLCOLOR*, WM_VKEYTOITEM, WM_CHARTOITEM, WM_HSCROLL, WM_VSCROLL
            child = reinterpret_cast<HWND>(lParam);
            break;
    }
    // A message naming this window itself would loop back into this object, so it is not
    // reflected.
    if (!child || child == m_hWnd) return FALSE;
    CWnd* wnd = FromHandle(child);
    return wnd && wnd->OnChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // For WM_COMMAND, ReflectCommand entries match on the notification code alone, since the
    // notifying control is this object.
    UINT code = HIWORD(wParam);
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->sig != MsgSig::End; ++e) {
            if (message == WM_COMMAND) {
                if (e->sig == MsgSig::ReflectCommand && e->code == code) {
                    (this->*(e->cmdFn))();
                    // OnCommand passes a null result for reflected commands, which is why result
                    // is checked.
                    if (result) *result = 0;
                    return TRUE;
                }
            } else if (e->sig == MsgSig::Reflect && e->message == message) {
                LRESULT r = (this->*(e->msgFn))(wParam, lParam);
                if (result) *result = r;
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    // The control's own reflected handler runs first; only commands it leaves unhandled reach this
    // window's table.
    if (control && control != m_hWnd) {
        if (CWnd* c = FromHandle(control)) {
            if (c->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
        }
    }
    UINT id = LOWORD(wParam);
    UINT code = HIWORD(wParam);
    // Accelerator (1) and menu (0) commands carry no control; treat their code as 0.
    if (!control) code = 0;
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->sig != MsgSig::End; ++e) {
            if (e->message != WM_COMMAND || e->code != code) continue;
            if (id < e->idFirst || id > e->idLast) continue;
            if (e->sig == MsgSig::Command) {
                (this->*(e->cmdFn))();
                return TRUE;
            }
            if (e->sig == MsgSig::CommandRange) {
                (this->*(e->rangeFn))(id);
                return TRUE;
            }
        }
    }
    return FALSE;
}

std::wstring CWnd::GetWindowText() const {
    int n = ::GetWindowTextLengthW(m_hWnd);
    // One extra character holds the terminator; a length of 0 or an error still yields a buffer of
    // one.
    std::wstring s(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
    int got = ::GetWindowTextW(m_hWnd, s.data(), n + 1);
    // The string is trimmed to the count actually copied, which can be shorter than the reported
    // length.
    s.resize(static_cast<size_t>(got > 0 ? got : 0));
    return s;
}

static BOOL modifyLong(HWND h, int index, DWORD remove, DWORD add, UINT swpFlags) {
    DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(h, index));
    // For example, style 0x3 with remove 0x1 and add 0x4 gives 0x6. When nothing changes, no write
    // or repositioning happens and FALSE is returned.
    DWORD next = (style & ~remove) | add;
    if (style == next) return FALSE;
    ::SetWindowLongPtrW(h, index, static_cast<LONG_PTR>(next));
    // Some style bits only take effect after SetWindowPos with the caller's flags, such as
    // SWP_FRAMECHANGED; a value of 0 skips the call.
    if (swpFlags)
        ::SetWindowPos(h, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
    return modifyLong(m_hWnd, GWL_STYLE, remove, add, swpFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
    return modifyLong(m_hWnd, GWL_EXSTYLE, remove, add, swpFlags);
}

BOOL CWnd::TrackMouseLeave() {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    // Only one WM_MOUSELEAVE arrives per request, so tracking must be requested again after each
    // leave.
    return ::TrackMouseEvent(&tme);
}
