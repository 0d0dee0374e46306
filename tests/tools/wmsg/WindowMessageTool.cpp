// clang-format off
// wmsg.exe: finds windows by exact title and talks to them, for the end-to-end tests.
//
//   wmsg find TITLE                    print "hwnd=0x... pid=N"; exit 1 when no window has TITLE
//   wmsg info TITLE                    print key=value lines: hwnd, pid, class, visible, enabled,
//                                      iconic, window (screen rect), client (screen rect),
//                                      capture (the window of its thread that holds the mouse
//                                      capture, 0x0 for none)
//   wmsg children TITLE                one line per descendant: hwnd, id, class, visible,
//                                      enabled, rect (in the top window's client area), text
//   wmsg at TITLE X Y                  the visible child of the titled window at client point
//                                      X,Y, as `children` prints it (none: exit 1)
//   wmsg popups TITLE                  one line per other top-level window of the titled
//                                      window's process (tooltips, menus, dialogs) as `children`
//                                      prints them, rect in screen coordinates
//   wmsg list TITLE                    one line "hwnd=0x... pid=N visible=0|1" per top-level
//                                      window with TITLE (none: exit 1)
//   wmsg watch TITLE MS [STOPFILE]     for MS milliseconds, or until STOPFILE exists, note every
//                                      top-level window that has TITLE at any moment (polled
//                                      every 2 ms; prints "watching" first), then list them as
//                                      `list` does, visible=1 when it was ever seen visible
//   wmsg wait TITLE [MS] [--visible]   wait until a window has TITLE (and is visible); print info
//   wmsg gone TITLE [MS]               wait until no window has TITLE
//   wmsg post TITLE MSG [WP [LP]]      post a message
//   wmsg send TITLE MSG [WP [LP]]      send a message (5 s timeout), print "result=N"
//   wmsg section-read FILE [SIZE]      copy SIZE bytes (default 83684) of the shared section to
//                                      FILE under the monitor's mutex; a smaller section gives
//                                      its whole mapping (whole pages) instead
//   wmsg section-write FILE            copy FILE to the start of the section under the mutex
//   wmsg fake-tool LOG [--title T] [--show]
//                                      keep a window titled T (default the tool's title) that
//                                      appends "<number> <wParam> <lParam>" to LOG for every
//                                      message 1024..32767 it receives; prints "ready"; ends on
//                                      WM_CLOSE. --show shows and activates it (filled with RGB
//                                      40,170,100) and logs mouse-button and key messages too
//   wmsg roundtrip COUNT               as the tool: post 1224 to the monitor and wait for 1258,
//                                      COUNT times after 20 warm-up rounds; print the timings
//   wmsg lock FILE [--share-read]      hold FILE open with no sharing, as another program that
//                                      keeps it locked; prints "locked"; ends when killed.
//                                      --share-read lets others read it (but neither write nor
//                                      delete it), as a program that only reads it
//   wmsg reg-query KEY NAME            a string value of HKCU or HKLM: "data=TEXT" (exit 1:
//                                      none, 3: not a string); reg-set KEY NAME TEXT writes one,
//                                      reg-delete KEY NAME removes one
//   wmsg hold-mutex TITLE MS           take the monitor's mutex, print "held", keep it until a
//                                      window titled TITLE exists and MS ms more, then print
//                                      "visible=0|1" (that window's state then) and release it
//   wmsg pointer                       the pointer settings as this new process gets them from
//                                      SystemParametersInfo: "speed=N threshold1=N threshold2=N
//                                      acceleration=N wheel=N doubleclick=N" (wheel -1: one
//                                      screen per notch)
//   wmsg idle                          do nothing until killed: keeps the prefix's resident
//                                      services up between the programs of a test run
//   wmsg gdi TITLE                     the GDI objects of the titled window's process, read from
//                                      its GDI handle table: "total=N dc=N bitmap=N font=N ..."
//   wmsg serve                         answer commands read from standard input, one a line,
//                                      fields separated by tabs (find, info, children, at,
//                                      popups, list, post, send, gdi, wait, gone, section-read,
//                                      section-write): each answer is the command's output and
//                                      then a line "end=EXIT"; ends with the input. One process
//                                      serves a whole test run's looks; wait and gone answer once
//                                      their wait is over, and the section is opened per command
//                                      (it never outlives the monitor that made it)
//
// Numbers are decimal or 0x-prefixed hex. Exit codes: 0 done, 1 no such window (or timeout),
// 2 bad command line, 3 the call failed (post, send, section or file), 4 a window with the
// fake tool's title already exists.
// clang-format on
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "framework/SharedSettingsSection.h"
#include "settings/ProductNames.h"
#include "standin/BlockRecorder.h"
#include "wmsg/FakeToolWindow.h"
#include "wmsg/GdiHandleCount.h"
#include "standin/StandInProtocol.h"

