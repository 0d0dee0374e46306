/*
 * Implements Session's checked edits over two heap-held SettingsBlocks: the working copy the pages
 * edit, and the snapshot that serves as the change-flag reference and the source for reload.
 * Whole-block transfers (taking a snapshot, reload, applied) are raw byte copies, which
 * SettingsBlock's trivially-copyable layout permits. Most edits find the active profile through
 * profile(), refuse without writing when it is missing or an index is out of range, and otherwise
 * write and then call notify with the matching notice. Operations that replace data under the
 * windows bump generation_, so tickets taken earlier no longer pass isCurrent.
 */
#include "settings/Session.h"

#include <algorithm>
#include <cstring>

#include "settings/ChangeFlags.h"
#include "settings/Defaults.h"

namespace thrymax {

// Both blocks are allocated here, so working() and snapshot() can dereference them from
// construction on.
Session::Session()
    : working_(std::make_unique<SettingsBlock>()), snapshot_(std::make_unique<SettingsBlock>()) {}

int Session::listen(Listener listener) {
    // Ids start at 1 and only grow, so an id already removed by unlisten is never handed out again
    // and cannot remove a later listener.
    const int id = nextListener_++;
    listeners_.push_back(Entry{id, std::move(listener)});
    return id;
}

void Session::unlisten(int id) {
    // An unknown id, or one removed before, leaves the list unchanged.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const Entry& e) { return e.id == id; }),
                     listeners_.end());
}

void Session::notify(SessionNotice notice) {
    // A listener may add or remove listeners while it runs: the list is walked on a copy.
    const std::vector<Entry> current = listeners_;
    for (const Entry& entry : current) {
        // Because the loop walks a copy, a listener removed by an earlier listener during this
        // notice still receives it. An empty std::function is skipped.
        if (entry.listener) entry.listener(notice);
    }
}

// --- Taking the settings in ---

void Session::takeSnapshot(const SettingsBlock& block) {
    // The whole block is copied, headerWord and change flags included. The working copy,
    // generation and listeners are untouched; reload is what shows it.
    std::memcpy(snapshot_.get(), &block, sizeof(SettingsBlock));
}

void Session::reload() {
    std::memcpy(working_.get(), snapshot_.get(), sizeof(SettingsBlock));
    // Bumped before the notice so that listeners and open dialogs see their tickets as stale.
    ++generation_;
    notify(SessionNotice::Reloaded);
}

SessionEdit Session::takeDeviceState(const SettingsBlock* fromMonitor) {
    if (fromMonitor) takeSnapshot(*fromMonitor);
    // The index comes from the snapshot, that is the monitor's profile, not the working copy's.
    // With snapshot profile 2 and working profile 0, profile 2's stage and selector are copied. No
    // generation bump, since the other edits stay.
    const int p = thrymax::activeProfileIndex(*snapshot_);
    if (p < 0) return SessionEdit::NoProfile;
    const ProfileRecord& device = snapshot_->profiles[p];
    ProfileRecord& target = working_->profiles[p];
    target.currentDpiStage = device.currentDpiStage;
    target.selectorIndex = device.selectorIndex;
    notify(SessionNotice::DeviceState);
    return SessionEdit::Done;
}

// --- Applying ---

const SettingsBlock& Session::prepareApply(bool flagsReady) {
    // With flagsReady true, the flags already in the working copy are sent as they are, for
    // example the ones restoreDefaults leaves set.
    if (!flagsReady) computeChangeFlags(*snapshot_, *working_);
    return *working_;
}

// Call only once the working copy was sent. No notice and no generation bump follow, since the
// working copy itself is unchanged.
void Session::applied() { std::memcpy(snapshot_.get(), working_.get(), sizeof(SettingsBlock)); }

// --- Profiles and defaults ---

SessionEdit Session::selectProfile(int profile) {
    // Only 0..4 pass. A request for profile 5 returns BadIndex and leaves currentProfile as it
    // was.
    if (!isProfileIndex(profile)) return SessionEdit::BadIndex;
    working_->currentProfile = profile;
    ++generation_;
    notify(SessionNotice::ProfileShown);
    return SessionEdit::Done;
}

void Session::profileFileTaken() {
    // The caller has already copied the file into the active profile; the bump makes open dialogs'
    // tickets stale.
    ++generation_;
    notify(SessionNotice::ProfileShown);
}

void Session::restoreDefaults() {
    // Needs no active profile, since every profile is reset.
    restoreAllDefaults(*working_);
    ++generation_;
    notify(SessionNotice::DefaultsRestored);
}

// --- Buttons ---

FunctionChoice Session::chooseFunction(int button, int commandId) {
    const FunctionChoice choice = beginFunctionCommand(*working_, button, commandId);
    // Only an assignment produces a notice; the other outcomes reach the caller through the return
    // value alone.
    if (choice == FunctionChoice::Assigned) notify(SessionNotice::ButtonsChanged);
    return choice;
}

FunctionChoice Session::finishKeyCombination(const Ticket& ticket, const ShortcutPreset& keys) {
    // Whether or not the data was replaced while the dialog was open, the button is found in the
    // profile active now and the rule checked on what that profile holds now; a replaced profile
    // is the case where that check decides.
    const FunctionChoice choice = thrymax::finishKeyCombination(*working_, ticket.button, keys);
    if (choice == FunctionChoice::Assigned) notify(SessionNotice::ButtonsChanged);
    return choice;
}

