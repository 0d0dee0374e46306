/*
 * Runs the resident monitor: one hidden window whose message loop drives everything. start()
 * claims the shared settings section and fills it from Config.data, then sets up the window, tray
 * icon, engine, program links and foreground watch in that order. Changes arrive as window
 * messages: applies from the tool, input requests, tray menu commands, foreground changes and
 * command-line requests through WM_COPYDATA. The monitor's own changes go through commitOwnChange,
 * which writes only the changed bytes to the section, saves with retries, tells the tool and
 * refreshes the pointer settings, engine and tray tip. shutdown() runs once.
 */
#include "monitor/ResidentMonitor.h"

#include <shellapi.h>
#include <wtsapi32.h>

#include <cstring>
#include <string>

#include "monitor/CommandServerWindows.h"
#include "monitor/MonitorCommands.h"
#include "monitor/core/BlockOperations.h"
#include "monitor/resource.h"
#include "settings/DataFiles.h"
#include "settings/Defaults.h"
#include "settings/MonitorProtocol.h"
#include "settings/ProductNames.h"
#include "settings/Utf16Text.h"

namespace monitor {

namespace {

// The data folder ("Config\" with its backslash) inside the monitor's program folder.
std::wstring dataFolderOf(const std::wstring& programFolder) {
    return thrymax::toWide(thrymax::dataFolderIn(thrymax::fromWide(programFolder)));
}

const wchar_t kClassName[] = L"Thrymax2Monitor";
// Timer ids on hwnd_, told apart in WM_TIMER: the save retry and the foreground recheck.
constexpr UINT_PTR kSaveTimer = 1;
constexpr UINT_PTR kForegroundTimer = 2;
// Under Wine: after a click's release the window in front is looked at again this often, until it
// changed or for this many times (the clicked program takes the activation when it handles the
// click, a busy one late).
constexpr int kForegroundChecks = 30;
// With kForegroundChecks, a recheck runs for up to 30 × 10 = 300 ms after a release.
constexpr UINT kForegroundCheckMs = 10;
// Started from the monitor's own program folder by openTool when no tool window is found.
const wchar_t kToolExe[] = L"Thrymax2.exe";

// On Windows char16_t and wchar_t are both 16-bit UTF-16 units, so the text is reinterpreted
// without conversion.
LPCWSTR wide(const char16_t* text) { return reinterpret_cast<LPCWSTR>(text); }

// A reason for the command line, in UTF-8.
std::string reasonText(const std::wstring& reason) {
    return thrymax::toUtf8(thrymax::fromWide(reason));
}

// A profile's name for a menu: the stored UTF-16 text up to its terminator (or the array's end),
// shortened, with '&' doubled so that it is shown as it is.
std::wstring menuName(const thrymax::ProfileRecord& profile, int index) {
    std::wstring name;
    for (std::size_t i = 0; i < 250 && i < 40; ++i) {
        const char16_t c = profile.name[i];
        if (c == 0) break;
        // Control characters are dropped without ending the name.
        if (c < 0x20) continue;
        name += static_cast<wchar_t>(c);
        // A single '&' would mark the next character as a menu mnemonic; doubled, it shows as
        // itself, so "R&D" becomes "R&&D".
        if (c == u'&') name += L'&';
    }
    // The label is always numbered from 1, and a name goes after a tab, which the menu aligns to
    // the right: index 0 with "Game" gives "Profile 1\tGame".
    std::wstring label = L"Profile " + std::to_wstring(index + 1);
    if (!name.empty()) label += L"\t" + name;
    return label;
}

// A program's name for a menu: '&' doubled, control characters left out, shortened.
std::wstring menuText(std::u16string_view name) {
    std::wstring text;
    // Only the first 60 units are looked at, and control characters are dropped after that, so the
    // text can be shorter than 60.
    for (const char16_t c : name.substr(0, 60)) {
        if (c < 0x20) continue;
        text += static_cast<wchar_t>(c);
        if (c == u'&') text += L'&';
    }
    return text;
}

}  // namespace

// The three files each get the Config folder; the foreground watch gets the program folder itself.
ResidentMonitor::ResidentMonitor(HINSTANCE instance, std::wstring folder)
    : instance_(instance),
      folder_(std::move(folder)),
      block_(std::make_unique<thrymax::SettingsBlock>()),
      fallbackProfile_(std::make_unique<thrymax::ProfileRecord>()),
      file_(dataFolderOf(folder_)),
      pointer_(dataFolderOf(folder_)),
      foreground_(folder_),
      linksFile_(dataFolderOf(folder_)) {
    // A default block is built only to copy out its first profile as the fallback for when no
    // profile is active. It is zeroed first, so fields fillDefaults leaves alone are zero.
    auto defaults = std::make_unique<thrymax::SettingsBlock>();
    std::memset(defaults.get(), 0, sizeof *defaults);
    thrymax::fillDefaults(*defaults);
    *fallbackProfile_ = defaults->profiles[0];
}

ResidentMonitor::~ResidentMonitor() { shutdown(); }

ResidentMonitor::StartResult ResidentMonitor::start() {
    // The mutex is created held, so that no tool copies the section before it is filled.
    switch (section_.create(static_cast<DWORD>(monitorlink::kBlockSize), true, true)) {
        case SharedSettingsSection::CreateResult::Created:
            break;
        // Another monitor created the section: return before anything is loaded or created.
        case SharedSettingsSection::CreateResult::AlreadyExists:
            return StartResult::AlreadyRunning;
        case SharedSettingsSection::CreateResult::Failed:
            return StartResult::Failed;
    }
    file_.load(*block_);
    // The follower starts from the profile the file left active.
    follower_ = ProgramLinksFollower(block_->currentProfile);
    std::memcpy(section_.view(), block_.get(), sizeof *block_);
    section_.unlock();

    // Explorer broadcasts TaskbarCreated when it restarts; handle() re-adds the tray icon on it.
    taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &ResidentMonitor::windowProc;
    wc.hInstance = instance_;
    wc.lpszClassName = kClassName;
    // LR_SHARED: the system owns the icon, so it is not destroyed here.
    icon_ = static_cast<HICON>(::LoadImageW(instance_, MAKEINTRESOURCEW(IDI_MONITOR), IMAGE_ICON,
                                            ::GetSystemMetrics(SM_CXSMICON),
                                            ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    wc.hIcon = icon_;
    if (!::RegisterClassExW(&wc)) return StartResult::Failed;
    // Zero-sized and not shown here; WS_EX_TOOLWINDOW keeps it off the taskbar. The window serves
    // as the target for messages, the tray callback and the timers.
    hwnd_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, wide(product::kMonitorWindowTitle),
                              WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance_, this);
    if (hwnd_ == nullptr) return StartResult::Failed;
    ::WTSRegisterSessionNotification(hwnd_, NOTIFY_FOR_THIS_SESSION);

    // The user's own pointer settings are kept before the profile's are forced on, so that
    // restoreUserSettings can put them back.
    pointer_.keepUserSettings();
    applyPointerSettings(true);
    tray_.add(hwnd_, kTrayCallback, icon_, statusText());
    // A refused engine does not stop the start: the pointer settings still apply, and the tip says
    // that the buttons are not in effect.
    engineRefused_ = !engine_.Start(hwnd_);
    if (engineRefused_) {
        tray_.setTip(statusText());
        tray_.balloon(L"Thrymax 2 Monitor",
                      L"Windows did not let the monitor watch the mouse: the buttons, macros and "
                      L"DPI stages set in Thrymax 2 do not take effect. The pointer settings do.");
    }
    updateEngine();
    loadLinks();
    // The front program is taken before followForeground, so a link for the program already in
    // front switches the profile at start.
    foreground_.start(hwnd_, kForegroundChanged, kToolEnded, kForegroundCheck);
    front_ = foreground_.current();
    if (front_.kind == Foreground::Kind::Program) lastProgram_ = front_.program;
    followForeground();
    return StartResult::Started;
}

int ResidentMonitor::run() {
    MSG msg;
    // GetMessageW returns 0 on WM_QUIT and -1 on error; both end the loop.
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // Usually shutdown has already run from WM_CLOSE or WM_ENDSESSION, and its guard then makes
    // this call do nothing.
    shutdown();
    return 0;
}

void ResidentMonitor::shutdown() {
    // Runs once, and not at all when start() never created the window.
    if (shutDown_ || hwnd_ == nullptr) return;
    shutDown_ = true;
    foreground_.stop();
    engine_.Stop();
    pointer_.restoreUserSettings(true);
    tray_.remove();
    // A pending save gets one last direct try, since no timer fires after this.
    if (savePending_) trySave();
    ::WTSUnRegisterSessionNotification(hwnd_);
}

LRESULT CALLBACK ResidentMonitor::windowProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    // WM_NCCREATE carries the pointer passed to CreateWindowExW. Storing it in GWLP_USERDATA
    // routes later messages to handle(), and the few messages before it go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* creating = static_cast<ResidentMonitor*>(create->lpCreateParams);
        creating->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creating));
    }
    auto* self = reinterpret_cast<ResidentMonitor*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT ResidentMonitor::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == monitorlink::kSettingsApplied) {
        settingsApplied();
        return 0;
    }
    if (message == kInputRequest) {
        inputRequest(wParam);
        return 0;
    }
    // taskbarCreated_ is 0 until start() registers it, and 0 must not match.
    if (taskbarCreated_ != 0 && message == taskbarCreated_) {
        tray_.readd();
        return 0;
    }
    switch (message) {
        case kTrayCallback:
            // The tray icon reports the mouse event in lParam: a release of either button or the
            // keyboard's context menu opens the menu.
            if (lParam == WM_RBUTTONUP || lParam == WM_LBUTTONUP || lParam == WM_CONTEXTMENU) {
                showTrayMenu();
            }
            return 0;
        case kShowStatus:
            showStatus();
            return 0;
        case kForegroundChanged:
            foregroundChanged(reinterpret_cast<HWND>(lParam));
            return 0;
        case kForegroundCheck:
            // A click under Wine: what it brought to the front now, and again a moment after
            // its release (the window takes the activation when it handles the click).
            if (foreground_.noteForeground(::GetForegroundWindow())) {
                foregroundChanged(::GetForegroundWindow());
            }
            // A nonzero wParam marks the release; the foreground is then polled every
            // kForegroundCheckMs for up to kForegroundChecks times.
            if (wParam != 0) {
                foregroundChecksLeft_ = kForegroundChecks;
                ::SetTimer(hwnd_, kForegroundTimer, kForegroundCheckMs, nullptr);
            }
            return 0;
        case kToolEnded:
            foreground_.toolEndedSeen();
            foregroundChanged(::GetForegroundWindow());
            return 0;
        case WM_COPYDATA:
            // answerCommand's result is the return value of the WM_COPYDATA message.
            return answerCommand(commands_, hwnd_, wParam, lParam);
        case WM_COMMAND:
            command(LOWORD(wParam));
            return 0;
        case WM_TIMER:
            if (wParam == kSaveTimer) trySave();
            if (wParam == kForegroundTimer) {
                const bool changed = foreground_.noteForeground(::GetForegroundWindow());
                // The timer stops at the first change, or after 30 ticks without one.
                if (changed || --foregroundChecksLeft_ <= 0) ::KillTimer(hwnd_, kForegroundTimer);
                if (changed) foregroundChanged(::GetForegroundWindow());
            }
            return 0;
        case WM_WTSSESSION_CHANGE:
            // The user leaves the session (locked, switched to another user, disconnected,
            // signed out): nothing the monitor pressed stays down behind them.
            if (wParam == WTS_SESSION_LOCK || wParam == WTS_CONSOLE_DISCONNECT ||
                wParam == WTS_REMOTE_DISCONNECT || wParam == WTS_SESSION_LOGOFF) {
                engine_.ReleaseAll();
            }
            return 0;
        case WM_QUERYENDSESSION:
            // TRUE lets the session end; cleanup happens in WM_ENDSESSION.
            return TRUE;
        case WM_ENDSESSION:
            // wParam FALSE means the end of the session was cancelled, so the monitor keeps
            // running.
            if (wParam != FALSE) shutdown();
            return 0;
        case WM_CLOSE:
            // shutdown runs while hwnd_ is still valid, before DestroyWindow, so the tray removal
            // and WTSUnRegisterSessionNotification see a live window.
            shutdown();
            ::DestroyWindow(hwnd_);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

// An apply: the tool wrote the block and fresh change flags under the mutex. The monitor takes
// the whole block over, clears the flags in the section and answers; whatever the block holds,
// the answer goes out.
void ResidentMonitor::settingsApplied() {
    // When the lock is not got within kMutexWaitMs, the monitor keeps its own block and only
    // answers.
    auto taken = std::make_unique<thrymax::SettingsBlock>();
    bool copied = false;
    if (section_.lock(kMutexWaitMs) == SharedSettingsSection::LockResult::Acquired) {
        std::memcpy(taken.get(), section_.view(), sizeof *taken);
        std::memset(section_.view() + changeFlagsOffset(), 0, changeFlagsSize());
        section_.unlock();
        copied = true;
    }
    if (copied) {
        // The copied flags are cleared too, so the kept block matches the zeroed flags in the
        // section.
        clearChangeFlags(*taken);
        // Compared against the old block while it still exists. Only a profile switch goes to the
        // follower, and the pointer settings are applied again only when they changed.
        const TakeOver change = compareTakeOver(*block_, *taken);
        block_ = std::move(taken);
        if (change.profileSwitched) follower_.applied(block_->currentProfile);
        if (change.pointerChanged) applyPointerSettings(false);
        // An apply lets go of everything the engine pressed, whatever it changed.
        engine_.ReleaseAll();
        updateEngine();
        tray_.setTip(statusText());
    }
    postToTool(monitorlink::kApplyDone);
}

void ResidentMonitor::inputRequest(WPARAM request) {
    // A full copy from before the change, for the profile check below and for commitOwnChange's
    // byte comparison.
    const thrymax::SettingsBlock before = *block_;
    // Null when no profile is active; the DPI and sensitivity steps then change nothing.
    thrymax::ProfileRecord* profile = thrymax::activeProfile(*block_);
    bool changed = false;
    bool onlyStage = false;
    switch (static_cast<InputRequest>(request)) {
        case InputRequest::DpiCycle:
        case InputRequest::DpiUp:
        case InputRequest::DpiDown: {
            const StageStep step =
                static_cast<InputRequest>(request) == InputRequest::DpiCycle ? StageStep::Cycle
                : static_cast<InputRequest>(request) == InputRequest::DpiUp  ? StageStep::Up
                                                                             : StageStep::Down;
            // onlyStage matters only when changed is true: it sends kDeviceState and skips the
            // pointer settings.
            changed = profile != nullptr && stepDpiStage(*profile, step);
            onlyStage = true;
            break;
        }
        case InputRequest::ProfileCycle:
            changed = stepProfile(*block_, ProfileStep::Cycle);
            break;
        case InputRequest::ProfileNext:
            changed = stepProfile(*block_, ProfileStep::Next);
            break;
        case InputRequest::ProfilePrevious:
            changed = stepProfile(*block_, ProfileStep::Previous);
            break;
        case InputRequest::SensitivityUp:
            changed = profile != nullptr && stepSensitivity(*profile, +1);
            break;
        case InputRequest::SensitivityDown:
            changed = profile != nullptr && stepSensitivity(*profile, -1);
            break;
        default:
            break;  // not a request of ours
    }
    // Only a real switch of profile tells the follower and releases what the engine holds.
    if (changed && block_->currentProfile != before.currentProfile) {
        follower_.chosen(block_->currentProfile, ProfileSource::Button);
        // Nothing the engine pressed outlives the profile that pressed it, also when the new
        // profile has the same buttons.
        engine_.ReleaseAll();
    }
    // fromButton is true, so each change made by a button also shows the notice with the new
    // status.
    if (changed) commitOwnChange(before, onlyStage, true);
}

void ResidentMonitor::command(UINT id) {
    // Profile items carry the id kCommandProfileFirst + index, so kCommandProfileFirst + 2 selects
    // index 2, shown as Profile 3.
    if (id >= kCommandProfileFirst && id < kCommandProfileFirst + thrymax::kProfileCount) {
        switchProfile(static_cast<int>(id - kCommandProfileFirst), ProfileSource::Tray);
        return;
    }
    // The program the menu was opened for; a command posted without the menu (a test) takes the
    // program in front.
    const bool linkCommand =
        (id >= kCommandLinkFirst && id < kCommandLinkFirst + 5) || id == kCommandForgetLink;
    // With no menu program and a foreign window in front, that window is described first so that
    // lastProgram_ names it.
    if (linkCommand && menuProgram_.empty() &&
        !ForegroundWatch::ownWindow(::GetForegroundWindow())) {
        foreground_.noteForeground(::GetForegroundWindow());
        foregroundChanged(::GetForegroundWindow());
    }
    // menuProgram_ is set while the tray menu is open and cleared after its command; at other
    // times lastProgram_ is used.
    const std::wstring program =
        !menuProgram_.empty() ? thrymax::toWide(menuProgram_) : thrymax::toWide(lastProgram_);
    if (id >= kCommandLinkFirst && id < kCommandLinkFirst + thrymax::kProfileCount) {
        // Link ids map to profiles counted from 1: kCommandLinkFirst + 0 links the program to
        // profile 1.
        if (!program.empty()) setLink(program, static_cast<int>(id - kCommandLinkFirst) + 1);
        return;
    }
    switch (id) {
        case kCommandForgetLink:
            if (!program.empty()) forgetLink(program);
            break;
        case kCommandLinksEnabled:
            setLinksEnabled(!links_.enabled());
            break;
        case kCommandOpenTool:
            openTool();
            break;
        case kCommandPause:
            setPaused(!paused_);
            break;
        case kCommandExit:
            ::PostMessageW(hwnd_, WM_CLOSE, 0, 0);
            break;
    }
}

void ResidentMonitor::commitOwnChange(const thrymax::SettingsBlock& before, bool onlyStage,
                                      bool fromButton) {
    // Only the bytes the change touched go to the section: a block the tool wrote for an apply
    // whose message is still on its way keeps everything else.
    if (section_.lock(kMutexWaitMs) == SharedSettingsSection::LockResult::Acquired) {
        const auto* from = reinterpret_cast<const unsigned char*>(&before);
        const auto* to = reinterpret_cast<const unsigned char*>(block_.get());
        unsigned char* view = section_.view();
        // A byte-by-byte comparison: if only a profile's DPI stage changed, only that field's
        // bytes are written to the view.
        for (std::size_t i = 0; i < sizeof before; ++i) {
            if (from[i] != to[i]) view[i] = to[i];
        }
        section_.unlock();
    }
    // When the lock times out the section is left as it is; the save, the message and the rest
    // still run.
    scheduleSave();
    // A change of stage only sends kDeviceState and keeps the pointer settings; any other change
    // sends kReloadRedraw and applies the pointer settings again.
    postToTool(onlyStage ? monitorlink::kDeviceState : monitorlink::kReloadRedraw);
    if (!onlyStage) applyPointerSettings(false);
    updateEngine();
    tray_.setTip(statusText());
    if (fromButton) notice_.show(instance_, statusText());
}

void ResidentMonitor::scheduleSave() {
    // Each new change restarts the count of attempts, then tries at once.
    savePending_ = true;
    saveAttemptsLeft_ = kSaveAttempts;
    trySave();
}

void ResidentMonitor::trySave() {
    // A timer tick that comes after a successful save does nothing.
    if (!savePending_) return;
    if (file_.save(*block_)) {
        savePending_ = false;
        saveFailureShown_ = false;
        ::KillTimer(hwnd_, kSaveTimer);
        return;
    }
    // kSaveAttempts tries in all, kSaveRetryMs apart. With 3 there is one try now and two by
    // timer, and the third failure gives up. SetTimer with the same id replaces the running timer.
    if (--saveAttemptsLeft_ > 0) {
        ::SetTimer(hwnd_, kSaveTimer, kSaveRetryMs, nullptr);
        return;
    }
    // Given up for now: the section stays the truth, the next change saves again.
    ::KillTimer(hwnd_, kSaveTimer);
    // The balloon shows once, until a save succeeds again.
    if (!saveFailureShown_) {
        saveFailureShown_ = true;
        tray_.balloon(L"Thrymax 2 Monitor",
                      L"The settings could not be saved to Config.data. They stay in effect and "
                      L"are saved with the next change.");
    }
}

void ResidentMonitor::updateEngine() {
    const thrymax::ProfileRecord* profile = thrymax::activeProfile(*block_);
    // The engine always gets a profile: the default-built fallback when none is active.
    engine_.SetProfile(profile != nullptr ? *profile : *fallbackProfile_);
}

void ResidentMonitor::applyPointerSettings(bool force) {
    // While paused the user's own pointer settings stay; setPaused forces the profile's settings
    // back on resume.
    if (paused_) return;
    const thrymax::ProfileRecord* profile = thrymax::activeProfile(*block_);
    pointer_.applyProfile(profile != nullptr ? *profile : *fallbackProfile_, force);
}

void ResidentMonitor::setPaused(bool paused) {
    // The same state returns early, so a repeated pause does not restore twice.
    if (paused == paused_) return;
    paused_ = paused;
    engine_.SetPaused(paused);
    if (paused) {
        pointer_.restoreUserSettings(false);
    } else {
        applyPointerSettings(true);
    }
    tray_.setTip(statusText());
}

void ResidentMonitor::openTool() {
    HWND tool = ::FindWindowW(nullptr, wide(product::kMainWindowTitle));
    // An open tool window is restored from minimized and brought forward instead of starting a
    // second one.
    if (tool != nullptr) {
        if (::IsIconic(tool)) ::ShowWindow(tool, SW_RESTORE);
        ::SetForegroundWindow(tool);
        return;
    }
    // Only the tool of this program folder, by its fixed name; nothing named by data.
    const std::wstring exe = folder_ + kToolExe;
    // CreateProcessW may write into its command-line buffer, so this is a non-const string; the
    // path is quoted for spaces.
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The working folder is the program folder. Both returned handles close at once, as nothing
    // here waits on the tool.
    if (::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         folder_.c_str(), &startup, &process)) {
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
}

void ResidentMonitor::showTrayMenu() {
    HMENU menu = ::CreatePopupMenu();
    if (menu == nullptr) return;
    for (int i = 0; i < thrymax::kProfileCount; ++i) {
        // The active profile's item carries a check mark.
        const UINT flags =
            MF_STRING | (block_->currentProfile == i ? static_cast<UINT>(MF_CHECKED) : 0u);
        ::AppendMenuW(menu, flags, kCommandProfileFirst + i,
                      menuName(block_->profiles[i], i).c_str());
    }
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendProgramsMenu(menu);
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kCommandOpenTool, L"Open Thrymax 2");
    ::AppendMenuW(menu, MF_STRING | (paused_ ? static_cast<UINT>(MF_CHECKED) : 0u), kCommandPause,
                  L"Pause");
    ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu, MF_STRING, kCommandExit, L"Exit");
    POINT at{};
    ::GetCursorPos(&at);
    // The menu closes when the user clicks elsewhere only while its owner is in the foreground.
    ::SetForegroundWindow(hwnd_);
    // TPM_RETURNCMD returns the chosen id instead of posting WM_COMMAND; 0 means nothing was
    // chosen.
    const UINT chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RIGHTBUTTON | TPM_BOTTOMALIGN | TPM_RIGHTALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
        at.x, at.y, 0, hwnd_, nullptr));
    ::PostMessageW(hwnd_, WM_NULL, 0, 0);
    ::DestroyMenu(menu);
    // Chosen while the program the menu was opened for is known.
    if (chosen != 0) command(chosen);
    // Cleared after the command, so a later command without the menu falls back to the program in
    // front.
    menuProgram_.clear();
}