namespace {

enum Exit { kOk = 0, kNotFound = 1, kUsage = 2, kFailed = 3, kTitleTaken = 4 };

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

void print(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    if (size <= 0) return;
    std::string utf8(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    std::fflush(stdout);
}

bool number(const std::wstring& text, long long& value) {
    if (text.empty()) return false;
    wchar_t* end = nullptr;
    value = std::wcstoll(text.c_str(), &end, 0);
    return end != nullptr && *end == L'\0';
}

std::wstring format(const wchar_t* pattern, long long a) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, pattern, a);
    return buffer;
}

std::wstring rectText(const RECT& r) {
    wchar_t buffer[96];
    std::swprintf(buffer, 96, L"%ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
    return buffer;
}

std::wstring handleText(HWND hwnd) {
    return format(L"0x%llx", static_cast<long long>(reinterpret_cast<UINT_PTR>(hwnd)));
}

std::wstring className(HWND hwnd) {
    wchar_t buffer[256] = {};
    GetClassNameW(hwnd, buffer, 256);
    return buffer;
}

std::wstring windowText(HWND hwnd) {
    wchar_t buffer[512] = {};
    GetWindowTextW(hwnd, buffer, 512);
    std::wstring text = buffer;
    std::replace(text.begin(), text.end(), L'\n', L' ');
    std::replace(text.begin(), text.end(), L'\r', L' ');
    return text;
}

std::wstring info(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    RECT window{};
    GetWindowRect(hwnd, &window);
    RECT client{};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof(thread);
    GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &thread);
    return L"hwnd=" + handleText(hwnd) + L"\npid=" + format(L"%lld", pid) + L"\nclass=" +
           className(hwnd) + L"\nvisible=" + format(L"%lld", IsWindowVisible(hwnd) ? 1 : 0) +
           L"\nenabled=" + format(L"%lld", IsWindowEnabled(hwnd) ? 1 : 0) + L"\niconic=" +
           format(L"%lld", IsIconic(hwnd) ? 1 : 0) + L"\nwindow=" + rectText(window) +
           L"\nclient=" + rectText(client) + L"\ncapture=" + handleText(thread.hwndCapture) +
           L"\nfocus=" + handleText(thread.hwndFocus) + L"\n";
}

struct ChildList {
    HWND top;
    std::wstring text;
};

BOOL CALLBACK listChild(HWND child, LPARAM param) {
    auto* list = reinterpret_cast<ChildList*>(param);
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, list->top, reinterpret_cast<POINT*>(&r), 2);
    list->text += L"hwnd=" + handleText(child) + L" id=" + format(L"%lld", GetDlgCtrlID(child)) +
                  L" class=" + className(child) + L" visible=" +
                  format(L"%lld", IsWindowVisible(child) ? 1 : 0) + L" enabled=" +
                  format(L"%lld", IsWindowEnabled(child) ? 1 : 0) + L" rect=" + rectText(r) +
                  L" text=" + windowText(child) + L"\n";
    return TRUE;
}

struct PopupList {
    HWND top;
    DWORD pid;
    std::wstring text;
};

BOOL CALLBACK listPopup(HWND hwnd, LPARAM param) {
    auto* list = reinterpret_cast<PopupList*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (hwnd == list->top || pid != list->pid) return TRUE;
    RECT r{};
    GetWindowRect(hwnd, &r);
    list->text += L"hwnd=" + handleText(hwnd) + L" id=0 class=" + className(hwnd) + L" visible=" +
                  format(L"%lld", IsWindowVisible(hwnd) ? 1 : 0) + L" enabled=" +
                  format(L"%lld", IsWindowEnabled(hwnd) ? 1 : 0) + L" rect=" + rectText(r) +
                  L" text=" + windowText(hwnd) + L"\n";
    return TRUE;
}

