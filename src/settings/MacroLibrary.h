#pragma once
// The ordered list of all macros, shared by the five profiles. It owns its records; each is a
// separate allocation, so a pointer to a record stays valid until that record is removed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "settings/MacroRecord.h"
#include "settings/SettingsBlock.h"

namespace thrymax {

class MacroLibrary {
public:
    MacroLibrary() = default;
    MacroLibrary(const MacroLibrary&) = delete;
    MacroLibrary& operator=(const MacroLibrary&) = delete;
    MacroLibrary(MacroLibrary&&) = default;
    MacroLibrary& operator=(MacroLibrary&&) = default;

    int count() const { return static_cast<int>(records_.size()); }
    bool empty() const { return records_.empty(); }

    // The record at a library index, or nullptr when the index lies outside 0..count-1.
    MacroRecord* macroAt(int index);
    const MacroRecord* macroAt(int index) const;

    // Library index of a record owned by this library, or -1.
    int indexOf(const MacroRecord* record) const;

    // Appends a copy of `record` at the end and returns the library's own copy.
    MacroRecord& append(const MacroRecord& record);

    // Removes the record at `index` and closes the gap; false for an index outside the list.
    bool remove(int index);

    // Removes every record.
    void clear();

    // True when a record's name, with leading and trailing white space removed, equals `name`
    // without regard to letter case. `name` itself is not trimmed.
    bool macroNameExists(std::u16string_view name) const;

    // The first record, in library order, whose trimmed name equals `name` without regard to
    // letter case (the macro a button naming `name` carries), or nullptr.
    const MacroRecord* findByName(std::u16string_view name) const;

    // The name an imported macro called `name` takes: `name` itself when macroNameExists is
    // false for it, else the first of name+"1", name+"2", ... that does not exist. When name and
    // number would exceed 23 characters, the name is shortened so that the number fits.
    std::u16string uniqueImportName(std::u16string_view name) const;

private:
    std::vector<std::unique_ptr<MacroRecord>> records_;
};

// Re-copies every assigned macro into the button records that name it, for all five profiles:
// a button with function code 16 and a non-empty `macroName` receives the name, repeat count,
// event count (at most 40) and the 160 event bytes of the first macro that findByName finds,
// or, when there is none, the default function code of its position (its other fields stay).
// Returns true when at least one such button exists.
bool refreshMacroAssignments(SettingsBlock& block, const MacroLibrary& library);

}  // namespace thrymax