bool ResidentMonitor::switchProfile(int index, ProfileSource source) {
    // An index out of range returns false; every valid index returns true, even one already
    // active.
    if (index < 0 || index >= thrymax::kProfileCount) return false;
    const bool byLink = source == ProfileSource::Link;
    follower_.chosen(index, source);
    // linkedProgram_ names the program only for a switch made by a link; any other source clears
    // it.
    linkedProgram_ = byLink ? std::u16string(ProgramLinks::programName(front_.program)) : u"";
    const thrymax::SettingsBlock before = *block_;
    // When the profile is already active nothing is written or sent; only the tip is refreshed, so
    // that a change of source shows.
    if (selectProfile(*block_, index)) {
        // As a profile button: nothing the engine pressed outlives the profile that pressed it.
        engine_.ReleaseAll();
        // Only a switch made by a button shows the notice.
        commitOwnChange(before, false, source == ProfileSource::Button);
    } else {
        tray_.setTip(statusText());
    }
    return true;
}

void ResidentMonitor::loadLinks() {
    std::string reason;
    // Read and Missing leave links_ as loaded or empty, with no message.
    if (linksFile_.load(links_, reason) != ProgramLinksFile::LoadResult::Refused) return;
    // Once, and the file stays as it is until the user changes a link.
    const std::u16string text = thrymax::fromUtf8(reason);
    tray_.balloon(L"Thrymax 2 Monitor",
                  L"Config\\programs.json was not read (" + thrymax::toWide(text) +
                      L"). No profile follows a program until a link is changed.");
}

