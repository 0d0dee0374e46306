#pragma once
// The pointer controls of the advanced page without windows. Each pointer value has a slider and
// a spin box; the page shows the profile's values in both and writes back what the user changes.
//
// A stored value outside a control's range (the registry can give a double-click level of -1 or
// 100 wheel lines) is shown as the nearest value of the range, and showing it writes nothing:
// only a value that differs from what the page showed last is a change by the user. This also
// ends the slider-spin round trip after one step.

#include <cstdint>
#include <optional>

#include "settings/SettingsBlock.h"

namespace thrymax {

// Control ids of the sliders and spin boxes.
constexpr int kWheelLinesSliderId = 202;
constexpr int kDoubleClickSliderId = 203;
constexpr int kPointerSpeedSliderId = 204;
constexpr int kPointerSpeedSpinId = 400;
constexpr int kWheelLinesSpinId = 401;
constexpr int kDoubleClickSpinId = 402;

// One pointer value: its field, its controls and their range.
struct PointerControl {
    std::int32_t ProfileRecord::*field;
    int sliderId;
    int spinId;
    int minimum;
    int maximum;
};
constexpr int kPointerControlCount = 3;
extern const PointerControl kPointerControls[kPointerControlCount];

class PointerSettingsEditor {
public:
    // What the controls show for `profile`, each value clamped into its control's range; these
    // become the values shown. With no profile nothing is shown and every report is ignored.
    struct Shown {
        int pointerSpeedLevel;
        int wheelLines;
        int doubleClickLevel;
        bool enhancePrecision;
        bool wheelByPage;
    };
    std::optional<Shown> refresh(const ProfileRecord* profile);

    // The control to give the new value to (its SetValue) after a change by the user.
    struct PartnerUpdate {
        int controlId;
        int value;
        bool operator==(const PartnerUpdate& other) const {
            return controlId == other.controlId && value == other.value;
        }
    };

    // A slider or a spin box reported `value`. A value other than the one shown is written into
    // the profile (clamped into the range) and becomes the value shown; its partner control is
    // to show it too. Reports of the value shown, from unknown controls or without a profile
    // change nothing.
    std::optional<PartnerUpdate> sliderMoved(ProfileRecord* profile, int sliderId, int value);
    std::optional<PartnerUpdate> spinReported(ProfileRecord* profile, int spinId, int value);

    // The value a control of `control` shows now (its range minimum before the first refresh).
    int shownValue(int control) const { return shown_[control]; }

private:
    std::optional<PartnerUpdate> report(ProfileRecord* profile, int control, int value,
                                        bool fromSlider);

    bool haveShown_ = false;
    int shown_[kPointerControlCount] = {1, 1, 0};
};

// The toggles of the page, after a click, with their checked state.
// Enhanced precision: `enhancePrecision` 1 and `accelValue` 8, or 0 and 0.
void setEnhancePrecision(ProfileRecord& profile, bool checked);
// One screen at a time: `wheelByPage`; the wheel-lines slider is disabled while it is on.
void setWheelByPage(ProfileRecord& profile, bool checked);
// Linked sensitivities: `sensitivityLinked`; linking copies `sensitivityX` into `sensitivityY`.
void setSensitivityLinked(ProfileRecord& profile, bool checked);

// Restore all defaults (after the confirmation): factory defaults for all five profiles and every
// change flag set, so that the apply that follows sends everything.
void restoreAllDefaults(SettingsBlock& block);

}  // namespace thrymax
