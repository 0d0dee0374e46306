/*
 * Keeps the current macro of a MacroLibrary, a working copy of its events in MacroWorkEvents, and
 * a MacroRecorder, and turns the page's actions into edits of them. Loading copies the record's
 * events into the working copy. Each edit to the working copy is written back through storeEvents,
 * which then calls the change listener. While the recorder runs, list selection, new macros,
 * deletion and menu commands are refused, so the record being recorded stays current. A pause edit
 * is remembered with the macro it was opened for and is dropped when another macro is loaded, so
 * its event index cannot land in another macro.
 */
#include "settings/MacroEditor.h"

#include <string>

#include "settings/KeyCodeTable.h"
#include "settings/SystemPlatform.h"
#include "settings/Utf16Text.h"

namespace thrymax {

namespace {

// Leading white space skipped, then the leading decimal digits (0 when there are none),
// saturating far above every limit the editor applies.
long long leadingNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i])) ++i;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        // Capping after each digit keeps value * 10 far inside long long, however long the digit
        // run is. Example: "  12ab" gives 12, and "" or "x" gives 0.
        if (value > 0xFFFFFFFFLL) value = 0xFFFFFFFFLL;
    }
    return value;
}

// The name a typed text gives: trimmed, at most 23 characters, trimmed again.
std::u16string macroNameFrom(std::u16string_view text) {
    std::u16string_view name = trimWhiteSpace(text);
    if (name.size() > static_cast<std::size_t>(kMacroNameChars - 1)) {
        // The second trim removes white space that the cut exposes at the new end.
        name = trimWhiteSpace(name.substr(0, kMacroNameChars - 1));
    }
    return std::u16string(name);
}

bool isMouseKey(std::int32_t virtualKey) {
    // The range is inclusive at both ends, covering every mouse pseudo-key from the left button to
    // the second side button.
    return virtualKey >= kMouseLeftButton && virtualKey <= kMouseSideButton2;
}

}  // namespace

std::optional<SelectedEventRow> SelectedEventRow::fromItemValue(
    std::optional<std::uint32_t> itemValue) {
    if (!itemValue) return std::nullopt;
    // Reverses MacroEventRow::itemValue. Example: 0x00030087 gives event 3, and icon 135 marks it
    // as a pause row.
    return SelectedEventRow{static_cast<int>(*itemValue >> 16),
                            (*itemValue & 0xFFFF) == static_cast<std::uint32_t>(kEventIconPause)};
}

MacroEditor::MacroEditor(MacroLibrary& library) : MacroEditor(library, systemKeyboardLayout()) {}

MacroEditor::MacroEditor(MacroLibrary& library, const KeyboardLayout& layout)
    : library_(library), layout_(layout) {}

void MacroEditor::notifyChanged() {
    // An unset listener is skipped, so the editor also works before the page wires it.
    if (changed_) changed_();
}

void MacroEditor::storeEvents() {
    // Without a current macro, the working copy has nowhere to go and no change is reported.
    if (currentMacro_ == nullptr) return;
    work_.storeInto(*currentMacro_);
    notifyChanged();
}

void MacroEditor::fillMacroList() {
    if (recorder_.recording()) {
        // The recording record is found again by pointer. If the refill no longer holds it, the
        // pointer is dropped so that a later storeEvents cannot write into a removed record.
        currentRow_ = library_.indexOf(currentMacro_);
        if (currentRow_ < 0) currentMacro_ = nullptr;
        return;
    }
    // An empty library gives row -1, which loads no macro and an empty event list.
    currentRow_ = library_.empty() ? -1 : 0;
    loadMacroIntoEditor(currentRow_);
}

void MacroEditor::loadMacroIntoEditor(int row) {
    if (recorder_.recording()) return;
    currentMacro_ = library_.macroAt(row);
    delayTarget_ = -1;  // an open pause edit belongs to the macro shown before
    delayMacro_ = nullptr;
    if (currentMacro_ != nullptr) {
        work_.loadFrom(*currentMacro_);
        // A count read from a file may be above what the edit can show: it shows the highest
        // count a user can set, and the record keeps its own until the user types another.
        shownRepeat_ = currentMacro_->repeatCount < 1 ? 1
                       : currentMacro_->repeatCount > kMacroRepeatMaximum
                           ? kMacroRepeatMaximum
                           : currentMacro_->repeatCount;
    } else {
        work_.count = 0;
        shownRepeat_ = 1;
    }
    work_.insertPoint = -1;
    // The focus starts on the last event, or -1 when there are none.
    work_.focusEvent = work_.count - 1;
}

void MacroEditor::selectMacroRow(int row) {
    if (recorder_.recording()) return;
    currentRow_ = row;
    loadMacroIntoEditor(row);
}

