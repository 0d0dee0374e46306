/*
 * Lays out one profile exactly as it sits in the shared settings block, with each listed field's
 * byte offset pinned by a static_assert so the tool and the monitor read the same bytes. The
 * record is copied as raw bytes. Adding, removing or resizing a field therefore moves every later
 * offset and breaks the block the monitor writes.
 */
#pragma once
// The settings of one profile: 16,712 bytes inside the settings block.

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/ButtonRecord.h"

namespace thrymax {

// These counts are in char16_t units: 250 characters take 500 bytes, which is why extraText starts
// at 500.
constexpr int kProfileNameChars = 250;
constexpr int kProfileExtraTextChars = 500;
// There are eight DPI stages, so currentDpiStage runs from 0 to 7 and each per-stage array holds
// eight entries.
constexpr int kDpiStages = 8;

// A colour is stored as 0x00BBGGRR (red in the low byte).
using Colour = std::uint32_t;

struct ProfileRecord {
    char16_t name[kProfileNameChars];            // 0
    char16_t extraText[kProfileExtraTextChars];  // 500: second text, never shown
    // Example: 550 ms gives 350 / 70 = 5.
    std::int32_t doubleClickLevel;               // 1500: (900 - double-click ms) / 70
    std::int32_t wheelLines;                     // 1504
    std::int32_t wheelByPage;                    // 1508
    std::int32_t pointerSpeedLevel;              // 1512
    // setEnhancePrecision writes 8 here when precision is turned on and 0 when it is off;
    // readWindowsPointerSettings leaves this field alone.
    std::int32_t accelValue;                     // 1516
    std::int32_t enhancePrecision;               // 1520
    std::int32_t perfParam;                      // 1524  group A
    std::int32_t sensitivityX;                   // 1528  group A
    std::int32_t sensitivityY;                   // 1532  group A
    // Turning this on through setSensitivityLinked copies sensitivityX into sensitivityY.
    std::int32_t sensitivityLinked;              // 1536
    std::uint8_t dpiEnabled[kDpiStages];         // 1540  group A
    // Eight int32 values take 32 bytes, so dpiValuesAlt follows at 1580.
    std::int32_t dpiValues[kDpiStages];          // 1548  group A, units of 100 DPI
    std::int32_t dpiValuesAlt[kDpiStages];       // 1580  group A
    std::uint8_t dpiAltFlag;                     // 1612
    // These three named padding bytes align currentDpiStage to 1616, so the layout does not depend
    // on compiler padding.
    std::uint8_t reserved1613[3];                // 1613: never written by the defaults
    // The monitor may change this field and selectorIndex on its own, and the protocol exports
    // both offsets.
    std::int32_t currentDpiStage;                // 1616  group A, 0..7
    Colour dpiColors[kDpiStages];                // 1620  group A
    std::uint8_t perfByte;                       // 1652  group A (this byte only)
    // These bytes pad perfParam2 to the four-byte boundary at 1656.
    std::uint8_t reserved1653[3];                // 1653: never written by the defaults
    std::int32_t perfParam2;                     // 1656  group A
    std::int32_t selectorIndex;                  // 1660  group B, 0..3
    std::int32_t lightEffect;                    // 1664  group C, 0..5
    std::int32_t lightValue;                     // 1668  group C
    std::int32_t lightRate;                      // 1672  group C
    std::int32_t lightColorIndex;                // 1676  group C
    // In this format pure red is 0x000000FF and pure blue is 0x00FF0000.
    Colour lightColor;                           // 1680  group C
    std::uint8_t lightColorFlags[8];             // 1684  group C
    Colour lightColors[8];                       // 1692  group C
    std::int32_t lightExtra[6];                  // 1724  group C
    std::int32_t tailValue;                      // 1748
    // The buttons fill the rest of the record, from 1752 to 16712.
    ButtonRecord buttons[kButtonsPerProfile];    // 1752
};

// The size check also catches any change to ButtonRecord or kButtonsPerProfile.
static_assert(sizeof(ProfileRecord) == 16712, "ProfileRecord is 16,712 bytes");
// Copying the block as raw bytes, for example with memcpy, needs both traits, so a virtual member
// or a non-trivial field fails here.
static_assert(std::is_trivially_copyable_v<ProfileRecord> &&
                  std::is_standard_layout_v<ProfileRecord>,
              "ProfileRecord is copied as raw bytes");
static_assert(offsetof(ProfileRecord, name) == 0);
static_assert(offsetof(ProfileRecord, extraText) == 500);
static_assert(offsetof(ProfileRecord, doubleClickLevel) == 1500);
static_assert(offsetof(ProfileRecord, wheelLines) == 1504);
static_assert(offsetof(ProfileRecord, wheelByPage) == 1508);
static_assert(offsetof(ProfileRecord, pointerSpeedLevel) == 1512);
static_assert(offsetof(ProfileRecord, accelValue) == 1516);
static_assert(offsetof(ProfileRecord, enhancePrecision) == 1520);
static_assert(offsetof(ProfileRecord, perfParam) == 1524);
static_assert(offsetof(ProfileRecord, sensitivityX) == 1528);
static_assert(offsetof(ProfileRecord, sensitivityY) == 1532);
static_assert(offsetof(ProfileRecord, sensitivityLinked) == 1536);
static_assert(offsetof(ProfileRecord, dpiEnabled) == 1540);
static_assert(offsetof(ProfileRecord, dpiValues) == 1548);
static_assert(offsetof(ProfileRecord, dpiValuesAlt) == 1580);
static_assert(offsetof(ProfileRecord, dpiAltFlag) == 1612);
static_assert(offsetof(ProfileRecord, reserved1613) == 1613);
static_assert(offsetof(ProfileRecord, currentDpiStage) == 1616);
static_assert(offsetof(ProfileRecord, dpiColors) == 1620);
static_assert(offsetof(ProfileRecord, perfByte) == 1652);
static_assert(offsetof(ProfileRecord, reserved1653) == 1653);
static_assert(offsetof(ProfileRecord, perfParam2) == 1656);
static_assert(offsetof(ProfileRecord, selectorIndex) == 1660);
static_assert(offsetof(ProfileRecord, lightEffect) == 1664);
static_assert(offsetof(ProfileRecord, lightValue) == 1668);
static_assert(offsetof(ProfileRecord, lightRate) == 1672);
static_assert(offsetof(ProfileRecord, lightColorIndex) == 1676);
static_assert(offsetof(ProfileRecord, lightColor) == 1680);
static_assert(offsetof(ProfileRecord, lightColorFlags) == 1684);
static_assert(offsetof(ProfileRecord, lightColors) == 1692);
static_assert(offsetof(ProfileRecord, lightExtra) == 1724);
static_assert(offsetof(ProfileRecord, tailValue) == 1748);
static_assert(offsetof(ProfileRecord, buttons) == 1752);

}  // namespace thrymax
