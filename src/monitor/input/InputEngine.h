#pragma once
// The monitor's input engine: a low-level mouse hook on a thread of its own decides, for every
// button of the mouse that Windows reports, whether it keeps its own function (the event passes
// untouched) or carries another one (the event is held back and the function queued); a player
// thread sends the queued input with SendInput. Nothing typed or clicked is logged or kept.
#include <windows.h>

#include <memory>

#include "monitor/input/InputStep.h"
#include "settings/ProfileRecord.h"

namespace monitor {

// Requests the engine posts to the notify window (message kInputRequest, wParam = InputRequest):
// the decisions' own request numbers.
using InputRequest = EngineRequest;
constexpr UINT kInputRequest = WM_APP + 0x40;

using thrymax::ProfileRecord;

class InputEngine {
public:
    InputEngine();
    ~InputEngine();  // Stop()
    InputEngine(const InputEngine&) = delete;
    InputEngine& operator=(const InputEngine&) = delete;

    // Starts the hook thread and the player thread; false when the hook cannot be installed.
    bool Start(HWND notifyWindow);
    // Releases everything pressed, unhooks, joins the threads.
    void Stop();
    // A copy of the active profile (after every apply, switch, DPI change); releases everything
    // pressed and stops macros when the button records changed.
    void SetProfile(const ProfileRecord& active);
    // Paused: every button acts as the system makes it, motion is not scaled; releases everything.
    void SetPaused(bool paused);
    // Releases every key and button the engine pressed and stops every macro (session locked).
    void ReleaseAll();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace monitor
