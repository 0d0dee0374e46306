#pragma once
// The resident monitor: owns the shared section and its mutex, keeps the hidden window the tool
// finds by its title, takes every apply over and answers it, makes its own changes (profile,
// DPI-stage and sensitivity buttons, the tray menu) and tells the tool about them, keeps
// "Config.data" and the Windows pointer settings, and runs the input engine.
#include <windows.h>

#include <memory>
#include <string>

#include "framework/SharedSettingsSection.h"
#include "monitor/CommandServer.h"
#include "monitor/ForegroundWatch.h"
#include "monitor/NoticeWindow.h"
#include "monitor/ProgramLinksFile.h"
#include "monitor/SettingsFile.h"
#include "monitor/TrayIcon.h"
#include "monitor/WindowsPointer.h"
#include "monitor/core/ProgramLinks.h"
#include "monitor/core/ProgramLinksFollower.h"
#include "monitor/input/InputEngine.h"
#include "settings/SettingsBlock.h"

namespace monitor {

class ResidentMonitor : private CommandServer::Target {
public:
    // `folder` is the program folder (ending in a backslash).
    ResidentMonitor(HINSTANCE instance, std::wstring folder);
    ~ResidentMonitor() override;
    ResidentMonitor(const ResidentMonitor&) = delete;
    ResidentMonitor& operator=(const ResidentMonitor&) = delete;

    enum class StartResult { Started, AlreadyRunning, Failed };
    // Creates the mutex and the section, fills the section, then the window, the tray icon and
    // the input engine.
    StartResult start();
    // The message loop, until Exit or the end of the session. Returns the exit code.
    int run();

    // Makes profile `index` (0..4) active exactly as a profile button does: everything pressed
    // released, the section written under the mutex, "Config.data" saved, 1254 to the tool, the
    // profile's pointer settings. `source` says who chose it (a link, or the user's own choice).
    // False when `index` is outside 0..4; choosing the active profile again only notes the source.
    bool switchProfile(int index, ProfileSource source);

    // The program links. setLink links the executable `program` (a full path) to `profile`
    // (1..5) and forgetLink removes its link; both save "Config\programs.json" and follow the
    // program in front at once. They answer an empty text when done, else the reason (the path is
    // not a full one, the profile is out of range, the program is the tool or the monitor, no
    // link to forget, the file could not be written).
    std::wstring setLink(const std::wstring& program, int profile);
    std::wstring forgetLink(const std::wstring& program);
    // Every link, in the order they were made.
    const ProgramLinks& links() const { return links_; }
    // "Switch profiles by program": off keeps the links but switches nothing (and goes back to the
    // user's own profile when a link had chosen the active one). Saved with the links.
    bool linksEnabled() const { return links_.enabled(); }
    void setLinksEnabled(bool enabled);

    // For a status report: the full path of the program in front (empty for none, or for a window
    // that never switches: the tool, the monitor, the desktop, the taskbar), and whether a link
    // chose the active profile.
    std::wstring foregroundProgram() const;
    bool profileChosenByLink() const { return follower_.chosenByLink(); }
    // The block as the monitor holds it (the active profile, its DPI stage), and pause.
    const thrymax::SettingsBlock& block() const { return *block_; }
    bool paused() const { return paused_; }

    // How long the monitor waits for the mutex. The tool holds it for one block copy; a tool
    // that hangs holding it costs one apply or one change, never the monitor.
    static constexpr DWORD kMutexWaitMs = 2000;
    // Saving "Config.data" is tried again this often and this many times while it fails.
    static constexpr UINT kSaveRetryMs = 100;
    static constexpr int kSaveAttempts = 30;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    void settingsApplied();
    void inputRequest(WPARAM request);
    void command(UINT id);
    // After a change the monitor made itself: the section, the file, the tool, the engine.
    void commitOwnChange(const thrymax::SettingsBlock& before, bool onlyStage, bool fromButton);
    void scheduleSave();
    void trySave();
    void updateEngine();
    void applyPointerSettings(bool force);
    void setPaused(bool paused);
    void openTool();
    void showTrayMenu();
    void showStatus();
    void loadLinks();
    void foregroundChanged(HWND window);
    void followForeground();
    bool saveLinks();
    void appendProgramsMenu(HMENU menu);
    void shutdown();
    std::wstring statusText() const;
    bool postToTool(UINT message) const;

    // The command line's commands (CommandServer::Target).
    const thrymax::SettingsBlock& heldBlock() const override { return *block_; }
    bool inputPaused() const override { return paused_; }
    CommandServer::LinkState programLinks() const override;
    void chooseProfile(int index) override;
    void chooseDpiStage(int stage) override;
    void pauseInput(bool paused) override { setPaused(paused); }
    void endMonitor() override;
    void loadBlock(const thrymax::SettingsBlock& block) override;
    std::string linkProgram(const std::u16string& program, int profile) override;
    std::string unlinkProgram(const std::u16string& program) override;

    HINSTANCE instance_;
    std::wstring folder_;
    SharedSettingsSection section_;
    std::unique_ptr<thrymax::SettingsBlock> block_;            // the block as the monitor holds it
    std::unique_ptr<thrymax::ProfileRecord> fallbackProfile_;  // factory profile for the engine
    SettingsFile file_;
    WindowsPointer pointer_;
    TrayIcon tray_;
    NoticeWindow notice_;
    InputEngine engine_;
    ForegroundWatch foreground_;
    ProgramLinksFile linksFile_;
    ProgramLinks links_;
    ProgramLinksFollower follower_;
    Foreground front_;            // the window in front, as last reported
    std::u16string lastProgram_;  // the last program in front (not the tool, desktop, taskbar)
    std::u16string menuProgram_;  // the program the "Programs" submenu offers links for
    int foregroundChecksLeft_ = 0;
    std::u16string linkedProgram_;  // the name of the program whose link chose the profile
    CommandServer commands_{*this};
    HWND hwnd_ = nullptr;
    HICON icon_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool paused_ = false;
    bool savePending_ = false;
    int saveAttemptsLeft_ = 0;
    bool saveFailureShown_ = false;
    // False when Windows refused the mouse hook: the link and the pointer settings still work,
    // the buttons, macros and DPI stages do not, and the tray says so.
    bool engineRefused_ = false;
    bool shutDown_ = false;
};

}  // namespace monitor
