#pragma once
// The DPI stage rows of the basic page without windows: the values a row offers and shows, the
// notification word a row posts to the page when the user changes something, and how the page
// stores such a notification in the active profile.

#include <cstdint>
#include <optional>
#include <string>

#include "settings/ProfileRecord.h"

namespace thrymax {

// A stage value is in units of 100 DPI; the rows offer 1..124 (100 to 12,400 DPI).
constexpr int kDpiValueMinimum = 1;
constexpr int kDpiValueMaximum = 124;
constexpr int kDpiValueUnit = 100;

// Control ids: stage row s has 500 + s; the slider inside every row has 300.
constexpr int kDpiStageFirstControlId = 500;
constexpr int kDpiStageSliderControlId = 300;

// What a stage notification reports (the upper 16 bits of its word).
enum class DpiStageChange : int { Enabled = 1, Value = 2, Selected = 3 };

// The notification word: (kind << 16) | (value & 0xFFFF).
std::uint32_t dpiStageNotificationWord(DpiStageChange kind, std::int32_t value);

// The text a row shows for a stage value: the value times 100 in decimal ("800" for 8).
std::u16string dpiValueText(std::int32_t value);

// The values a stage row holds (it mirrors the profile through the page) and the words it posts.
class DpiStageRow {
public:
    // Shown by the page after every refresh; report nothing.
    void setValue(std::int32_t value) { value_ = value; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setCurrent(bool current) { current_ = current; }

    std::int32_t value() const { return value_; }
    bool enabled() const { return enabled_; }
    bool current() const { return current_; }
    std::u16string valueText() const { return dpiValueText(value_); }

    // The row's slider reported `position`: a new value is stored and the word to post returned;
    // a report from another control or one that repeats the value gives nothing.
    std::optional<std::uint32_t> sliderMoved(int sliderControlId, std::int32_t position);
    // The select button was clicked; `checked` is its state (a click does not change it).
    std::uint32_t selectClicked(bool checked);
    // The enable button was clicked and is now `checked`.
    std::uint32_t enableClicked(bool checked);

private:
    std::int32_t value_ = 8;
    bool enabled_ = true;
    bool current_ = false;
};

// How the page took a stage notification.
enum class DpiStageUpdate { Ignored, Stored, StageSelected };

// Stores a notification of stage row `controlId` (500..507) in `profile`: Enabled stores the low
// byte in `dpiEnabled`, Value the low 16 bits in `dpiValues`, Selected makes the stage current
// (the page then marks it). Any other control id or kind is ignored.
DpiStageUpdate applyDpiStageNotification(ProfileRecord& profile, std::uint32_t word, int controlId);

// True when stage `stage` is marked selected for the device stage `currentDpiStage` (any value:
// a stored stage outside 0..7 marks none).
constexpr bool dpiStageIsCurrent(int stage, std::int32_t currentDpiStage) {
    return stage >= 0 && stage < kDpiStages && stage == currentDpiStage;
}

}  // namespace thrymax
