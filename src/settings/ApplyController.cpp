#include "settings/ApplyController.h"

#include <memory>

namespace thrymax {

MonitorPort::OpenResult ApplyController::connect() {
    // Zero-filled, as the data file may fill only its own length.
    auto block = std::make_unique<SettingsBlock>();
    const MonitorPort::OpenResult opened = monitor_.open();
    if (opened != MonitorPort::OpenResult::Mapped ||
        monitor_.readBlock(*block) != MonitorPort::CopyResult::Copied)
        file_.load(*block);
    session_.takeSnapshot(*block);
    return opened;
}

ApplyController::Result ApplyController::apply(bool flagsReady) {
    const SettingsBlock& block = session_.prepareApply(flagsReady);
    if (monitor_.writeBlock(block) == MonitorPort::CopyResult::TimedOut) {
        // Nothing reached the mouse: the snapshot keeps what it has, so the next apply sends
        // these edits with their change flags.
        endBusy();
        saved_ = file_.save(block);
        return Result::NotLetThrough;
    }
    const bool told = monitor_.tellSettingsApplied();
    saved_ = file_.save(block);
    session_.applied();
    if (!told) {
        endBusy();
        return Result::Done;
    }
    busy_ = true;
    clock_.startAnswerBound(kApplyAnswerTimeoutMs);
    return Result::AwaitingAnswer;
}

void ApplyController::endBusy() {
    clock_.stopAnswerBound();
    busy_ = false;
}

void ApplyController::reload() {
    auto block = std::make_unique<SettingsBlock>();
    if (monitor_.readBlock(*block) == MonitorPort::CopyResult::Copied)
        session_.takeSnapshot(*block);
    session_.reload();
}

SessionEdit ApplyController::takeDeviceState() {
    auto block = std::make_unique<SettingsBlock>();
    const bool copied = monitor_.readBlock(*block) == MonitorPort::CopyResult::Copied;
    return session_.takeDeviceState(copied ? block.get() : nullptr);
}

void ApplyController::disconnect() {
    endBusy();
    monitor_.close();
}

}  // namespace thrymax