std::wstring ResidentMonitor::setLink(const std::wstring& program, int profile) {
    const std::u16string path = thrymax::fromWide(program);
    // The checks come before any change: a relative path, a profile outside 1..kProfileCount, or
    // the tool's or monitor's own program returns a reason and leaves links_ as it is.
    if (!ProgramLinks::absolutePath(path)) return L"not the full path of a program";
    if (profile < 1 || profile > thrymax::kProfileCount) return L"not a profile 1..5";
    if (foreground_.ownProgram(path)) return L"the tool and the monitor never get links";
    // The change is made on a copy, and links_ takes it only after the file was written, so a
    // failed write leaves the links as before.
    ProgramLinks changed = links_;
    changed.set(path, profile);
    if (!linksFile_.save(changed)) return L"Config\\programs.json could not be written";
    links_ = std::move(changed);
    // Followed at once, so a link for the program in front switches now; an empty return means
    // success.
    followForeground();
    tray_.setTip(statusText());
    return {};
}

std::wstring ResidentMonitor::forgetLink(const std::wstring& program) {
    const std::u16string path = thrymax::fromWide(program);
    ProgramLinks changed = links_;
    // false means no link for that path; nothing is written.
    if (!changed.forget(path)) return L"no link for that program";
    if (!linksFile_.save(changed)) return L"Config\\programs.json could not be written";
    links_ = std::move(changed);
    followForeground();
    tray_.setTip(statusText());
    return {};
}

