/*
 * Models a row of DPI stage controls and the page side that receives it. A row keeps its value,
 * enabled and current flags. Each user change turns into a 32-bit notification word: the change
 * kind in the upper 16 bits and the value in the lower 16. applyDpiStageNotification unpacks that
 * word into the active ProfileRecord, with the stage index taken from the row's control id.
 */
#include "settings/DpiStages.h"

#include <string>

#include "settings/Utf16Text.h"

namespace thrymax {

// Example: kind Value with value 8 gives (2 << 16) | 8 = 0x00020008. A negative value keeps only
// its low 16 bits, so -1 travels as 0xFFFF.
std::uint32_t dpiStageNotificationWord(DpiStageChange kind, std::int32_t value) {
    return (static_cast<std::uint32_t>(kind) << 16) | (static_cast<std::uint32_t>(value) & 0xFFFF);
}

std::u16string dpiValueText(std::int32_t value) {
    // Wider than the stored value, so that no stored number overflows when multiplied.
    return fromAscii(std::to_string(static_cast<long long>(value) * kDpiValueUnit));
}

std::optional<std::uint32_t> DpiStageRow::sliderMoved(int sliderControlId, std::int32_t position) {
    // A repeated position returns nothing, so dragging over the stored value posts no word.
    if (sliderControlId != kDpiStageSliderControlId || position == value_) return std::nullopt;
    value_ = position;
    return dpiStageNotificationWord(DpiStageChange::Value, value_);
}

std::uint32_t DpiStageRow::selectClicked(bool checked) {
    current_ = checked;
    return dpiStageNotificationWord(DpiStageChange::Selected, checked ? 1 : 0);
}

std::uint32_t DpiStageRow::enableClicked(bool checked) {
    enabled_ = checked;
    return dpiStageNotificationWord(DpiStageChange::Enabled, checked ? 1 : 0);
}

DpiStageUpdate applyDpiStageNotification(ProfileRecord& profile, std::uint32_t word,
                                         int controlId) {
    // Example: control 503 gives stage 3. Ids below 500 or past the last stage are ignored before
    // any array is indexed.
    const int stage = controlId - kDpiStageFirstControlId;
    if (stage < 0 || stage >= kDpiStages) return DpiStageUpdate::Ignored;
    switch (static_cast<int>(word >> 16)) {
        case static_cast<int>(DpiStageChange::Enabled):
            profile.dpiEnabled[stage] = static_cast<std::uint8_t>(word & 0xFF);
            return DpiStageUpdate::Stored;
        case static_cast<int>(DpiStageChange::Value):
            // The value is read back unsigned, so a word built from a negative value stores 65535
            // here.
            profile.dpiValues[stage] = static_cast<std::int32_t>(word & 0xFFFF);
            return DpiStageUpdate::Stored;
        case static_cast<int>(DpiStageChange::Selected):
            profile.currentDpiStage = stage;
            return DpiStageUpdate::StageSelected;
        default:
            return DpiStageUpdate::Ignored;
    }
}

}  // namespace thrymax