FunctionChoice Session::finishMacroChoice(const Ticket& ticket, std::int32_t playMode,
                                          std::int32_t libraryIndex) {
    // The library goes along with the button, so the chosen library entry is resolved against the
    // macros held now.
    const FunctionChoice choice =
        thrymax::finishMacroChoice(*working_, macros_, ticket.button, playMode, libraryIndex);
    if (choice == FunctionChoice::Assigned) notify(SessionNotice::ButtonsChanged);
    return choice;
}

SessionEdit Session::resetButtons() {
    ProfileRecord* p = profile();
    if (!p) return SessionEdit::NoProfile;
    // Replaces the active profile's button records; no generation bump, so open tickets stay
    // current.
    fillDefaultButtons(*p);
    notify(SessionNotice::ButtonsChanged);
    return SessionEdit::Done;
}

// --- DPI stages, selector and light ---

DpiStageUpdate Session::stageNotification(std::uint32_t word, int controlId) {
    ProfileRecord* p = profile();
    // Ignored both when no profile is active and when the word is not taken; every other result
    // produces DpiChanged.
    if (!p) return DpiStageUpdate::Ignored;
    const DpiStageUpdate update = applyDpiStageNotification(*p, word, controlId);
    if (update != DpiStageUpdate::Ignored) notify(SessionNotice::DpiChanged);
    return update;
}

SessionEdit Session::setDpiColour(int stage, Colour colour) {
    ProfileRecord* p = profile();
    if (!p) return SessionEdit::NoProfile;
    // The stage is checked against kDpiStages. The colour itself is stored as given.
    if (stage < 0 || stage >= kDpiStages) return SessionEdit::BadIndex;
    p->dpiColors[stage] = colour;
    notify(SessionNotice::DpiChanged);
    return SessionEdit::Done;
}

SessionEdit Session::selectSelector(int index) {
    ProfileRecord* p = profile();
    if (!p) return SessionEdit::NoProfile;
    // Only 0..3 pass; an index of 4 returns BadIndex.
    if (index < 0 || index > 3) return SessionEdit::BadIndex;
    p->selectorIndex = index;
    notify(SessionNotice::DpiChanged);
    return SessionEdit::Done;
}

SessionEdit Session::lightCommand(bool (*apply)(ProfileRecord&, int), int commandId) {
    ProfileRecord* p = profile();
    if (!p) return SessionEdit::NoProfile;
    // Shared body of both light commands. The profile is checked first, so apply always gets a
    // record; apply returning false means it refused the command.
    if (!apply(*p, commandId)) return SessionEdit::BadValue;
    notify(SessionNotice::LightChanged);
    return SessionEdit::Done;
}

SessionEdit Session::lightEffectCommand(int commandId) {
    return lightCommand(&applyLightEffectCommand, commandId);
}

SessionEdit Session::lightOptionCommand(int commandId) {
    return lightCommand(&applyLightOptionCommand, commandId);
}

SessionEdit Session::setLightColour(Colour colour) {
    ProfileRecord* p = profile();
    if (!p) return SessionEdit::NoProfile;
    p->lightColor = colour;
    notify(SessionNotice::LightChanged);
    return SessionEdit::Done;
}

// --- Pointer settings ---

std::optional<PointerSettingsEditor::PartnerUpdate> Session::pointerSliderMoved(
    PointerSettingsEditor& editor, int sliderId, int value) {
    // profile() may be nullptr and is passed on as is. A notice follows only when the editor
    // returns an update.
    const auto update = editor.sliderMoved(profile(), sliderId, value);
    if (update) notify(SessionNotice::PointerChanged);
    return update;
}

std::optional<PointerSettingsEditor::PartnerUpdate> Session::pointerSpinReported(
    PointerSettingsEditor& editor, int spinId, int value) {
    const auto update = editor.spinReported(profile(), spinId, value);
    if (update) notify(SessionNotice::PointerChanged);
    return update;
}

SessionEdit Session::setPointerToggle(PointerToggle toggle, bool checked) {
    ProfileRecord* p = profile();
    if (!p) return SessionEdit::NoProfile;
    switch (toggle) {
        case PointerToggle::EnhancePrecision:
            setEnhancePrecision(*p, checked);
            break;
        case PointerToggle::WheelByPage:
            setWheelByPage(*p, checked);
            break;
        case PointerToggle::SensitivityLinked:
            setSensitivityLinked(*p, checked);
            break;
        // A value outside the three enumerators writes nothing and sends no notice.
        default:
            return SessionEdit::BadValue;
    }
    notify(SessionNotice::PointerChanged);
    return SessionEdit::Done;
}

// --- Macros ---

void Session::macrosEdited() {
    // The buttons are brought in line with the library before the notice, so listeners read
    // updated assignments.
    refreshMacroAssignments(*working_, macros_);
    notify(SessionNotice::MacrosChanged);
}

// The rename is already stored in the library; only the notice is sent.
void Session::macroRenamed() { notify(SessionNotice::MacroRenamed); }

int Session::importMacro(const MacroRecord& record) {
    MacroRecord imported = record;
    // The caller's record is not touched. Sanitizing before naming means the unique name is
    // derived from the cleaned name.
    imported.sanitize();
    imported.setName(macros_.uniqueImportName(imported.name()));
    macros_.append(imported);
    // The appended macro is last, so a library that held 3 macros returns 3.
    return macros_.count() - 1;
}

}  // namespace thrymax
