#pragma once
// The Windows forms of the apply controller's file and clock ports: "Config.data" through the
// data-file code, and the answer bound as a timer of the main window.
#include <windows.h>

#include "settings/MonitorPort.h"

class DataFilePort : public thrymax::SettingsFilePort {
public:
    void load(thrymax::SettingsBlock& target) override;
    bool save(const thrymax::SettingsBlock& block) override;
};

class WindowTimerClock : public thrymax::ApplyClockPort {
public:
    // `owner` receives WM_TIMER with timer id kAnswerTimer.
    void attach(HWND owner) { m_owner = owner; }
    bool isAnswerTimer(UINT_PTR id) const { return id == kAnswerTimer; }
    void startAnswerBound(std::uint32_t milliseconds) override;
    void stopAnswerBound() override;

private:
    static const UINT_PTR kAnswerTimer = 1;
    HWND m_owner = nullptr;
};
