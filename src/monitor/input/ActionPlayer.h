#pragma once
// Plays the actions of the buttons Windows reports, without windows and without a clock of its
// own: the engine's player thread hands it presses and releases with the time they happened,
// calls advance() when the next step is due, and sends what it is given. It remembers every key
// and mouse button it pressed, so that all of them can be released at any moment.

#include <array>
#include <cstdint>
#include <vector>

#include "monitor/input/ButtonActions.h"

namespace monitor {

class InputOutput {
public:
    virtual ~InputOutput() = default;
    // Steps to send now, in order (never a Delay).
    virtual void send(const std::vector<InputStep>& steps) = 0;
    // A request for the monitor (DPI stage, profile, sensitivity).
    virtual void request(EngineRequest what) = 0;
};

class ActionPlayer {
public:
    explicit ActionPlayer(InputOutput& output) : m_output(output) {}

    // The active profile. When its button records differ from the ones held, everything pressed
    // is released and every run stopped first.
    void setProfile(const thrymax::ProfileRecord& profile, const thrymax::KeyboardLayout& layout);

    // A reported button (its record) went down or up at `nowMs`. A wheel notch is a press
    // followed at once by a release.
    void press(int record, std::uint64_t nowMs);
    void release(int record, std::uint64_t nowMs);

    // Plays every step that is due at `nowMs`.
    void advance(std::uint64_t nowMs);

    // When the next step is due; false when nothing plays.
    bool nextDue(std::uint64_t& dueMs) const;

    // Stops every run and releases every key and button still pressed; forgets held buttons.
    void releaseAll();

    // True while a button on sniper mode is held.
    bool sniperHeld() const;

    // True when no key or mouse button pressed by the player is still down and nothing plays.
    bool idle() const;

private:
    struct Run {
        int record = 0;
        bool macro = false;
        std::vector<InputStep> steps;
        std::size_t position = 0;
        std::uint64_t dueMs = 0;
        int passesLeft = 1;  // -1: until stopped
        bool stopAtPassEnd = false;
        bool pausedThisPass = false;
        std::array<bool, 256> keysDown{};
        std::array<bool, 5> buttonsDown{};
    };

    void startRun(int record, bool macro, int passes, std::uint64_t nowMs);
    Run* findRun(int record);
    void stopRun(std::size_t index, std::vector<InputStep>& out);
    void stopMacros();
    void play(Run& run, std::uint64_t nowMs, std::vector<InputStep>& out);
    void track(const InputStep& s, Run* run);
    void flush(std::vector<InputStep>& out);

    InputOutput& m_output;
    bool m_haveProfile = false;
    thrymax::ProfileRecord m_buttonsOf{};  // only `buttons` is compared
    std::array<ButtonAction, thrymax::kButtonsPerProfile> m_actions{};
    std::array<bool, thrymax::kButtonsPerProfile> m_held{};
    std::vector<Run> m_runs;
    std::array<bool, 256> m_keysDown{};
    std::array<bool, 5> m_buttonsDown{};
};

}  // namespace monitor
