/*
 * Keeps macros as separately allocated records in a vector of unique_ptr, so pointers from
 * macroAt, append and findByName survive other appends and removals. Name lookups compare a
 * record's trimmed name with the caller's untrimmed name, ignoring case. uniqueImportName and
 * refreshMacroAssignments both build on findByName, and the latter copies library contents into
 * the button records of a SettingsBlock.
 */
#include "settings/MacroLibrary.h"

#include <cstring>
#include <string>

#include "settings/Defaults.h"
#include "settings/Utf16Text.h"

namespace thrymax {

MacroRecord* MacroLibrary::macroAt(int index) {
    if (index < 0 || index >= count()) return nullptr;
    return records_[static_cast<std::size_t>(index)].get();
}

const MacroRecord* MacroLibrary::macroAt(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return records_[static_cast<std::size_t>(index)].get();
}

// Linear search by address; a pointer this library does not own, or nullptr, gives -1.
int MacroLibrary::indexOf(const MacroRecord* record) const {
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].get() == record) return static_cast<int>(i);
    }
    return -1;
}

MacroRecord& MacroLibrary::append(const MacroRecord& record) {
    records_.push_back(std::make_unique<MacroRecord>(record));
    return *records_.back();
}

bool MacroLibrary::remove(int index) {
    if (index < 0 || index >= count()) return false;
    // Later records move down one index, so stored indexes past `index` go stale while pointers to
    // them stay valid.
    records_.erase(records_.begin() + index);
    return true;
}

void MacroLibrary::clear() { records_.clear(); }

const MacroRecord* MacroLibrary::findByName(std::u16string_view name) const {
    for (const auto& record : records_) {
        if (equalsIgnoringCase(trimWhiteSpace(record->name()), name)) return record.get();
    }
    return nullptr;
}

bool MacroLibrary::macroNameExists(std::u16string_view name) const {
    return findByName(name) != nullptr;
}

std::u16string MacroLibrary::uniqueImportName(std::u16string_view name) const {
    // 23 characters; a taken 23-character name yields its first 22 characters plus "1", and with
    // "10" its first 21.
    constexpr std::size_t kMaxChars = kMacroNameChars - 1;
    if (name.size() > kMaxChars) name = name.substr(0, kMaxChars);
    if (!macroNameExists(name)) return std::u16string(name);
    // Among the candidates with d digits all are distinct, so the search ends once 9 * 10^(d-1)
    // exceeds the number of records.
    for (long long n = 1;; ++n) {
        const std::u16string digits = fromAscii(std::to_string(n));
        // Cutting the name rather than the number keeps every candidate within 23 characters; a
        // shorter name is kept whole, since substr clamps the count.
        std::u16string candidate(name.substr(0, kMaxChars - digits.size()));
        candidate += digits;
        if (!macroNameExists(candidate)) return candidate;
    }
}

bool refreshMacroAssignments(SettingsBlock& block, const MacroLibrary& library) {
    bool anyAssigned = false;
    for (ProfileRecord& profile : block.profiles) {
        for (int j = 0; j < kButtonsPerProfile; ++j) {
            ButtonRecord& button = profile.buttons[j];
            // Buttons with another function code or an empty macro name stay untouched.
            if (button.functionCode != kFunctionMacro || button.macroName[0] == u'\0') continue;
            anyAssigned = true;
            const MacroRecord* macro =
                library.findByName(fieldText(button.macroName, kButtonMacroNameChars));
            if (macro == nullptr) {
                // Only the function code changes; the name stays, but the button is skipped on
                // later refreshes because the code is no longer kFunctionMacro.
                button.functionCode = defaultFunctionCode(j);
                continue;
            }
            button.macroEventCount = static_cast<std::int16_t>(macro->usedEventCount());
            // Rewrites the name with the library's own spelling, including letter case and blanks
            // that the case-insensitive, trimmed match ignored.
            clearAndCopy(button.macroName, kButtonMacroNameChars, macro->name());
            static_assert(sizeof button.macroEvents == sizeof macro->events);
            // Copies all 40 event slots, including stale ones beyond the used count.
            std::memcpy(button.macroEvents, macro->events, sizeof button.macroEvents);
            button.macroParam = macro->repeatCount;
        }
    }
    return anyAssigned;
}

}  // namespace thrymax
