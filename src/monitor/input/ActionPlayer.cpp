/*
 * Plays the actions of a profile's buttons as input steps sent through `m_output`. A Hold action
 * sends its steps at once, while Once, Repeat and Macro actions start runs: step lists played over
 * time. Every key and button put down is tracked overall and per run, so stopping a run or
 * releasing a button lifts only what it put down. Runs move on only inside `press`, `release` and
 * `advance`; `nextDue` gives the time `advance` should next be called.
 */
#include "monitor/input/ActionPlayer.h"

#include <cstring>

namespace monitor {

namespace {

bool validRecord(int record) { return record >= 0 && record < thrymax::kButtonsPerProfile; }

}  // namespace

void ActionPlayer::setProfile(const thrymax::ProfileRecord& profile,
                              const thrymax::KeyboardLayout& layout) {
    // Equal button records leave actions, held buttons and runs alone; otherwise everything down
    // is released first so no key stays down from the old actions.
    if (m_haveProfile && sameButtonRecords(m_buttonsOf, profile)) return;
    releaseAll();
    std::memcpy(m_buttonsOf.buttons, profile.buttons, sizeof(profile.buttons));
    m_haveProfile = true;
    // Every record is cleared, then only those in kReportedButtonRecords get actions; the rest
    // stay default-constructed.
    for (int record = 0; record < thrymax::kButtonsPerProfile; ++record) {
        m_actions[record] = ButtonAction{};
    }
    for (int record : kReportedButtonRecords)
        m_actions[record] = buttonAction(profile, record, layout);
}

ActionPlayer::Run* ActionPlayer::findRun(int record) {
    for (Run& run : m_runs) {
        if (run.record == record) return &run;
    }
    return nullptr;
}

// Due at `nowMs`, so the first steps play in the `advance` that ends the press; `passes` -1 plays
// until stopped.
void ActionPlayer::startRun(int record, bool macro, int passes, std::uint64_t nowMs) {
    Run run;
    run.record = record;
    run.macro = macro;
    run.steps = m_actions[record].steps;
    run.passesLeft = passes;
    run.dueMs = nowMs;
    m_runs.push_back(std::move(run));
}

void ActionPlayer::press(int record, std::uint64_t nowMs) {
    if (!validRecord(record)) return;
    const ButtonAction& action = m_actions[record];
    // `wasHeld` keeps a second press without a release from sending a Hold's down steps twice.
    const bool wasHeld = m_held[record];
    m_held[record] = true;
    std::vector<InputStep> out;
    switch (action.kind) {
        case ActionKind::Native:
        case ActionKind::Nothing:
        case ActionKind::Sniper:
            break;
        case ActionKind::Hold:
            if (!wasHeld) {
                for (const InputStep& s : action.steps) track(s, nullptr), out.push_back(s);
            }
            break;
        case ActionKind::Once:
            // A press while the run still plays does not restart it.
            if (!findRun(record)) startRun(record, false, 1, nowMs);
            break;
        case ActionKind::Repeat:
            if (!findRun(record)) startRun(record, false, -1, nowMs);
            break;
        case ActionKind::Macro:
            if (Run* run = findRun(record)) {
                // A press during a while-held macro's last pass takes back the stop its release
                // asked for.
                if (action.playMode == kPlayWhileHeld) run->stopAtPassEnd = false;
                if (action.playMode == kPlayToggle) {
                    // Toggle mode: a second press stops the playing run and lifts what it holds.
                    for (std::size_t i = 0; i < m_runs.size(); ++i) {
                        if (m_runs[i].record == record) {
                            stopRun(i, out);
                            break;
                        }
                    }
                }
                // Count mode: a press while the macro plays is ignored.
            } else {
                // Count mode plays `action.passes` passes; the other modes play until stopped.
                startRun(record, true, action.playMode == kPlayCount ? action.passes : -1, nowMs);
            }
            break;
        case ActionKind::StopMacros:
            stopMacros();
            break;
        case ActionKind::Request:
            m_output.request(action.request);
            break;
    }
    // Immediate steps go out first, then due runs are played.
    flush(out);
    advance(nowMs);
}

void ActionPlayer::release(int record, std::uint64_t nowMs) {
    if (!validRecord(record)) return;
    const bool wasHeld = m_held[record];
    m_held[record] = false;
    if (!wasHeld) return;  // the press belonged to records since replaced
    const ButtonAction& action = m_actions[record];
    std::vector<InputStep> out;
    if (action.kind == ActionKind::Hold) {
        for (const InputStep& s : action.releaseSteps) {
            // Only what this button's press put down comes up again.
            const bool down = s.kind == InputStep::Kind::ButtonUp ? m_buttonsDown[s.value]
                              : s.kind == InputStep::Kind::KeyUp  ? m_keysDown[s.value & 0xFF]
                                                                  : true;
            if (down) track(s, nullptr), out.push_back(s);
        }
    } else if (action.kind == ActionKind::Repeat) {
        // Repeat stops on release, lifting what the run put down.
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            if (m_runs[i].record == record) {
                stopRun(i, out);
                break;
            }
        }
    } else if (action.kind == ActionKind::Macro && action.playMode == kPlayWhileHeld) {
        // A while-held macro ends at the end of its current pass, not midway.
        if (Run* run = findRun(record)) run->stopAtPassEnd = true;
    }
    flush(out);
    advance(nowMs);
}

