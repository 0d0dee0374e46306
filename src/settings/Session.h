#pragma once
// Session: the settings one run of the tool edits, below every window. It owns the working copy
// (what the pages edit and an apply sends), the snapshot (the block as last read from or written to
// the monitor or the data file, the reference for the change flags) and the macro library, and it
// is the only code that writes them. Windows edit through its checked operations: each finds the
// active profile itself, checks its indexes and the rules the tool keeps (the left-click rule, the
// 40 events of a macro, the name lengths) and reports a refusal instead of writing; a value the
// tool accepts (any colour, a DPI value of which the low 16 bits are kept, a pointer value as the
// control gives it) is stored as given.
//
// Whoever shows the settings listens for the typed change notices. The generation counts the
// times the data was replaced under the windows (a reload, a profile switch, restored defaults):
// a menu or modal dialog takes a ticket when it opens and hands it back when it commits, so an
// answer that outlived the data it was asked for is checked again against what is there now.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "settings/ButtonFunctions.h"
#include "settings/DpiStages.h"
#include "settings/MacroLibrary.h"
#include "settings/PointerSettingsEditor.h"
#include "settings/SettingsBlock.h"

namespace thrymax {

// What changed; the windows that show it refresh that part.
enum class SessionNotice {
    ProfileShown,      // another profile is active (profile switch, profile file): show it all
    ButtonsChanged,    // the button records of the active profile changed: their labels
    MacrosChanged,     // the library or a macro's data changed and the buttons carrying it follow
    DeviceState,       // the device's DPI stage and selector index of the active profile
    DefaultsRestored,  // every profile holds the factory defaults, every change flag is set
    Reloaded,          // the working copy was replaced by the snapshot: show everything
    LightChanged,      // the light effect, its option or its colour
    DpiChanged,        // a DPI stage's value, state, colour, the current stage or the selector
    PointerChanged,    // a pointer setting of the active profile
    MacroRenamed,      // a macro has a new name: the library is written to its file at once
};

// Why an operation wrote nothing.
enum class SessionEdit {
    Done,
    NoProfile,      // the stored `currentProfile` names no profile
    BadIndex,       // a button, stage, profile or macro index outside its range
    BadValue,       // a command, name or count the rules do not allow
    LeftClickRule,  // the change would leave the profile without a left click
};

class Session {
public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const SettingsBlock& working() const { return *working_; }
    const SettingsBlock& snapshot() const { return *snapshot_; }
    const MacroLibrary& macros() const { return macros_; }
    // The working copy written directly, for tests and benchmarks that set up what a monitor or
    // file would have given; no window writes through it.
    SettingsBlock& uncheckedWorking() { return *working_; }
    // The library for the macro editor, whose own checks keep names and events in their limits;
    // after it changed a macro's data it calls macrosEdited.
    MacroLibrary& macroLibrary() { return macros_; }
    // The active profile of the working copy, or nullptr.
    const ProfileRecord* activeProfile() const { return thrymax::activeProfile(*working_); }
    int activeProfileIndex() const { return thrymax::activeProfileIndex(*working_); }

    // --- Notices ---
    using Listener = std::function<void(SessionNotice)>;
    // Returns a number for unlisten. Listeners run in the order they were added.
    int listen(Listener listener);
    void unlisten(int id);
    std::uint64_t generation() const { return generation_; }

    // --- Taking the settings in ---
    // The start-up snapshot (from the monitor or the data file).
    void takeSnapshot(const SettingsBlock& block);
    // The working copy becomes the snapshot; unapplied edits are dropped (start-up, and a reload
    // from the monitor after takeSnapshot). Notice Reloaded.
    void reload();
    // The monitor's block, when one was taken, replaces the snapshot, and only the device state
    // of the monitor's active profile (its DPI stage and selector index) is copied into the
    // working copy; the other edits stay. Without a block the snapshot stays as it is. NoProfile
    // when the snapshot's `currentProfile` names no profile. Notice DeviceState.
    SessionEdit takeDeviceState(const SettingsBlock* fromMonitor);

    // --- Applying ---
    // The working copy to send, with change flags against the snapshot unless `flagsReady`.
    const SettingsBlock& prepareApply(bool flagsReady);
    // What was sent is the new snapshot.
    void applied();

    // --- Profiles and defaults ---
    SessionEdit selectProfile(int profile);
    // Notice ProfileShown, without a change (a profile file was copied for the active profile).
    void profileFileTaken();
    // Factory defaults for all five profiles and every change flag set. Notice DefaultsRestored.
    void restoreDefaults();

    // --- Buttons of the active profile ---
    // A dialog's ticket: the button it was opened for and the generation of the data.
    struct Ticket {
        int button = 0;
        std::uint64_t generation = 0;
    };
    Ticket ticketFor(int button) const { return Ticket{button, generation_}; }
    bool isCurrent(const Ticket& ticket) const { return ticket.generation == generation_; }
    // A function command (1000..2000) for `button`: Assigned (notice ButtonsChanged), Refused
    // (the left-click rule), Ignored, or the dialog to ask.
    FunctionChoice chooseFunction(int button, int commandId);
    // The shortcut and macro dialogs ended with OK. The answer goes to the ticket's button of the
    // profile active now; when the data was replaced since the ticket was taken, the button is
    // looked up and the left-click rule checked again.
    FunctionChoice finishKeyCombination(const Ticket& ticket, const ShortcutPreset& keys);
    FunctionChoice finishMacroChoice(const Ticket& ticket, std::int32_t playMode,
                                     std::int32_t libraryIndex);
    // The buttons' factory functions. Notice ButtonsChanged.
    SessionEdit resetButtons();

    // --- DPI stages, selector and light of the active profile ---
    // A stage row's notification word; StageSelected makes the stage current.
    DpiStageUpdate stageNotification(std::uint32_t word, int controlId);
    SessionEdit setDpiColour(int stage, Colour colour);
    SessionEdit selectSelector(int index);  // 0..3
    SessionEdit lightEffectCommand(int commandId);
    SessionEdit lightOptionCommand(int commandId);
    SessionEdit setLightColour(Colour colour);

    // --- Pointer settings of the active profile ---
    // The pointer controls' reports, through the editor that keeps what they show.
    std::optional<PointerSettingsEditor::PartnerUpdate> pointerSliderMoved(
        PointerSettingsEditor& editor, int sliderId, int value);
    std::optional<PointerSettingsEditor::PartnerUpdate> pointerSpinReported(
        PointerSettingsEditor& editor, int spinId, int value);
    enum class PointerToggle { EnhancePrecision, WheelByPage, SensitivityLinked };
    SessionEdit setPointerToggle(PointerToggle toggle, bool checked);

    // --- Macros ---
    // A macro's data changed (events, repeat count, a deleted macro): the buttons carrying it
    // follow. Notice MacrosChanged.
    void macrosEdited();
    // The macro editor gave a macro a new name (after macrosEdited). Notice MacroRenamed.
    void macroRenamed();
    // Appends an imported macro under a name no other macro has; returns its index.
    int importMacro(const MacroRecord& record);

private:
    void notify(SessionNotice notice);
    ProfileRecord* profile() { return thrymax::activeProfile(*working_); }
    SessionEdit lightCommand(bool (*apply)(ProfileRecord&, int), int commandId);

    std::unique_ptr<SettingsBlock> working_;
    std::unique_ptr<SettingsBlock> snapshot_;
    MacroLibrary macros_;
    std::uint64_t generation_ = 0;
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextListener_ = 1;
};

}  // namespace thrymax
