// The settings session: its checked edits (what each refuses and what it stores as given), the
// change notices and the generation a dialog checks, the device state and the reload.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "settings/ChangeFlags.h"
#include "settings/Defaults.h"
#include "settings/Session.h"

namespace thrymax {
namespace {

// Each call returns a fresh heap block with the factory defaults, so every test can change its own
// copy freely.
std::unique_ptr<SettingsBlock> defaultBlock() {
    auto block = std::make_unique<SettingsBlock>();
    fillDefaults(*block);
    return block;
}

// A session started from the factory defaults, with every notice it sends recorded.
struct Fixture {
    Session session;
    std::vector<SessionNotice> notices;
    // takeSnapshot stores the block as the last known state, and reload copies it into the working
    // block. The listener is added only afterwards, so the startup Reloaded notice is not recorded
    // and each test sees only the notices of its own edits.
    Fixture() {
        session.takeSnapshot(*defaultBlock());
        session.reload();
        session.listen([this](SessionNotice n) { notices.push_back(n); });
    }
    // Compares the whole working block byte for byte, so a change in any field makes it false.
    bool sameAs(const SettingsBlock& block) const {
        return std::memcmp(&session.working(), &block, sizeof block) == 0;
    }
};

// A macro with the given name and repeat count and two events on usage 0x0E. The repeat count is
// what a button that plays the macro takes as macroParam.
MacroRecord macroNamed(std::u16string_view name, std::int32_t repeat) {
    MacroRecord macro{};
    macro.setName(name);
    macro.repeatCount = repeat;
    macro.eventCount = 2;
    macro.events[0] = {0x0E, 1, 0};
    macro.events[1] = {0x0E, 0, 0};
    return macro;
}

// Packs a stage notification: the change kind goes in the high 16 bits and its value in the low
// 16, so Value with 0xFFFF gives (kind << 16) | 0xFFFF.
std::uint32_t word(DpiStageChange kind, std::uint32_t low) {
    return (static_cast<std::uint32_t>(kind) << 16) | low;
}

// Every refused edit leaves the working block as it was and sends no notice. The cases mark the
// valid ranges: profiles 0 to 4, stage colours 0 to 7 and selectors 0 to 3. Command ids out of
// range give BadValue instead of BadIndex.
TEST(Session, RefusedEditsChangeNothingAndSayNothing) {
    struct Case {
        const char* name;
        std::function<SessionEdit(Session&)> edit;
        SessionEdit expected;
    };
    const Case cases[] = {
        {"profile -1", [](Session& s) { return s.selectProfile(-1); }, SessionEdit::BadIndex},
        {"profile 5", [](Session& s) { return s.selectProfile(5); }, SessionEdit::BadIndex},
        {"stage colour -1", [](Session& s) { return s.setDpiColour(-1, 0xFF); },
         SessionEdit::BadIndex},
        {"stage colour 8", [](Session& s) { return s.setDpiColour(8, 0xFF); },
         SessionEdit::BadIndex},
        {"selector -1", [](Session& s) { return s.selectSelector(-1); }, SessionEdit::BadIndex},
        {"selector 4", [](Session& s) { return s.selectSelector(4); }, SessionEdit::BadIndex},
        {"light effect 3000", [](Session& s) { return s.lightEffectCommand(3000); },
         SessionEdit::BadValue},
        {"light option 4021", [](Session& s) { return s.lightOptionCommand(4021); },
         SessionEdit::BadValue},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The copy is taken before the edit so that a change in any field shows.
        const auto before = std::make_unique<SettingsBlock>(f.session.working());
        EXPECT_EQ(c.edit(f.session), c.expected) << c.name;
        EXPECT_TRUE(f.sameAs(*before)) << c.name;
        EXPECT_TRUE(f.notices.empty()) << c.name;
    }
}

// A currentProfile outside 0 to 4 means there is no active profile. Every edit then refuses in its
// own way, with NoProfile, Ignored or false, and there is no write and no notice.
TEST(Session, WithoutAnActiveProfileNoEditWrites) {
    auto stored = defaultBlock();
    stored->currentProfile = 7;  // the monitor or the file may hold any value
    Session session;
    session.takeSnapshot(*stored);
    session.reload();
    std::vector<SessionNotice> notices;
    session.listen([&](SessionNotice n) { notices.push_back(n); });
    PointerSettingsEditor pointer;
    pointer.refresh(nullptr);

    EXPECT_EQ(session.resetButtons(), SessionEdit::NoProfile);
    EXPECT_EQ(session.setDpiColour(0, 1), SessionEdit::NoProfile);
    EXPECT_EQ(session.setLightColour(1), SessionEdit::NoProfile);
    EXPECT_EQ(session.selectSelector(1), SessionEdit::NoProfile);
    EXPECT_EQ(session.lightEffectCommand(3001), SessionEdit::NoProfile);
    EXPECT_EQ(session.setPointerToggle(Session::PointerToggle::WheelByPage, true),
              SessionEdit::NoProfile);
    EXPECT_EQ(session.stageNotification(word(DpiStageChange::Value, 9), 500),
              DpiStageUpdate::Ignored);
    EXPECT_FALSE(session.pointerSliderMoved(pointer, kPointerSpeedSliderId, 5));
    EXPECT_EQ(session.chooseFunction(3, 1004), FunctionChoice::Ignored);
    EXPECT_EQ(std::memcmp(&session.working(), stored.get(), sizeof(SettingsBlock)), 0);
    EXPECT_TRUE(notices.empty());
}

// None of these values is checked against what a control offers; the session stores them as given,
// in profile 0.
TEST(Session, ValuesTheControlsGiveAreStoredAsGiven) {
    Fixture f;
    // A reference into the working block, so each expectation reads the state left by the edit
    // just before it.
    const ProfileRecord& p = f.session.working().profiles[0];
    // A DPI value keeps its low 16 bits, far beyond what a row offers.
    EXPECT_EQ(f.session.stageNotification(word(DpiStageChange::Value, 0xFFFF), 501),
              DpiStageUpdate::Stored);
    // The second argument is the control id: 501 addresses stage 1, 502 stage 2 and 504 stage 4,
    // as the expectations show.
    EXPECT_EQ(p.dpiValues[1], 0xFFFF);
    EXPECT_EQ(f.session.stageNotification(word(DpiStageChange::Enabled, 0), 502),
              DpiStageUpdate::Stored);
    EXPECT_EQ(p.dpiEnabled[2], 0);
    EXPECT_EQ(f.session.stageNotification(word(DpiStageChange::Selected, 0), 504),
              DpiStageUpdate::StageSelected);
    // A Selected notice makes that control's stage the current one and answers StageSelected
    // instead of Stored.
    EXPECT_EQ(p.currentDpiStage, 4);
    // Any colour word, hidden stages too.
    EXPECT_EQ(f.session.setDpiColour(7, 0xFFFFFFFFu), SessionEdit::Done);
    EXPECT_EQ(p.dpiColors[7], 0xFFFFFFFFu);
    EXPECT_EQ(f.session.setLightColour(0x00123456), SessionEdit::Done);
    EXPECT_EQ(p.lightColor, 0x00123456u);
    EXPECT_EQ(f.session.selectSelector(3), SessionEdit::Done);
    EXPECT_EQ(p.selectorIndex, 3);
    // A pointer control's value goes in as the editor takes it.
    PointerSettingsEditor pointer;
    pointer.refresh(&p);
    // The answer names the partner control, the wheel-lines slider for this spin, while the
    // reported 9 is stored as is.
    const auto partner = f.session.pointerSpinReported(pointer, kWheelLinesSpinId, 9);
    // The assertion stops the test before partner is dereferenced when no partner came back.
    ASSERT_TRUE(partner);
    EXPECT_EQ(partner->controlId, kWheelLinesSliderId);
    EXPECT_EQ(p.wheelLines, 9);
    // Turning enhanced precision on also sets accelValue to 8 in the same edit.
    EXPECT_EQ(f.session.setPointerToggle(Session::PointerToggle::EnhancePrecision, true),
              SessionEdit::Done);
    EXPECT_EQ(p.enhancePrecision, 1);
    EXPECT_EQ(p.accelValue, 8);
}

// Each edit sends exactly one notice. Only the edits that replace the shown data (another profile,
// a profile file, the defaults or a reload) move the generation.
TEST(Session, EachEditSaysWhatChanged) {
    struct Case {
        const char* name;
        std::function<void(Session&)> edit;
        SessionNotice notice;
        bool replacesData;  // the generation moves
    };
    const Case cases[] = {
        {"function", [](Session& s) { s.chooseFunction(3, 1004); }, SessionNotice::ButtonsChanged,
         false},
        {"reset buttons", [](Session& s) { s.resetButtons(); }, SessionNotice::ButtonsChanged,
         false},
        {"stage", [](Session& s) { s.stageNotification(word(DpiStageChange::Value, 8), 500); },
         SessionNotice::DpiChanged, false},
        {"selector", [](Session& s) { s.selectSelector(2); }, SessionNotice::DpiChanged, false},
        {"light", [](Session& s) { s.lightEffectCommand(3002); }, SessionNotice::LightChanged,
         false},
        {"pointer",
         [](Session& s) { s.setPointerToggle(Session::PointerToggle::SensitivityLinked, true); },
         SessionNotice::PointerChanged, false},
        {"macros", [](Session& s) { s.macrosEdited(); }, SessionNotice::MacrosChanged, false},
        {"macro name", [](Session& s) { s.macroRenamed(); }, SessionNotice::MacroRenamed, false},
        {"device state", [](Session& s) { s.takeDeviceState(nullptr); }, SessionNotice::DeviceState,
         false},
        {"profile", [](Session& s) { s.selectProfile(2); }, SessionNotice::ProfileShown, true},
        {"profile file", [](Session& s) { s.profileFileTaken(); }, SessionNotice::ProfileShown,
         true},
        {"defaults", [](Session& s) { s.restoreDefaults(); }, SessionNotice::DefaultsRestored,
         true},
        {"reload", [](Session& s) { s.reload(); }, SessionNotice::Reloaded, true},
    };
    for (const Case& c : cases) {
        Fixture f;
        const std::uint64_t generation = f.session.generation();
        c.edit(f.session);
        ASSERT_EQ(f.notices.size(), 1u) << c.name;
        EXPECT_EQ(f.notices[0], c.notice) << c.name;
        EXPECT_EQ(f.session.generation() != generation, c.replacesData) << c.name;
    }
}

TEST(Session, AListenerThatLeavesHearsNoMore) {
    Fixture f;
    int heard = 0;
    // listen returns an id that unlisten takes. After it, only the fixture's own listener hears
    // the second switch, so this counter stays at 1.
    const int id = f.session.listen([&](SessionNotice) { ++heard; });
    f.session.selectProfile(1);
    f.session.unlisten(id);
    f.session.selectProfile(2);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(f.notices.size(), 2u) << "the other listener still hears";
}

// A button holding the profile's only left click cannot be given another function, and a dialog's
// answer goes through that check again when it arrives.
TEST(Session, TheLeftClickRuleHoldsAndADialogAnswerIsCheckedAgainAfterAReload) {
    Fixture f;
    ShortcutPreset keys;
    keys.keyCode = 0x0E;
    // Button 0 holds the only left click.
    EXPECT_EQ(f.session.chooseFunction(0, 1004), FunctionChoice::Refused);
    EXPECT_EQ(f.session.working().profiles[0].buttons[0].functionCode, kFunctionLeftClick);

    // Opened for button 3; the monitor's reload made it the only left click meanwhile.
    ASSERT_EQ(f.session.chooseFunction(3, kCommandKeyCombination),
              FunctionChoice::AskKeyCombination);
    // The takeSnapshot and reload below move the generation, which is why this ticket is no longer
    // current afterwards.
    const Session::Ticket ticket = f.session.ticketFor(3);
    auto monitor = defaultBlock();
    monitor->profiles[0].buttons[0].functionCode = 2;
    monitor->profiles[0].buttons[3].functionCode = kFunctionLeftClick;
    f.session.takeSnapshot(*monitor);
    f.session.reload();
    EXPECT_FALSE(f.session.isCurrent(ticket));
    // The late answer is checked against the reloaded data. Button 3 now holds the only left
    // click, so the key combination is refused and the button keeps its left click.
    EXPECT_EQ(f.session.finishKeyCombination(ticket, keys), FunctionChoice::Refused);
    EXPECT_EQ(f.session.working().profiles[0].buttons[3].functionCode, kFunctionLeftClick);

    // Opened on profile 0, answered after a switch to profile 2: the same button of profile 2.
    const Session::Ticket second = f.session.ticketFor(4);
    // The ticket keeps the button index, not the profile. After the switch, the answer lands on
    // button 4 of profile 2, the active one, and profile 0's button 4 keeps its factory function.
    f.session.selectProfile(2);
    EXPECT_EQ(f.session.finishKeyCombination(second, keys), FunctionChoice::Assigned);
    EXPECT_EQ(f.session.working().profiles[2].buttons[4].functionCode, kFunctionKeyCombination);
    EXPECT_EQ(f.session.working().profiles[0].buttons[4].functionCode, defaultFunctionCode(4));

    // Nothing replaced: the answer is written at once.
    const Session::Ticket third = f.session.ticketFor(5);
    EXPECT_TRUE(f.session.isCurrent(third));
    f.session.macroLibrary().append(macroNamed(u"Jump", 3));
    // Play mode 1 and macro index 0, the only macro. The button stores the mode and takes the
    // macro's repeat count, 3, as macroParam.
    EXPECT_EQ(f.session.finishMacroChoice(third, 1, 0), FunctionChoice::Assigned);
    const ButtonRecord& b5 = f.session.working().profiles[2].buttons[5];
    EXPECT_EQ(b5.functionCode, kFunctionMacro);
    EXPECT_EQ(b5.macroPlayMode, 1);
    EXPECT_EQ(b5.macroParam, 3);
}

// takeDeviceState copies only currentDpiStage and selectorIndex from the monitor's active profile
// into the same working profile. It keeps other unapplied edits and stores the whole monitor block
// as the snapshot.
TEST(Session, TheDeviceStateKeepsTheEditsAndTakesOnlyItsTwoFields) {
    Fixture f;
    f.session.setLightColour(0x00ABCDEF);  // an unapplied edit
    auto monitor = defaultBlock();
    monitor->currentProfile = 0;
    monitor->profiles[0].currentDpiStage = 3;
    monitor->profiles[0].selectorIndex = 2;
    monitor->profiles[0].lightColor = 0x00FF00;  // not taken
    monitor->profiles[1].currentDpiStage = 4;    // not the monitor's active profile
    EXPECT_EQ(f.session.takeDeviceState(monitor.get()), SessionEdit::Done);
    const ProfileRecord& p = f.session.working().profiles[0];
    EXPECT_EQ(p.currentDpiStage, 3);
    EXPECT_EQ(p.selectorIndex, 2);
    EXPECT_EQ(p.lightColor, 0x00ABCDEFu);
    EXPECT_NE(f.session.working().profiles[1].currentDpiStage, 4);
    EXPECT_EQ(std::memcmp(&f.session.snapshot(), monitor.get(), sizeof(SettingsBlock)), 0);

    // A monitor block with no active profile: nothing is copied.
    monitor->currentProfile = 9;
    monitor->profiles[0].selectorIndex = 1;
    f.notices.clear();
    // The answer is NoProfile and no notice is sent, so the selector index set earlier, 2, stays.
    EXPECT_EQ(f.session.takeDeviceState(monitor.get()), SessionEdit::NoProfile);
    EXPECT_EQ(p.selectorIndex, 2);
    EXPECT_TRUE(f.notices.empty());
}

TEST(Session, AReloadDropsTheEdits) {
    Fixture f;
    f.session.setLightColour(0x00ABCDEF);
    // reload copies the snapshot over the working block, so the unapplied colour edit is lost.
    f.session.reload();
    EXPECT_EQ(std::memcmp(&f.session.working(), &f.session.snapshot(), sizeof(SettingsBlock)), 0);
}

// macrosEdited rewrites every button that carries a macro from the library. The new repeat count
// reaches macroParam, and a removed macro sends the button back to its factory function.
TEST(Session, ButtonsCarryingAnEditedMacroFollowIt) {
    Fixture f;
    f.session.macroLibrary().append(macroNamed(u"Jump", 3));
    // Play mode 0 with macro 0, on button 6 of profile 0.
    ASSERT_EQ(f.session.finishMacroChoice(f.session.ticketFor(6), 0, 0), FunctionChoice::Assigned);
    f.session.macroLibrary().macroAt(0)->repeatCount = 9;
    f.notices.clear();
    f.session.macrosEdited();
    EXPECT_EQ(f.session.working().profiles[0].buttons[6].macroParam, 9);
    ASSERT_EQ(f.notices.size(), 1u);
    EXPECT_EQ(f.notices[0], SessionNotice::MacrosChanged);

    // The macro goes: the button takes its factory function.
    f.session.macroLibrary().remove(0);
    f.session.macrosEdited();
    EXPECT_EQ(f.session.working().profiles[0].buttons[6].functionCode, defaultFunctionCode(6));
}

// An imported name that matches an existing one when case is ignored gets a number appended, here
// jump1. An event count above kMacroMaxEvents is cut down to it, and the new index is returned.
TEST(Session, AnImportedMacroTakesANameNoOtherHas) {
    Fixture f;
    f.session.macroLibrary().append(macroNamed(u"Jump", 1));
    MacroRecord imported = macroNamed(u"jump", 2);
    imported.eventCount = 1000;  // a damaged file
    const int index = f.session.importMacro(imported);
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(f.session.macros().macroAt(1)->name() == u"jump1");
    EXPECT_EQ(f.session.macros().macroAt(1)->eventCount, kMacroMaxEvents);
}

// prepareApply(false) sets change flags only where the working block differs from the snapshot,
// while prepareApply(true) sets all of them. applied() then makes the snapshot equal the working
// block.
TEST(Session, ApplyFlagsComeFromTheSnapshotUnlessReady) {
    Fixture f;
    f.session.chooseFunction(3, 1004);
    const SettingsBlock& sent = f.session.prepareApply(false);
    EXPECT_EQ(sent.allChanged, 0);
    // Only button 3 of profile 0 was edited, so only its flag is set.
    EXPECT_EQ(sent.buttonChanged[0][3], 1);
    EXPECT_EQ(sent.buttonChanged[0][4], 0);
    f.session.applied();
    EXPECT_EQ(std::memcmp(&f.session.working(), &f.session.snapshot(), sizeof(SettingsBlock)), 0);

    f.session.restoreDefaults();
    const SettingsBlock& all = f.session.prepareApply(true);
    EXPECT_EQ(all.allChanged, 1);
    // The last profile's last button and a performance flag show that the true argument sets every
    // flag.
    EXPECT_EQ(all.buttonChanged[4][19], 1);
    EXPECT_EQ(all.perfChanged[2], 1);
}

}  // namespace
}  // namespace thrymax
