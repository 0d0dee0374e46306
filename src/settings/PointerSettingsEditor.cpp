/*
 * Keeps the pointer page's sliders, spin boxes and toggles in step with a profile. refresh clamps
 * the stored values into each control's range and remembers them as shown. A later report writes
 * the profile only when its value differs from the shown one, and it names the partner control to
 * update.
 */
#include "settings/PointerSettingsEditor.h"

#include "settings/ChangeFlags.h"
#include "settings/Defaults.h"

namespace thrymax {

// This order is the index into shown_, and it matches the order in which refresh packs the Shown
// fields.
const PointerControl kPointerControls[kPointerControlCount] = {
    {&ProfileRecord::pointerSpeedLevel, kPointerSpeedSliderId, kPointerSpeedSpinId, 1, 11},
    {&ProfileRecord::wheelLines, kWheelLinesSliderId, kWheelLinesSpinId, 1, 11},
    {&ProfileRecord::doubleClickLevel, kDoubleClickSliderId, kDoubleClickSpinId, 0, 10},
};

namespace {

int clampInto(const PointerControl& control, long long value) {
    if (value < control.minimum) return control.minimum;
    if (value > control.maximum) return control.maximum;
    return static_cast<int>(value);
}

}  // namespace

std::optional<PointerSettingsEditor::Shown> PointerSettingsEditor::refresh(
    const ProfileRecord* profile) {
    haveShown_ = profile != nullptr;
    if (profile == nullptr) return std::nullopt;
    for (int c = 0; c < kPointerControlCount; ++c) {
        // Only shown_ is set here. A stored value outside the range, such as a double-click level
        // of -1, stays in the profile until the user moves a control.
        shown_[c] = clampInto(kPointerControls[c], profile->*kPointerControls[c].field);
    }
    return Shown{shown_[0], shown_[1], shown_[2], profile->enhancePrecision != 0,
                 profile->wheelByPage != 0};
}

std::optional<PointerSettingsEditor::PartnerUpdate> PointerSettingsEditor::sliderMoved(
    ProfileRecord* profile, int sliderId, int value) {
    for (int c = 0; c < kPointerControlCount; ++c) {
        if (kPointerControls[c].sliderId == sliderId) return report(profile, c, value, true);
    }
    return std::nullopt;
}

std::optional<PointerSettingsEditor::PartnerUpdate> PointerSettingsEditor::spinReported(
    ProfileRecord* profile, int spinId, int value) {
    for (int c = 0; c < kPointerControlCount; ++c) {
        if (kPointerControls[c].spinId == spinId) return report(profile, c, value, false);
    }
    return std::nullopt;
}

std::optional<PointerSettingsEditor::PartnerUpdate> PointerSettingsEditor::report(
    ProfileRecord* profile, int control, int value, bool fromSlider) {
    if (profile == nullptr || !haveShown_) return std::nullopt;
    const PointerControl& pointer = kPointerControls[control];
    // A spin box that reports 12 wheel lines is taken as 11.
    const int accepted = clampInto(pointer, value);
    // This ends the round trip. A slider moved to 7 writes 7 and tells the spin box; the spin
    // box's echoed 7 then equals the shown value and stops here.
    if (accepted == shown_[control]) return std::nullopt;
    shown_[control] = accepted;
    profile->*pointer.field = accepted;
    return PartnerUpdate{fromSlider ? pointer.spinId : pointer.sliderId, accepted};
}

void setEnhancePrecision(ProfileRecord& profile, bool checked) {
    profile.enhancePrecision = checked ? 1 : 0;
    profile.accelValue = checked ? 8 : 0;
}

void setWheelByPage(ProfileRecord& profile, bool checked) { profile.wheelByPage = checked ? 1 : 0; }

void setSensitivityLinked(ProfileRecord& profile, bool checked) {
    profile.sensitivityLinked = checked ? 1 : 0;
    // Linking copies X into Y only when the two differ; unlinking leaves both values as they are.
    if (checked && profile.sensitivityX != profile.sensitivityY) {
        profile.sensitivityY = profile.sensitivityX;
    }
}

void restoreAllDefaults(SettingsBlock& block) {
    fillDefaults(block);
    markAllChanged(block);
}

}  // namespace thrymax
