/*
 * Turns a profile's DPI stage and sensitivities into a ratio per axis and applies it to raw
 * pointer moves. activeDpiValue picks the stage value, motionFactor multiplies it by each clamped
 * sensitivity over reference times 10, and MotionScaler keeps that ratio with 64-bit remainders so
 * parts of a pixel carry into later moves; setFactor resets those remainders, so a new factor
 * starts without old fractions.
 */
#include "monitor/input/MotionScale.h"

#include "settings/DpiStages.h"

namespace monitor {

namespace {

bool validValue(std::int32_t value) {
    return value >= thrymax::kDpiValueMinimum && value <= thrymax::kDpiValueMaximum;
}

std::int32_t clampSensitivity(std::int32_t value) {
    return value < kSensitivityMinimum   ? kSensitivityMinimum
           : value > kSensitivityMaximum ? kSensitivityMaximum
                                         : value;
}

// Division truncates toward zero, so the remainder keeps the sign of the sum: 250 over 120 gives 2
// with 10 left, -130 over 120 gives -1 with -10 left.
std::int32_t takeWhole(std::int64_t& remainder, std::int64_t denominator) {
    const std::int64_t whole = remainder / denominator;  // toward zero; the rest stays
    remainder -= whole * denominator;
    return static_cast<std::int32_t>(whole);
}

}  // namespace

std::int32_t activeDpiValue(const thrymax::ProfileRecord& profile, bool sniper) {
    if (sniper) {
        // Zero means no enabled stage with a valid value has been seen yet; if none is found,
        // sniper mode falls back to the current stage.
        std::int32_t lowest = 0;
        for (int stage = 0; stage < thrymax::kDpiStages; ++stage) {
            const std::int32_t value = profile.dpiValues[stage];
            if (profile.dpiEnabled[stage] && validValue(value) && (lowest == 0 || value < lowest)) {
                lowest = value;
            }
        }
        if (lowest != 0) return lowest;
    }
    const std::int32_t stage = profile.currentDpiStage;
    if (stage < 0 || stage >= thrymax::kDpiStages) return kReferenceDpiValue;
    const std::int32_t value = profile.dpiValues[stage];
    return validValue(value) ? value : kReferenceDpiValue;
}

MotionFactor motionFactor(const thrymax::ProfileRecord& profile, bool sniper) {
    const std::int32_t value = activeDpiValue(profile, sniper);
    MotionFactor factor;
    // Example: stage value 24 with sensitivity 10 gives 240 over 120, twice the motion; a stored
    // sensitivity of 0 counts as 1.
    factor.numeratorX = value * clampSensitivity(profile.sensitivityX);
    factor.numeratorY = value * clampSensitivity(profile.sensitivityY);
    factor.denominator = kReferenceDpiValue * kSensitivityUnchanged;
    return factor;
}

void MotionScaler::setFactor(const MotionFactor& factor) {
    // A zero or negative denominator would make takeWhole divide by zero, so it is replaced by the
    // 1/1 default.
    m_factor = factor.denominator > 0 ? factor : MotionFactor{};
    m_remainderX = 0;
    m_remainderY = 0;
}

void MotionScaler::scale(std::int32_t dx, std::int32_t dy, std::int32_t& outX, std::int32_t& outY) {
    // The product is formed in 64 bits, so large moves times a large numerator do not overflow
    // before division.
    m_remainderX += static_cast<std::int64_t>(dx) * m_factor.numeratorX;
    m_remainderY += static_cast<std::int64_t>(dy) * m_factor.numeratorY;
    outX = takeWhole(m_remainderX, m_factor.denominator);
    outY = takeWhole(m_remainderY, m_factor.denominator);
}

}  // namespace monitor