void ResidentMonitor::setLinksEnabled(bool enabled) {
    if (enabled == links_.enabled()) return;
    links_.setEnabled(enabled);
    // The switch is kept with the links; a file that cannot be written changes nothing of it.
    saveLinks();
    // The follower reacts to the new switch at once.
    followForeground();
    tray_.setTip(statusText());
}

bool ResidentMonitor::saveLinks() { return linksFile_.save(links_); }

std::wstring ResidentMonitor::foregroundProgram() const {
    if (front_.kind != Foreground::Kind::Program) return {};
    // Widens each UTF-16 unit to one wchar_t; empty when the front is not a program.
    return std::wstring(front_.program.begin(), front_.program.end());
}

void ResidentMonitor::foregroundChanged(HWND window) {
    // The monitor's own menu and notices: the program in front stays the one before.
    if (!ForegroundWatch::ownWindow(window)) {
        front_ = foreground_.describe(window);
        if (front_.kind == Foreground::Kind::Program) lastProgram_ = front_.program;
    }
    followForeground();
}

void ResidentMonitor::followForeground() {
    const ProgramLinksFollower::Choice choice =
        follower_.choose(front_, links_, foreground_.toolRuns());
    // A negative profile from the follower means no switch.
    if (choice.profile >= 0) switchProfile(choice.profile, choice.source);
}