std::vector<MacroEventRow> MacroEditor::eventRows() const {
    std::vector<MacroEventRow> rows;
    // Each event yields one row. An event with a nonzero delay yields a second, pause row with the
    // same 1-based number. Example: event 1 pressing A with 50 ms gives (1, press icon, "A") and
    // (1, pause icon, "50 ms").
    for (int i = 0; i < work_.count; ++i) {
        const MacroEvent& event = work_.events[i];
        std::int32_t virtualKey = 0;
        virtualKeyFromUsage(event.usage, virtualKey, layout_);
        MacroEventRow row{i + 1, 0, keyName(virtualKey)};
        const bool press = event.action == kMacroActionPress;
        if (isMouseKey(virtualKey)) {
            row.text += press ? u" Down" : u" Up";
            row.icon = kEventIconMouse;
        } else {
            row.icon = press ? kEventIconKeyPress : kEventIconKeyRelease;
        }
        rows.push_back(std::move(row));
        if (event.delayMs != 0) {
            rows.push_back(
                {i + 1, kEventIconPause, fromAscii(std::to_string(event.delayMs)) + u" ms"});
        }
    }
    return rows;
}

int MacroEditor::caretRow() const {
    const std::vector<MacroEventRow> rows = eventRows();
    const int count = static_cast<int>(rows.size());
    if (count == 0) return -1;
    int focus = -1;
    for (int r = 0; r < count; ++r) {
        // The loop keeps the last matching row, which is the pause row when the focus event has
        // one.
        if (rows[r].eventNumber == work_.focusEvent + 1) focus = r;
    }
    int row = focus < 0 || focus > count - 1 ? count - 1 : focus;
    // Example: with 10 rows and focus on row 5, the caret goes to row 7. The rows near either end
    // are not moved, so the index stays inside the list.
    if (row > 3 && row < count - 3) row += 2;
    return row;
}

bool MacroEditor::addNewMacro(std::u16string_view enteredText) {
    const std::u16string name = macroNameFrom(enteredText);
    if (recorder_.recording()) return false;  // the list is disabled while recording
    if (name.empty() || library_.macroNameExists(name)) {
        // The row is brought back within the list (to -1 for an empty library) before it is
        // reloaded.
        if (currentRow_ > library_.count() - 1) currentRow_ = library_.count() - 1;
        loadMacroIntoEditor(currentRow_);
        return false;
    }
    MacroRecord record{};
    record.setName(name);
    const MacroRecord& added = library_.append(record);
    // The index is taken from the appended record itself rather than assumed to be the last row.
    currentRow_ = library_.indexOf(&added);
    loadMacroIntoEditor(currentRow_);
    return true;
}

bool MacroEditor::renameMacro(int row, std::u16string_view editedText) {
    MacroRecord* macro = library_.macroAt(row);
    const std::u16string name = macroNameFrom(editedText);
    if (macro == nullptr || name.empty() || library_.macroNameExists(name)) return false;
    macro->setName(name);
    // Buttons that carry the old name no longer find their macro: they fall back to their
    // default function now, not at some later, unrelated edit.
    notifyChanged();
    return true;
}

std::optional<MacroEditor::DeleteTicket> MacroEditor::prepareDelete(int selectedRow) const {
    const MacroRecord* record = library_.macroAt(selectedRow);
    if (record == nullptr) return std::nullopt;
    return DeleteTicket{selectedRow, record};
}

bool MacroEditor::deleteMacro(const DeleteTicket& ticket) {
    if (recorder_.recording()) return false;
    // The record confirmed, wherever a refill has put it since; gone means nothing to delete.
    const int index = library_.indexOf(ticket.record);
    if (index < 0) return false;
    // The pointer is cleared before removal, so the editor never holds a removed record, even if
    // the reload below finds no row.
    if (currentMacro_ == ticket.record) currentMacro_ = nullptr;
    library_.remove(index);
    if (library_.empty()) {
        currentRow_ = -1;
    } else if (currentRow_ > library_.count() - 1) {
        currentRow_ = library_.count() - 1;
    }
    loadMacroIntoEditor(currentRow_);
    notifyChanged();
    return true;
}

MacroEditor::NumberEdit MacroEditor::repeatCountEdited(std::u16string_view text) {
    const long long typed = leadingNumber(text);
    NumberEdit edit{static_cast<int>(typed > kMacroRepeatMaximum ? kMacroRepeatMaximum
                                     : typed < 1                 ? 1
                                                                 : typed),
                    std::nullopt};
    // Example: "300" stores 255 and shows "255", and an empty text stores 1 and shows "1". A text
    // whose number is already in range gets no replacement.
    if (edit.value != typed) edit.shown = fromAscii(std::to_string(edit.value));
    // The shown count follows the edit even when no macro is current, but only a current macro's
    // record is written.
    shownRepeat_ = edit.value;
    if (currentMacro_ != nullptr) {
        currentMacro_->repeatCount = edit.value;
        notifyChanged();
    }
    return edit;
}

void MacroEditor::startRecording() { recorder_.start(); }