struct SeenWindow {
    HWND hwnd;
    DWORD pid;
    bool visible;
};

// Every top-level window with exactly this title, found without sending it a message.
void collectWindows(const std::wstring& title, std::vector<SeenWindow>& seen) {
    HWND hwnd = nullptr;
    while ((hwnd = FindWindowExW(nullptr, hwnd, nullptr, title.c_str())) != nullptr) {
        const bool visible = IsWindowVisible(hwnd) != FALSE;
        auto known = std::find_if(seen.begin(), seen.end(),
                                  [&](const SeenWindow& w) { return w.hwnd == hwnd; });
        if (known != seen.end()) {
            known->visible = known->visible || visible;
            continue;
        }
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        seen.push_back({hwnd, pid, visible});
    }
}

int printWindows(const std::vector<SeenWindow>& seen) {
    std::wstring text;
    for (const SeenWindow& w : seen) {
        text += L"hwnd=" + handleText(w.hwnd) + L" pid=" + format(L"%lld", w.pid) + L" visible=" +
                format(L"%lld", w.visible ? 1 : 0) + L"\n";
    }
    print(text);
    return seen.empty() ? kNotFound : kOk;
}

HWND waitWindow(const std::wstring& title, DWORD timeoutMs, bool visible) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        HWND hwnd = FindWindowW(nullptr, title.c_str());
        if (hwnd != nullptr && (!visible || IsWindowVisible(hwnd))) return hwnd;
        if (GetTickCount64() >= deadline) return nullptr;
        Sleep(10);
    }
}

// The root of a registry path "HKCU\\..." or "HKLM\\..." (nullptr for another), and its key.
HKEY registryRoot(const std::wstring& path, std::wstring& key) {
    const size_t slash = path.find(L'\\');
    const std::wstring root = path.substr(0, slash);
    key = slash == std::wstring::npos ? L"" : path.substr(slash + 1);
    if (root == L"HKCU" || root == L"HKEY_CURRENT_USER") return HKEY_CURRENT_USER;
    if (root == L"HKLM" || root == L"HKEY_LOCAL_MACHINE") return HKEY_LOCAL_MACHINE;
    return nullptr;
}

// reg-query, reg-set and reg-delete of a string value, as `reg` does them.
int registryCommand(const std::vector<std::wstring>& args) {
    const std::wstring& command = args[1];
    std::wstring key;
    HKEY root = registryRoot(args[2], key);
    if (root == nullptr || args.size() != (command == L"reg-set" ? 5u : 4u)) return kUsage;
    const std::wstring& name = args[3];
    if (command == L"reg-delete") {
        return RegDeleteKeyValueW(root, key.c_str(), name.c_str()) == ERROR_SUCCESS ? kOk
                                                                                    : kNotFound;
    }
    if (command == L"reg-set") {
        HKEY opened = nullptr;
        if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &opened,
                            nullptr) != ERROR_SUCCESS) {
            return kFailed;
        }
        const std::wstring& data = args[4];
        const LONG set = RegSetValueExW(opened, name.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(data.c_str()),
                                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(opened);
        return set == ERROR_SUCCESS ? kOk : kFailed;
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND, &type, nullptr,
                     &size) != ERROR_SUCCESS) {
        return kNotFound;
    }
    if (type != REG_SZ) return kFailed;  // only strings are answered here
    std::wstring data(size / sizeof(wchar_t) + 1, L'\0');
    size = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegGetValueW(root, key.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data.data(), &size) !=
        ERROR_SUCCESS) {
        return kFailed;
    }
    data.resize(data.find(L'\0') == std::wstring::npos ? data.size() : data.find(L'\0'));
    print(L"data=" + data + L"\n");
    return kOk;
}