void ResidentMonitor::appendProgramsMenu(HMENU menu) {
    HMENU programs = ::CreatePopupMenu();
    if (programs == nullptr) return;
    // The taskbar or the notification area clicked to open the menu is in front now: the menu is
    // for the last program that was.
    menuProgram_ = lastProgram_;
    if (!menuProgram_.empty()) {
        const std::wstring name = menuText(ProgramLinks::programName(menuProgram_));
        const ProgramLink* link = links_.find(menuProgram_);
        for (int i = 0; i < thrymax::kProfileCount; ++i) {
            // Links store profiles from 1, so item i is checked when link->profile is i + 1; a
            // link to profile 2 checks the second item.
            const bool linked = link != nullptr && link->profile == i + 1;
            ::AppendMenuW(programs, MF_STRING | (linked ? static_cast<UINT>(MF_CHECKED) : 0u),
                          kCommandLinkFirst + i,
                          (L"Use profile " + std::to_wstring(i + 1) + L" for " + name).c_str());
        }
        if (link != nullptr) {
            ::AppendMenuW(programs, MF_STRING, kCommandForgetLink, (L"Forget " + name).c_str());
        }
    }
    if (!links_.links().empty()) {
        // A separator only when the link items for the menu program are above it.
        if (!menuProgram_.empty()) ::AppendMenuW(programs, MF_SEPARATOR, 0, nullptr);
        for (const ProgramLink& link : links_.links()) {
            const std::wstring item = menuText(ProgramLinks::programName(link.program)) +
                                      L"\tProfile " + std::to_wstring(link.profile);
            ::AppendMenuW(programs, MF_STRING | MF_GRAYED, 0, item.c_str());
        }
    }
    // The placeholder shows only when there is neither a program nor any link.
    if (menuProgram_.empty() && links_.links().empty()) {
        ::AppendMenuW(programs, MF_STRING | MF_GRAYED, 0, L"No program in front");
    }
    ::AppendMenuW(menu, MF_STRING | (links_.enabled() ? static_cast<UINT>(MF_CHECKED) : 0u),
                  kCommandLinksEnabled, L"Switch profiles by program");
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(programs), L"Programs");
}

