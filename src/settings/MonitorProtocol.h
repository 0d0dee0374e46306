#pragma once
// The link between the tool and the monitor, as both sides (and the test stand-in) speak it:
// message numbers, the named objects and window titles, and the shared block's size and the
// offsets a monitor writes on its own. Portable: no window header is needed to include it.
#include <cstddef>

#include "settings/ProductNames.h"
#include "settings/SettingsBlock.h"

namespace monitorlink {

// The base of private window messages (WM_USER).
constexpr unsigned kUserMessageBase = 0x0400;

// Tool -> monitor, posted: the shared block holds new settings and fresh change flags.
constexpr unsigned kSettingsApplied = kUserMessageBase + 200;  // 1224
// Monitor -> tool: the shared block changed; reload it and redraw one area.
constexpr unsigned kReloadRedraw = kUserMessageBase + 230;  // 1254
// Monitor -> tool: the shared block changed; reload it.
constexpr unsigned kReload = kUserMessageBase + 231;  // 1255
// Monitor -> tool: take the active DPI stage and selector index from the shared block.
constexpr unsigned kDeviceState = kUserMessageBase + 233;  // 1257
// Monitor -> tool: the apply announced by kSettingsApplied is finished.
constexpr unsigned kApplyDone = kUserMessageBase + 234;  // 1258

static_assert(kSettingsApplied == 1224 && kReloadRedraw == 1254 && kReload == 1255 &&
              kDeviceState == 1257 && kApplyDone == 1258);

// The named objects the monitor creates and the titles each side finds the other's window by
// (UTF-16, NUL-terminated; see settings/ProductNames.h):
//   product::kShareSectionName    "Q391B_Gaming_Mouse_ShareData"
//   product::kShareMutexName      "Q391B_Gaming_Mouse_Mutex_Object"
//   product::kMonitorWindowTitle  "BRASK GAMING Thrymax 2_Monitor"
//   product::kMainWindowTitle     "BRASK GAMING Thrymax 2"

// The section holds one settings block from offset 0.
constexpr std::size_t kBlockSize = thrymax::kSettingsBlockSize;  // 83,684
constexpr std::size_t kCurrentProfileOffset = offsetof(thrymax::SettingsBlock, currentProfile);
constexpr std::size_t kProfilesOffset = offsetof(thrymax::SettingsBlock, profiles);
constexpr std::size_t kProfileSize = sizeof(thrymax::ProfileRecord);
constexpr std::size_t kProfileCount = thrymax::kProfileCount;
// Within a profile record: the device state a monitor changes on its own (1257).
constexpr std::size_t kCurrentDpiStageOffset = offsetof(thrymax::ProfileRecord, currentDpiStage);
constexpr std::size_t kSelectorIndexOffset = offsetof(thrymax::ProfileRecord, selectorIndex);

static_assert(kBlockSize == 83684 && kCurrentProfileOffset == 4 && kProfilesOffset == 8 &&
              kProfileSize == 16712 && kProfileCount == 5 && kCurrentDpiStageOffset == 1616 &&
              kSelectorIndexOffset == 1660);

}  // namespace monitorlink
