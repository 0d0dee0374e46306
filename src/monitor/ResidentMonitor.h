#pragma once
// The resident monitor: owns the shared section and its mutex, keeps the hidden window the tool
// finds by its title, takes every apply over and answers it, makes its own changes (profile,
// DPI-stage and sensitivity buttons, the tray menu) and tells the tool about them, keeps
// "Config.data" and the Windows pointer settings, and runs the input engine.
#include <windows.h>

#include <memory>
#include <string>

#include "framework/SharedSettingsSection.h"
#include "monitor/NoticeWindow.h"
#include "monitor/SettingsFile.h"
#include "monitor/TrayIcon.h"
#include "monitor/WindowsPointer.h"
#include "monitor/input/InputEngine.h"
#include "settings/SettingsBlock.h"

namespace monitor {

class ResidentMonitor {
public:
    // `folder` is the program folder (ending in a backslash).
    ResidentMonitor(HINSTANCE instance, std::wstring folder);
    ~ResidentMonitor();
    ResidentMonitor(const ResidentMonitor&) = delete;
    ResidentMonitor& operator=(const ResidentMonitor&) = delete;

    enum class StartResult { Started, AlreadyRunning, Failed };
    // Creates the mutex and the section, fills the section, then the window, the tray icon and
    // the input engine.
    StartResult start();
    // The message loop, until Exit or the end of the session. Returns the exit code.
    int run();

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
    void shutdown();
    std::wstring statusText() const;
    bool postToTool(UINT message) const;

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
    HWND hwnd_ = nullptr;
    HICON icon_ = nullptr;
    UINT taskbarCreated_ = 0;
    bool paused_ = false;
    bool savePending_ = false;
    int saveAttemptsLeft_ = 0;
    bool saveFailureShown_ = false;
    bool shutDown_ = false;
};

}  // namespace monitor