CommandServer::LinkState ResidentMonitor::programLinks() const {
    CommandServer::LinkState state;
    state.enabled = linksEnabled();
    const std::wstring front = foregroundProgram();
    state.foreground = thrymax::fromWide(front);
    state.profileFromLink = profileChosenByLink();
    for (const ProgramLink& link : links_.links()) {
        // Links keep profiles from 1; the command server gets them from 0, so profile 1 goes out
        // as 0.
        state.links.push_back({link.program, link.profile - 1});
    }
    return state;
}

void ResidentMonitor::chooseProfile(int index) { switchProfile(index, ProfileSource::CommandLine); }

void ResidentMonitor::chooseDpiStage(int stage) {
    thrymax::ProfileRecord* profile = thrymax::activeProfile(*block_);
    // With no active profile, or the same stage, nothing changes and nothing is written.
    if (profile == nullptr || profile->currentDpiStage == stage) return;
    const thrymax::SettingsBlock before = *block_;
    profile->currentDpiStage = stage;
    // A change of stage only, not from a button: kDeviceState goes to the tool and no notice
    // shows.
    commitOwnChange(before, true, false);
}

// The same route as the tray's Exit: a posted WM_CLOSE.
void ResidentMonitor::endMonitor() { command(kCommandExit); }

// A block from a settings backup: it replaces the monitor's whole block, as a change the monitor
// made itself (section, "Config.data", 1254 to the tool, pointer settings, engine). Its active
// profile is the user's own choice, made on the command line.
void ResidentMonitor::loadBlock(const thrymax::SettingsBlock& block) {
    const thrymax::SettingsBlock before = *block_;
    *block_ = block;
    // Cleared as on an apply, so the kept block carries no change flags.
    clearChangeFlags(*block_);
    if (block_->currentProfile != before.currentProfile) {
        follower_.chosen(block_->currentProfile, ProfileSource::CommandLine);
        // A profile changed by the backup is no link's choice, so no program is named.
        linkedProgram_.clear();
    }
    engine_.ReleaseAll();
    commitOwnChange(before, false, false);
}