// Opens the monitor's section and mutex as the tool does and runs `copy` on the view while
// holding the mutex.
template <typename Copy>
int withSection(Copy copy) {
    SharedSettingsSection section;
    if (section.open(1) != SharedSettingsSection::OpenResult::Mapped) return kFailed;
    if (section.lock(10000) != SharedSettingsSection::LockResult::Acquired) return kFailed;
    const int result = copy(section.view(), static_cast<size_t>(section.size()));
    section.unlock();
    return result;
}

int roundtrip(long long count) {
    if (count < 1) return kUsage;
    if (FindWindowW(nullptr, wide(product::kMainWindowTitle)) != nullptr) return kTitleTaken;
    FakeToolWindow tool;
    if (!tool.create(GetModuleHandleW(nullptr), wide(product::kMainWindowTitle), L"", false))
        return kFailed;
    HWND monitorWindow = FindWindowW(nullptr, wide(product::kMonitorWindowTitle));
    if (monitorWindow == nullptr) return kNotFound;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    std::vector<double> micros;
    const long long warmup = 20;
    for (long long i = 0; i < warmup + count; ++i) {
        LARGE_INTEGER start;
        LARGE_INTEGER end;
        QueryPerformanceCounter(&start);
        if (!PostMessageW(monitorWindow, monitorlink::kSettingsApplied, 0, 0)) return kFailed;
        if (!tool.waitFor(monitorlink::kApplyDone, 5000)) {
            print(L"no answer from the monitor\n");
            return kFailed;
        }
        QueryPerformanceCounter(&end);
        if (i >= warmup) {
            micros.push_back(static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                             static_cast<double>(frequency.QuadPart));
        }
    }
    std::sort(micros.begin(), micros.end());
    const size_t n = micros.size();
    wchar_t line[160];
    std::swprintf(line, 160, L"count=%zu median_us=%.1f min_us=%.1f p90_us=%.1f max_us=%.1f\n", n,
                  micros[n / 2], micros[0], micros[std::min(n - 1, n * 9 / 10)], micros[n - 1]);
    print(line);
    return kOk;
}

int fakeTool(const std::vector<std::wstring>& args) {
    std::wstring log = args[2];
    std::wstring title = wide(product::kMainWindowTitle);
    bool show = false;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == L"--title" && i + 1 < args.size()) {
            title = args[++i];
        } else if (args[i] == L"--show") {
            show = true;
        } else {
            return kUsage;
        }
    }
    if (FindWindowW(nullptr, title.c_str()) != nullptr) {
        print(L"a window titled \"" + title + L"\" already exists\n");
        return kTitleTaken;
    }
    FakeToolWindow tool;
    if (!tool.create(GetModuleHandleW(nullptr), title, log, show)) return kFailed;
    print(L"ready\n");
    tool.run();
    return kOk;
}

// What another program of the session gets when it asks the system for the pointer settings.
int pointerSettings() {
    int speed = 0;
    int mouse[3] = {};
    UINT wheel = 0;
    if (!SystemParametersInfoW(SPI_GETMOUSESPEED, 0, &speed, 0) ||
        !SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0) ||
        !SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &wheel, 0)) {
        return kFailed;
    }
    const long long lines = wheel == WHEEL_PAGESCROLL ? -1 : static_cast<long long>(wheel);
    print(format(L"speed=%lld", speed) + format(L" threshold1=%lld", mouse[0]) +
          format(L" threshold2=%lld", mouse[1]) + format(L" acceleration=%lld", mouse[2]) +
          format(L" wheel=%lld", lines) + format(L" doubleclick=%lld\n", GetDoubleClickTime()));
    return kOk;
}

