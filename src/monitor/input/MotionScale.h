#pragma once
// Pointer motion in software, without windows: the active DPI stage against a reference of
// 1,200 DPI (stage value 12, the factory's active stage: a fresh installation moves the pointer
// exactly as the system does on its own), each axis further scaled by `sensitivityX` /
// `sensitivityY` over 10; remainders below a pixel are carried.

#include <cstdint>

#include "settings/ProfileRecord.h"

namespace monitor {

constexpr std::int32_t kReferenceDpiValue = 12;  // 1,200 DPI moves the pointer as the system does
constexpr std::int32_t kSensitivityUnchanged = 10;
constexpr std::int32_t kSensitivityMinimum = 1;  // stored values are clamped into 1..20
constexpr std::int32_t kSensitivityMaximum = 20;

// Motion factor per axis: numerator / denominator.
struct MotionFactor {
    std::int32_t numeratorX = 1;
    std::int32_t numeratorY = 1;
    std::int32_t denominator = 1;
    bool identity() const { return numeratorX == denominator && numeratorY == denominator; }
    friend bool operator==(const MotionFactor& a, const MotionFactor& b) {
        return a.numeratorX * b.denominator == b.numeratorX * a.denominator &&
               a.numeratorY * b.denominator == b.numeratorY * a.denominator;
    }
};

// The stage value that moves the pointer: the current stage's (a stage outside 0..7 or a value
// outside 1..124 gives the reference); with `sniper`, the lowest value of the enabled stages.
std::int32_t activeDpiValue(const thrymax::ProfileRecord& profile, bool sniper);

// The factor of `profile`, with or without sniper mode.
MotionFactor motionFactor(const thrymax::ProfileRecord& profile, bool sniper);

class MotionScaler {
public:
    // A new factor; the carried remainders are dropped.
    void setFactor(const MotionFactor& factor);
    const MotionFactor& factor() const { return m_factor; }
    // The scaled motion of a move by (dx, dy), with the remainders of earlier moves.
    void scale(std::int32_t dx, std::int32_t dy, std::int32_t& outX, std::int32_t& outY);

private:
    MotionFactor m_factor;
    std::int64_t m_remainderX = 0;
    std::int64_t m_remainderY = 0;
};

}  // namespace monitor
