#pragma once
// Message tables: each window class lists the messages, command identifiers and registered
// messages it handles; lookups walk from the most derived class's table to its bases'.
#include <windows.h>

class CWnd;

// Handler shapes a table entry can call.
enum class MsgSig : unsigned char {
    End,           // terminates a table
    Message,       // LRESULT Handler(WPARAM, LPARAM)
    Registered,    // LRESULT Handler(WPARAM, LPARAM), message number held in a variable
    Command,       // void Handler()                     for WM_COMMAND with one id and code
    CommandRange,  // void Handler(UINT id)              for WM_COMMAND with an id range and code
    Reflect,  // LRESULT Handler(WPARAM, LPARAM)    a notification reflected back to the control
    ReflectCommand,  // void Handler()                     a WM_COMMAND notification code reflected
                     // to the control
    HScroll,         // void Handler(UINT code, UINT pos, HWND bar)   WM_HSCROLL
    Notify           // void Handler(NMHDR*, LRESULT*)    WM_NOTIFY with one code from an id range
};

using MsgHandler = LRESULT (CWnd::*)(WPARAM, LPARAM);
using CmdHandler = void (CWnd::*)();
using CmdRangeHandler = void (CWnd::*)(UINT);
using ScrollHandler = void (CWnd::*)(UINT code, UINT pos, HWND bar);
using NotifyHandler = void (CWnd::*)(NMHDR* header, LRESULT* result);

struct MessageEntry {
    UINT message;  // window message (or the reflected message for Reflect)
    UINT code;     // notification code for commands
    UINT idFirst;  // command identifier range
    UINT idLast;
    const UINT* registered;  // registered message number (Registered)
    MsgSig sig;
    MsgHandler msgFn;
    CmdHandler cmdFn;
    CmdRangeHandler rangeFn;
    ScrollHandler scrollFn;
    NotifyHandler notifyFn;
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageEntry* entries;
};

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const MessageMap* GetThisMessageMap(); \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const MessageEntry entries[] = {
#define END_MESSAGE_MAP()                                                             \
    { 0, 0, 0, 0, nullptr, MsgSig::End, nullptr, nullptr, nullptr, nullptr, nullptr } \
    }                                                                                 \
    ;                                                                                 \
    static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};        \
    return &map;                                                                      \
    }

// A window message to LRESULT Handler(WPARAM, LPARAM).
#define ON_MESSAGE(msg, fn)                   \
    {(msg),                                   \
     0,                                       \
     0,                                       \
     0,                                       \
     nullptr,                                 \
     MsgSig::Message,                         \
     static_cast<MsgHandler>(&ThisClass::fn), \
     nullptr,                                 \
     nullptr,                                 \
     nullptr,                                 \
     nullptr},
// A message registered at run time (the variable holds its number) to LRESULT Handler(WPARAM,
// LPARAM).
#define ON_REGISTERED_MESSAGE(var, fn)        \
    {0,                                       \
     0,                                       \
     0,                                       \
     0,                                       \
     &(var),                                  \
     MsgSig::Registered,                      \
     static_cast<MsgHandler>(&ThisClass::fn), \
     nullptr,                                 \
     nullptr,                                 \
     nullptr,                                 \
     nullptr},
// WM_COMMAND with identifier id and notification code 0 (menu item or button click) to void
// Handler().
#define ON_COMMAND(id, fn)                                \
    {WM_COMMAND, 0,                                       \
     (id),       (id),                                    \
     nullptr,    MsgSig::Command,                         \
     nullptr,    static_cast<CmdHandler>(&ThisClass::fn), \
     nullptr,    nullptr,                                 \
     nullptr},
// WM_COMMAND with a notification code from control id to void Handler().
#define ON_CONTROL(code, id, fn)                                                    \
    {WM_COMMAND, (code),          (id),    (id),                                    \
     nullptr,    MsgSig::Command, nullptr, static_cast<CmdHandler>(&ThisClass::fn), \
     nullptr,    nullptr,         nullptr},
// WM_COMMAND with identifiers first..last (code 0) to void Handler(UINT id).
#define ON_COMMAND_RANGE(first, last, fn)                               \
    {WM_COMMAND, 0,       (first),                                      \
     (last),     nullptr, MsgSig::CommandRange,                         \
     nullptr,    nullptr, static_cast<CmdRangeHandler>(&ThisClass::fn), \
     nullptr,    nullptr},
// A parent's notification (WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*, WM_NOTIFY ...) handled by the
// control itself: LRESULT Handler(WPARAM, LPARAM) with the parent's parameters.
#define ON_REFLECT(msg, fn)                   \
    {(msg),                                   \
     0,                                       \
     0,                                       \
     0,                                       \
     nullptr,                                 \
     MsgSig::Reflect,                         \
     static_cast<MsgHandler>(&ThisClass::fn), \
     nullptr,                                 \
     nullptr,                                 \
     nullptr,                                 \
     nullptr},
// A WM_COMMAND notification code (EN_CHANGE, LBN_DBLCLK ...) handled by the control itself: void
// Handler().
#define ON_CONTROL_REFLECT(code, fn)                      \
    {WM_COMMAND, (code),                                  \
     0,          0,                                       \
     nullptr,    MsgSig::ReflectCommand,                  \
     nullptr,    static_cast<CmdHandler>(&ThisClass::fn), \
     nullptr,    nullptr,                                 \
     nullptr},
// WM_HSCROLL (a slider or scroll bar of the window) to void Handler(UINT code, UINT pos, HWND bar).
#define ON_WM_HSCROLL(fn)                                                                    \
    {WM_HSCROLL,      0,       0,       0,       nullptr,                                    \
     MsgSig::HScroll, nullptr, nullptr, nullptr, static_cast<ScrollHandler>(&ThisClass::fn), \
     nullptr},
// WM_NOTIFY with notification code `code` from control id to void Handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, fn) \
    {WM_NOTIFY,                 \
     static_cast<UINT>(code),   \
     (id),                      \
     (id),                      \
     nullptr,                   \
     MsgSig::Notify,            \
     nullptr,                   \
     nullptr,                   \
     nullptr,                   \
     nullptr,                   \
     static_cast<NotifyHandler>(&ThisClass::fn)},
// The same for the controls first..last.
#define ON_NOTIFY_RANGE(code, first, last, fn) \
    {WM_NOTIFY,                                \
     static_cast<UINT>(code),                  \
     (first),                                  \
     (last),                                   \
     nullptr,                                  \
     MsgSig::Notify,                           \
     nullptr,                                  \
     nullptr,                                  \
     nullptr,                                  \
     nullptr,                                  \
     static_cast<NotifyHandler>(&ThisClass::fn)},