std::string ResidentMonitor::linkProgram(const std::u16string& program, int profile) {
    // profile arrives counted from 0 and setLink takes it from 1: 0 becomes profile 1.
    return reasonText(setLink(thrymax::toWide(program), profile + 1));
}

std::string ResidentMonitor::unlinkProgram(const std::u16string& program) {
    return reasonText(forgetLink(thrymax::toWide(program)));
}

void ResidentMonitor::showStatus() { notice_.show(instance_, statusText()); }

std::wstring ResidentMonitor::statusText() const {
    std::wstring text = L"Thrymax 2: ";
    const thrymax::ProfileRecord* profile = thrymax::activeProfile(*block_);
    if (profile == nullptr) {
        text += L"no profile";
    } else {
        text += L"Profile " + std::to_wstring(block_->currentProfile + 1);
        const std::int32_t stage = profile->currentDpiStage;
        // A stage outside 0..kDpiStages-1 shows no stage; a value outside 1..1000 shows no number.
        if (stage >= 0 && stage < thrymax::kDpiStages) {
            const std::int32_t value = profile->dpiValues[stage];
            text += L", DPI stage " + std::to_wstring(stage + 1);
            // A stored 8 at stage 3 of profile 2 gives ": Profile 2, DPI stage 3 (800)".
            if (value > 0 && value <= 1000) text += L" (" + std::to_wstring(value * 100) + L")";
        }
        if (follower_.chosenByLink()) {
            text += L", by link";
            if (!linkedProgram_.empty()) {
                text += L" for " + thrymax::toWide(linkedProgram_);
            }
        }
    }
    if (paused_) text += L", paused";
    if (engineRefused_) text += L", buttons not in effect";
    return text;
}

bool ResidentMonitor::postToTool(UINT message) const {
    // With no tool window open nothing is posted and the result is false; the message carries no
    // data.
    HWND tool = ::FindWindowW(nullptr, wide(product::kMainWindowTitle));
    return tool != nullptr && ::PostMessageW(tool, message, 0, 0);
}

}  // namespace monitor
