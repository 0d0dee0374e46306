/*
 * Forwards the settings-file port to the data-file functions and runs the answer bound as a timer
 * of the attached window, doing nothing while none is attached.
 */
#include "app/AppPorts.h"

#include "settings/DataFiles.h"

void DataFilePort::load(thrymax::SettingsBlock& target) { thrymax::loadSettingsFile(target); }

bool DataFilePort::save(const thrymax::SettingsBlock& block) {
    return thrymax::saveSettingsFile(block);
}

void WindowTimerClock::startAnswerBound(std::uint32_t milliseconds) {
    if (m_owner) ::SetTimer(m_owner, kAnswerTimer, milliseconds, nullptr);
}

void WindowTimerClock::stopAnswerBound() {
    if (m_owner) ::KillTimer(m_owner, kAnswerTimer);
}
