#pragma once
// One macro: 216 bytes, the same in the macro library, in "macro.data" and in a "*.macro" file.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <string_view>

#include "settings/MacroEvent.h"

namespace thrymax {

constexpr int kMacroNameChars = 24;  // 23 characters and the terminator
constexpr int kMacroMaxEvents = 40;
constexpr std::size_t kMacroRecordSize = 216;

struct MacroRecord {
    char16_t macroName[kMacroNameChars];  // 0: NUL-terminated inside the array
    std::int32_t repeatCount;             // 48: 1..255 once shown in the editor; 0 when new
    std::int32_t eventCount;              // 52: events in use, 0..40
    MacroEvent events[kMacroMaxEvents];   // 56: later entries may hold stale events

    // The stored name (never reads past the array).
    std::u16string_view name() const;

    // Clears the name array and stores at most 23 characters of `name` and the terminator.
    void setName(std::u16string_view name);

    // `eventCount` limited to 0..40: the number of events any user of the record may touch.
    int usedEventCount() const;

    // Makes a record read from outside safe to use: an `eventCount` outside 0..40 is clamped
    // into that range and a name without terminator loses its 24th character. Every other byte
    // is kept. Returns true when anything changed.
    bool sanitize();
};

static_assert(sizeof(MacroRecord) == kMacroRecordSize, "MacroRecord is 216 bytes");
static_assert(std::is_trivially_copyable_v<MacroRecord> && std::is_standard_layout_v<MacroRecord>,
              "MacroRecord is copied as raw bytes");
static_assert(offsetof(MacroRecord, macroName) == 0);
static_assert(offsetof(MacroRecord, repeatCount) == 48);
static_assert(offsetof(MacroRecord, eventCount) == 52);
static_assert(offsetof(MacroRecord, events) == 56);

}  // namespace thrymax