int run(const std::vector<std::wstring>& args) {
    if (args.size() == 2 && args[1] == L"idle") {
        for (;;) Sleep(INFINITE);
    }
    if (args.size() == 2 && args[1] == L"pointer") return pointerSettings();
    if (args.size() < 3) return kUsage;
    const std::wstring& command = args[1];
    const std::wstring& title = args[2];
    long long a = 0;
    if (command == L"find" || command == L"info" || command == L"children" ||
        command == L"popups") {
        HWND hwnd = FindWindowW(nullptr, title.c_str());
        if (hwnd == nullptr) return kNotFound;
        if (command == L"info") {
            print(info(hwnd));
        } else if (command == L"children") {
            ChildList list{hwnd, L""};
            EnumChildWindows(hwnd, &listChild, reinterpret_cast<LPARAM>(&list));
            print(list.text);
        } else if (command == L"popups") {
            PopupList list{hwnd, 0, L""};
            GetWindowThreadProcessId(hwnd, &list.pid);
            EnumWindows(&listPopup, reinterpret_cast<LPARAM>(&list));
            print(list.text);
        } else {
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            print(L"hwnd=" + handleText(hwnd) + L" pid=" + format(L"%lld", pid) + L"\n");
        }
        return kOk;
    }
    if (command == L"at") {
        long long x = 0;
        long long y = 0;
        if (args.size() != 5 || !number(args[3], x) || !number(args[4], y)) return kUsage;
        HWND hwnd = FindWindowW(nullptr, title.c_str());
        if (hwnd == nullptr) return kNotFound;
        const POINT point{static_cast<LONG>(x), static_cast<LONG>(y)};
        HWND child = ChildWindowFromPointEx(hwnd, point, CWP_SKIPINVISIBLE);
        if (child == nullptr || child == hwnd) return kNotFound;
        ChildList list{hwnd, L""};
        listChild(child, reinterpret_cast<LPARAM>(&list));
        print(list.text);
        return kOk;
    }
    if (command == L"gdi") {
        HWND hwnd = FindWindowW(nullptr, title.c_str());
        if (hwnd == nullptr) return kNotFound;
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        GdiHandleCount count;
        if (!count.read(pid)) return kFailed;
        print(count.text() + L"\n");
        return kOk;
    }
    if (command == L"lock") {
        const bool shareRead = args.size() == 4 && args[3] == L"--share-read";
        if (args.size() != 3 && !shareRead) return kUsage;
        HANDLE file = CreateFileW(title.c_str(), GENERIC_READ, shareRead ? FILE_SHARE_READ : 0,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return kFailed;
        print(L"locked\n");
        for (;;) Sleep(INFINITE);
    }
    if (command == L"hold-mutex") {
        // Holds the monitor's mutex from before the titled window exists until `a` ms after it
        // appeared, and says whether that window was visible while the mutex was still held.
        if (args.size() != 4 || !number(args[3], a) || a < 0 || a > 60000) return kUsage;
        SharedSettingsSection section;
        if (section.open(1) != SharedSettingsSection::OpenResult::Mapped) return kFailed;
        if (section.lock(10000) != SharedSettingsSection::LockResult::Acquired) return kFailed;
        print(L"held\n");
        HWND hwnd = waitWindow(title, 120000, false);
        if (hwnd != nullptr) Sleep(static_cast<DWORD>(a));
        const bool visible = hwnd != nullptr && IsWindowVisible(hwnd);
        section.unlock();
        if (hwnd == nullptr) return kNotFound;
        print(format(L"visible=%lld\nreleased\n", visible ? 1LL : 0LL));
        return kOk;
    }
    if (command == L"list") {
        std::vector<SeenWindow> seen;
        collectWindows(title, seen);
        return printWindows(seen);
    }
    if (command == L"watch") {
        if (args.size() < 4 || args.size() > 5 || !number(args[3], a) || a < 0 || a > 600000) {
            return kUsage;
        }
        const std::wstring stopFile = args.size() == 5 ? args[4] : L"";
        std::vector<SeenWindow> seen;
        collectWindows(title, seen);
        print(L"watching\n");
        const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(a);
        while (GetTickCount64() < deadline) {
            if (!stopFile.empty() &&
                GetFileAttributesW(stopFile.c_str()) != INVALID_FILE_ATTRIBUTES) {
                break;
            }
            Sleep(2);
            collectWindows(title, seen);
        }
        printWindows(seen);
        return kOk;
    }
    if (command == L"wait" || command == L"gone") {
        DWORD timeout = 10000;
        bool visible = false;
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] == L"--visible") {
                visible = true;
            } else if (number(args[i], a) && a >= 0 && a <= 600000) {
                timeout = static_cast<DWORD>(a);
            } else {
                return kUsage;
            }
        }
        if (command == L"gone") {
            const ULONGLONG deadline = GetTickCount64() + timeout;
            while (FindWindowW(nullptr, title.c_str()) != nullptr) {
                if (GetTickCount64() >= deadline) return kNotFound;
                Sleep(10);
            }
            return kOk;
        }
        HWND hwnd = waitWindow(title, timeout, visible);
        if (hwnd == nullptr) return kNotFound;
        print(info(hwnd));
        return kOk;
    }
    if (command == L"post" || command == L"send") {
        long long values[3] = {0, 0, 0};
        if (args.size() < 4 || args.size() > 6) return kUsage;
        for (size_t i = 3; i < args.size(); ++i) {
            if (!number(args[i], values[i - 3])) return kUsage;
        }
        HWND hwnd = FindWindowW(nullptr, title.c_str());
        if (hwnd == nullptr) return kNotFound;
        const UINT message = static_cast<UINT>(values[0]);
        const auto wParam = static_cast<WPARAM>(values[1]);
        const auto lParam = static_cast<LPARAM>(values[2]);
        if (command == L"post") return PostMessageW(hwnd, message, wParam, lParam) ? kOk : kFailed;
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(hwnd, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result))
            return kFailed;
        print(format(L"result=%lld\n", static_cast<long long>(result)));
        return kOk;
    }
    if (command == L"section-read") {
        size_t wanted = monitorlink::kBlockSize;
        if (args.size() > 4) return kUsage;
        if (args.size() == 4) {
            if (!number(args[3], a) || a < 0) return kUsage;
            wanted = static_cast<size_t>(a);
        }
        std::vector<unsigned char> bytes;
        const int result = withSection([&](const unsigned char* view, size_t regionSize) {
            bytes.assign(view, view + std::min(wanted, regionSize));
            return kOk;
        });
        if (result != kOk) return result;
        return BlockRecorder::writeFile(title, bytes) ? kOk : kFailed;
    }
    if (command == L"section-write") {
        std::vector<unsigned char> bytes;
        if (args.size() != 3 || !BlockRecorder::readFile(title, bytes)) return kFailed;
        return withSection([&](unsigned char* view, size_t regionSize) {
            if (bytes.size() > regionSize) return kFailed;
            std::copy(bytes.begin(), bytes.end(), view);
            return kOk;
        });
    }
    if (command == L"reg-query" || command == L"reg-set" || command == L"reg-delete")
        return registryCommand(args);
    if (command == L"fake-tool") return fakeTool(args);
    if (command == L"roundtrip") return number(title, a) ? roundtrip(a) : kUsage;
    return kUsage;
}