// Key codes are masked to 0..255 and buttons taken modulo 5 to index the arrays; with a run given,
// its own record changes too.
void ActionPlayer::track(const InputStep& s, Run* run) {
    switch (s.kind) {
        case InputStep::Kind::KeyDown:
        case InputStep::Kind::KeyUp: {
            const bool down = s.kind == InputStep::Kind::KeyDown;
            m_keysDown[s.value & 0xFF] = down;
            if (run) run->keysDown[s.value & 0xFF] = down;
            break;
        }
        case InputStep::Kind::ButtonDown:
        case InputStep::Kind::ButtonUp: {
            const bool down = s.kind == InputStep::Kind::ButtonDown;
            m_buttonsDown[s.value % 5] = down;
            if (run) run->buttonsDown[s.value % 5] = down;
            break;
        }
        default:
            break;
    }
}

void ActionPlayer::play(Run& run, std::uint64_t nowMs, std::vector<InputStep>& out) {
    // `passesLeft` -1 never reaches 0 by counting, so only `stopAtPassEnd` or `stopRun` ends such
    // a run.
    while (run.dueMs <= nowMs && run.passesLeft != 0) {
        if (run.position >= run.steps.size()) {
            // End of a pass.
            if (run.passesLeft > 0) --run.passesLeft;
            if (run.stopAtPassEnd) run.passesLeft = 0;
            if (run.passesLeft == 0) break;
            run.position = 0;
            // A pass with no delay waits kMinimumPassMs, so an endless run cannot loop within one
            // call: steps [KeyDown A, KeyUp A] send both, then wait until now + kMinimumPassMs.
            if (!run.pausedThisPass) {
                run.dueMs = nowMs + kMinimumPassMs;
                run.pausedThisPass = false;
                continue;
            }
            run.pausedThisPass = false;
        }
        const InputStep& s = run.steps[run.position++];
        if (s.kind == InputStep::Kind::Delay) {
            // The delay counts from this call's `nowMs`.
            run.dueMs = nowMs + static_cast<std::uint64_t>(s.value);
            run.pausedThisPass = true;
        } else {
            track(s, &run);
            out.push_back(s);
        }
    }
}

void ActionPlayer::advance(std::uint64_t nowMs) {
    std::vector<InputStep> out;
    for (std::size_t i = 0; i < m_runs.size();) {
        play(m_runs[i], nowMs, out);
        // `stopRun` erases the run, so the index already points at the next one.
        if (m_runs[i].passesLeft == 0) {
            stopRun(i, out);
        } else {
            ++i;
        }
    }
    flush(out);
}

void ActionPlayer::stopRun(std::size_t index, std::vector<InputStep>& out) {
    Run& run = m_runs[index];
    for (int key = 0; key < 256; ++key) {
        // Lifted only when this run put it down and it is still down overall, so a key already
        // released gets no second up.
        if (run.keysDown[key] && m_keysDown[key]) {
            InputStep up{InputStep::Kind::KeyUp, key};
            track(up, nullptr);
            out.push_back(up);
        }
    }
    for (int button = 0; button < 5; ++button) {
        if (run.buttonsDown[button] && m_buttonsDown[button]) {
            InputStep up{InputStep::Kind::ButtonUp, button};
            track(up, nullptr);
            out.push_back(up);
        }
    }
    m_runs.erase(m_runs.begin() + static_cast<std::ptrdiff_t>(index));
}

void ActionPlayer::stopMacros() {
    std::vector<InputStep> out;
    for (std::size_t i = 0; i < m_runs.size();) {
        // Only macro runs stop; Once and Repeat runs go on.
        if (m_runs[i].macro) {
            stopRun(i, out);
        } else {
            ++i;
        }
    }
    flush(out);
}

bool ActionPlayer::nextDue(std::uint64_t& dueMs) const {
    bool any = false;
    for (const Run& run : m_runs) {
        // The earliest `dueMs` over all runs; with no runs `dueMs` is left unchanged and false
        // returned.
        if (!any || run.dueMs < dueMs) dueMs = run.dueMs;
        any = true;
    }
    return any;
}

void ActionPlayer::releaseAll() {
    // Runs are dropped without their own release; every key and button down overall gets an up
    // instead, and held buttons are forgotten, so their later releases send nothing.
    m_runs.clear();
    std::vector<InputStep> out;
    for (int key = 0; key < 256; ++key) {
        if (m_keysDown[key]) out.push_back(InputStep{InputStep::Kind::KeyUp, key});
    }
    for (int button = 0; button < 5; ++button) {
        if (m_buttonsDown[button]) out.push_back(InputStep{InputStep::Kind::ButtonUp, button});
    }
    m_keysDown.fill(false);
    m_buttonsDown.fill(false);
    m_held.fill(false);
    flush(out);
}

bool ActionPlayer::sniperHeld() const {
    for (int record : kReportedButtonRecords) {
        if (m_held[record] && m_actions[record].kind == ActionKind::Sniper) return true;
    }
    return false;
}

// Idle needs no runs and nothing down; a held button that put nothing down does not count.
bool ActionPlayer::idle() const {
    if (!m_runs.empty()) return false;
    for (bool down : m_keysDown) {
        if (down) return false;
    }
    for (bool down : m_buttonsDown) {
        if (down) return false;
    }
    return true;
}

// `out` is cleared so the caller can reuse it.
void ActionPlayer::flush(std::vector<InputStep>& out) {
    if (!out.empty()) m_output.send(out);
    out.clear();
}

}  // namespace monitor