MacroEditor::CommandResult MacroEditor::menuCommand(int commandId,
                                                    std::optional<SelectedEventRow> selected) {
    if (currentMacro_ == nullptr) return CommandResult::NoMacro;
    if (recorder_.recording()) return CommandResult::Unchanged;
    // A row from a list not yet rebuilt may name an event that is gone.
    if (selected && (selected->eventNumber < 1 || selected->eventNumber > work_.count)) {
        selected.reset();
    }
    const int k = selected ? selected->eventNumber : 0;
    switch (commandId) {
        case kMacroCommandRecordBefore:
        case kMacroCommandRecordAfter:
            // Record before event k inserts at index k-1, and record after inserts at index k.
            // Without a selection, the insert point is -1.
            work_.insertPoint = !selected ? -1 : commandId == kMacroCommandRecordBefore ? k - 1 : k;
            startRecording();
            return CommandResult::StartRecording;
        case kMacroCommandInsertPause:
            // A pause is shown after the event it belongs to, so inserting one before event k sets
            // a 1 ms delay on event k-1, at index k-2. Example: selecting event 3 sets
            // events[1].delayMs. The first event and an event whose predecessor already waits are
            // refused.
            if (!selected || selected->pause || k < 2 || work_.events[k - 2].delayMs != 0) {
                return CommandResult::Unchanged;
            }
            work_.events[k - 2].delayMs = 1;
            work_.focusEvent = k - 2;
            storeEvents();
            return CommandResult::Changed;
        case kMacroCommandEditPause:
            if (!selected || !selected->pause) return CommandResult::Unchanged;
            // A pause row carries the number of the event whose delay it shows, so its index is
            // k-1. The macro is remembered so that pauseEdited can tell whether it is still
            // current.
            delayTarget_ = k - 1;
            delayMacro_ = currentMacro_;
            return CommandResult::EditPause;
        case kMacroCommandDelete:
            if (!selected) return CommandResult::Unchanged;
            if (selected->pause) {
                // Deleting a pause row only clears the delay. The event itself stays.
                work_.events[k - 1].delayMs = 0;
            } else {
                work_.remove(k - 1);
            }
            work_.focusEvent = k - 1;
            storeEvents();
            return CommandResult::Changed;
        default:
            break;
    }
    if (commandId < kMacroCommandMouseFirst || commandId > kMacroCommandMouseLast) {
        return CommandResult::Unchanged;
    }
    if (work_.count >= kMacroMaxEvents) return CommandResult::Unchanged;
    // Example: command 1026 gives offset 6, which is the third button (6 / 3 = 2) and kind 0, a
    // press.
    const int offset = commandId - kMacroCommandMouseFirst;
    const auto usage = static_cast<std::uint8_t>(kMouseLeftButton + offset / 3);
    const int kind = offset % 3;  // press, release, click
    // A click adds two events, so it needs two free slots where a press or a release needs one.
    if (kind == 2 && work_.count > kMacroMaxEvents - 2) return CommandResult::Unchanged;
    work_.insertPoint = selected ? k - 1 : -1;
    // Kind 0 adds only the press, kind 1 only the release, and kind 2 the press followed by the
    // release.
    if (kind != 1) work_.insert({usage, kMacroActionPress, 0});
    if (kind != 0) work_.insert({usage, kMacroActionRelease, 0});
    storeEvents();
    return CommandResult::Changed;
}

std::optional<MacroEditor::NumberEdit> MacroEditor::pauseEdited(std::u16string_view text) {
    const int target = delayTarget_;
    const MacroRecord* macro = delayMacro_;
    // The open edit is taken and closed before any check, so every return, including a refused
    // one, leaves no pause edit open.
    delayTarget_ = -1;
    delayMacro_ = nullptr;
    // Refused when the edit was cancelled, when another macro has become current, or when the
    // event has since been removed.
    if (target < 0 || macro != currentMacro_ || target >= work_.count) return std::nullopt;
    const long long typed = leadingNumber(text);
    NumberEdit edit{static_cast<int>(typed >= kMacroPauseMaximum ? kMacroPauseMaximum
                                     : typed < 1                 ? 1
                                                                 : typed),
                    std::nullopt};
    // Example: "0" stores 1 and shows "1 ms", and "70000" stores 65535. Values of at most 65535
    // fit the 16-bit delay.
    if (edit.value != typed) edit.shown = fromAscii(std::to_string(edit.value)) + u" ms";
    work_.events[target].delayMs = static_cast<std::uint16_t>(edit.value);
    storeEvents();
    return edit;
}

MacroEditor::CommandResult MacroEditor::recordButton() {
    if (currentMacro_ == nullptr) return CommandResult::NoMacro;
    if (recorder_.recording()) return CommandResult::Unchanged;
    // Recording from the button replaces the macro: all events go, and the insert point comes from
    // the cleared working copy.
    work_.clearAll();
    startRecording();
    return CommandResult::StartRecording;
}

bool MacroEditor::hookKey(std::int32_t virtualKey, bool release, std::uint32_t tickMs) {
    const MacroRecorder::KeyOutcome outcome =
        recorder_.key(work_, virtualKey, release, tickMs, layout_);
    // Below the limit, recorded events stay in the working copy only and reach the record at
    // stopRecording.
    if (outcome.reachedLimit) storeEvents();
    return outcome.reachedLimit;
}

void MacroEditor::stopRecording() {
    recorder_.stop();
    // Stores even when no recording ran. Without a current macro, storeEvents does nothing.
    storeEvents();
}

void MacroEditor::finishForClose() {
    if (recorder_.recording()) stopRecording();
}

}  // namespace thrymax
