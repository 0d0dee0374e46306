#pragma once
// The macro editor of the advanced page without windows: the current macro and the working copy
// of its events, the rows of the event list, New, Rename and Delete, the repeat count, the event
// menu's commands, pause edits and recording. The page shows what this holds and hands it what
// the user did; after every change to a macro's data the editor calls the change listener, which
// the page wires to refreshMacroAssignments and the basic page's labels.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/MacroLibrary.h"
#include "settings/KeyboardLayout.h"
#include "settings/MacroRecorder.h"
#include "settings/MacroWorkEvents.h"

namespace thrymax {

// Icons of the event list's rows (bitmap resources of the program).
constexpr int kEventIconPause = 135;
constexpr int kEventIconKeyRelease = 137;
constexpr int kEventIconKeyPress = 138;
constexpr int kEventIconMouse = 146;

// Commands of the event list's menu.
constexpr int kMacroCommandRecordBefore = 1001;
constexpr int kMacroCommandRecordAfter = 1002;
constexpr int kMacroCommandInsertPause = 1003;
constexpr int kMacroCommandEditPause = 1004;
constexpr int kMacroCommandDelete = 1005;
constexpr int kMacroCommandMouseFirst = 1020;  // press, release, click for each of five buttons
constexpr int kMacroCommandMouseLast = 1034;

// Limits of the values the editor accepts.
constexpr int kMacroRepeatMaximum = 255;
constexpr int kMacroPauseMaximum = 65535;
constexpr int kMacroNewNameMaxChars = 15;
constexpr int kMacroRenameMaxChars = 20;

// One row of the event list.
struct MacroEventRow {
    int eventNumber;  // 1-based event the row belongs to
    int icon;         // one of kEventIcon...
    std::u16string text;
    // The list item value: the event number in the upper 16 bits, the icon in the lower.
    std::uint32_t itemValue() const {
        return (static_cast<std::uint32_t>(eventNumber) << 16) | static_cast<std::uint32_t>(icon);
    }
};

// The event list's selected row as its item value says; nothing selected is std::nullopt.
struct SelectedEventRow {
    int eventNumber;
    bool pause;
    static std::optional<SelectedEventRow> fromItemValue(std::optional<std::uint32_t> itemValue);
};

class MacroEditor {
public:
    explicit MacroEditor(MacroLibrary& library);
    MacroEditor(MacroLibrary& library, const KeyboardLayout& layout);

    // Called after every change to the stored data of a macro (events, repeat count, a new name, a
    // deleted macro): refreshMacroAssignments and the button labels.
    void setChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

    MacroRecord* currentMacro() const { return currentMacro_; }
    int currentRow() const { return currentRow_; }
    const MacroWorkEvents& workEvents() const { return work_; }
    // The repeat count the editor shows for the current macro (1 when it has none), brought into
    // 1..255; a stored count outside that range stays in the record as it is.
    int shownRepeatCount() const { return shownRepeat_; }

    // --- Filling ---
    // The macro list was refilled (page start, profile switch, reload, restore, import): the
    // first macro becomes current. While recording, the current macro and the events being
    // recorded stay as they are; only its row is found again.
    void fillMacroList();
    // Makes the macro at `row` current (none for a row without one) and loads its events. An open
    // pause edit is cancelled. Nothing changes while recording.
    void loadMacroIntoEditor(int row);
    // The user selected a row of the macro list (also after a rename): it becomes current.
    void selectMacroRow(int row);

    // --- Event list ---
    std::vector<MacroEventRow> eventRows() const;
    // The row to set the caret to after a rebuild, so that the focus event's rows and two more
    // are in view; -1 for an empty list.
    int caretRow() const;

    // --- Names ---
    // New: the name typed into the new row. Refused (false) when it is empty after trimming or
    // equals an existing name after trimming, in any letter case; the page then removes the row
    // and shows currentRow. Otherwise a macro with the trimmed name is appended and is current.
    bool addNewMacro(std::u16string_view enteredText);
    // Rename of the macro at `row`; refused (false) for a row without macro, a name empty after
    // trimming, or one that exists already (its own name in another letter case too). An accepted
    // rename ends with the change notification, so that buttons carrying the old name fall back
    // at once. The page saves the library after a rename and then calls loadMacroIntoEditor for
    // the selected row.
    bool renameMacro(int row, std::u16string_view editedText);
    // Delete: the row and its record are taken before the confirmation and checked after it, so a
    // refill while the dialog is open cannot make it delete another macro or none.
    struct DeleteTicket {
        int row;
        const MacroRecord* record;
    };
    std::optional<DeleteTicket> prepareDelete(int selectedRow) const;
    // False, changing nothing, when the record is gone or recording runs.
    bool deleteMacro(const DeleteTicket& ticket);

    // --- Repeat count ---
    // The edit's text after a change: the value stored (1..255) and, when the text did not show
    // it, the text to show.
    struct NumberEdit {
        int value;
        std::optional<std::u16string> shown;
    };
    NumberEdit repeatCountEdited(std::u16string_view text);

    // --- Event menu ---
    enum class CommandResult {
        Unchanged,
        Changed,         // rebuild the list
        NoMacro,         // show the "set a macro first" warning
        StartRecording,  // recording started at the insertion point: install the hook
        EditPause,       // open the pause edit over the selected row
    };
    // True when the menu may open (not while recording).
    bool menuMayOpen() const { return !recorder_.recording(); }
    CommandResult menuCommand(int commandId, std::optional<SelectedEventRow> selected);
    // The pause edit ended with `text`; nothing when no pause edit is open (it was cancelled
    // because the current macro changed). `shown` is the row's new text ("%d ms") when the value
    // was brought into range.
    std::optional<NumberEdit> pauseEdited(std::u16string_view text);
    bool pauseEditOpen() const { return delayTarget_ >= 0; }
    void cancelPauseEdit() { delayTarget_ = -1; }

    // --- Recording ---
    bool recording() const { return recorder_.recording(); }
    void setRecordDelays(bool on) { recorder_.setRecordDelays(on); }
    // The Record button: without a current macro NoMacro; while recording Unchanged; otherwise
    // all events are cleared and recording starts (StartRecording).
    CommandResult recordButton();
    // A key message from the hook. True when the recording stopped at 40 events (the events are
    // then stored): remove the hook.
    bool hookKey(std::int32_t virtualKey, bool release, std::uint32_t tickMs);
    // The Stop button (also when no recording runs): stores the events.
    void stopRecording();
    // The page is closing: a running recording is stopped and stored, so that the library saved
    // next holds it.
    void finishForClose();

private:
    void storeEvents();
    void notifyChanged();
    void startRecording();

    MacroLibrary& library_;
    const KeyboardLayout& layout_;
    std::function<void()> changed_;
    MacroRecord* currentMacro_ = nullptr;
    int currentRow_ = -1;
    int shownRepeat_ = 1;
    MacroWorkEvents work_;
    int delayTarget_ = -1;
    const MacroRecord* delayMacro_ = nullptr;
    MacroRecorder recorder_;
};

}  // namespace thrymax