// The commands `serve` answers: the ones that end by themselves and leave nothing open.
bool servable(const std::wstring& command) {
    for (const wchar_t* name : {L"find", L"info", L"children", L"at", L"popups", L"list", L"post",
                                L"send", L"gdi", L"wait", L"gone", L"section-read",
                                L"section-write", L"reg-query", L"reg-set", L"reg-delete"}) {
        if (command == name) return true;
    }
    return false;
}

int serve(const std::wstring& program) {
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        std::string utf8 = line;
        while (!utf8.empty() && (utf8.back() == '\n' || utf8.back() == '\r')) utf8.pop_back();
        std::wstring text(utf8.size(), L'\0');
        text.resize(static_cast<size_t>(
            MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                                static_cast<int>(text.size()))));
        std::vector<std::wstring> args{program};
        for (size_t start = 0;;) {
            const size_t tab = text.find(L'\t', start);
            args.push_back(text.substr(start, tab == std::wstring::npos ? tab : tab - start));
            if (tab == std::wstring::npos) break;
            start = tab + 1;
        }
        const int result = servable(args[1]) ? run(args) : kUsage;
        print(format(L"end=%lld\n", result));
    }
    return kOk;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv, argv + argc);
    if (args.size() == 2 && args[1] == L"serve") return serve(args[0]);
    const int result = run(args);
    if (result == kUsage) {
        std::fputs(
            "usage: wmsg "
            "find|info|children|at|popups|list|watch|wait|gone|lock|hold-mutex|idle|pointer|post|"
            "send|gdi|"
            "reg-query|reg-set|reg-delete|"
            "serve|"
            "section-read|"
            "section-"
            "write|"
            "fake-"
            "tool|roundtrip "
            "...\n",
            stderr);
    }
    return result;
}
