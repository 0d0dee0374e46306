// Button functions: the function table, the menus, labels, the left-click rule and what each
// choice writes into a button record or the profile.

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <set>
#include <string>

#include "settings/UsKeyboardLayout.h"
#include "settings/ButtonFunctions.h"
#include "settings/Defaults.h"

namespace thrymax {
namespace {

// Tests for button functions: the two-way table between menu command ids and stored function
// codes, the menus built from it, and the labels shown for a button record. They also cover the
// rule that a profile keeps a left-click button, and what the dialogs write into the active
// profile's record, driven in the order beginFunctionCommand, then finishKeyCombination or
// finishMacroChoice. Helpers give a default settings block and macros whose every event slot is
// filled. The light effect and light option commands and the delay before a menu may reopen are
// checked at the end.
constexpr std::uint8_t kUsageK = 0x0E;

// Starts every test from the default profiles. In these, button 0 of profile 0 holds the left
// click, which the left-click test asserts before relying on it.
SettingsBlock defaultBlock() {
    SettingsBlock block{};
    fillDefaults(block);
    return block;
}

// Fills all kMacroMaxEvents slots whatever eventCount says, with event k as {4 + k, 1, k}, so a
// copy that stops early or runs past the count shows. The repeat count 3 is what later appears in
// a button's macroParam.
MacroRecord macroNamed(std::u16string_view name, std::int32_t eventCount) {
    MacroRecord macro{};
    macro.setName(name);
    macro.repeatCount = 3;
    macro.eventCount = eventCount;
    for (int k = 0; k < kMacroMaxEvents; ++k) {
        macro.events[k] = {static_cast<std::uint8_t>(4 + k), 1, static_cast<std::uint16_t>(k)};
    }
    return macro;
}

// "Clear" means a zero count and name and event bytes equal to a value-initialized record.
// macroIndex, macroParam and the key fields are not looked at, so tests check those separately.
bool macroFieldsClear(const ButtonRecord& button) {
    static const ButtonRecord kZero{};
    return button.macroEventCount == 0 &&
           std::memcmp(button.macroName, kZero.macroName, sizeof button.macroName) == 0 &&
           std::memcmp(button.macroEvents, kZero.macroEvents, sizeof button.macroEvents) == 0;
}

// Each row is checked in both directions, so a code reached from two ids, or an id whose code
// leads back elsewhere, fails here.
TEST(ButtonFunctions, CommandsAndCodesMapBothWays) {
    const struct {
        int commandId;
        std::uint8_t code;
    } rows[] = {{1003, 1},  {1012, 4},  {1017, 5},  {1019, 6},  {1006, 7},  {1021, 13}, {1018, 16},
                {1057, 17}, {1013, 21}, {1016, 22}, {1036, 32}, {1038, 33}, {1047, 42}, {1049, 44},
                {1050, 46}, {1052, 48}, {1056, 52}, {1104, 64}, {1116, 76}};
    for (const auto& r : rows) {
        EXPECT_EQ(functionCodeForCommand(r.commandId), r.code) << r.commandId;
        EXPECT_EQ(commandIdForFunctionCode(r.code), r.commandId) << int(r.code);
    }
    // Ids of the range the table does not list assign the left click; others are no function.
    for (int id : {1000, 1001, 1020, 1024, 1051, 1103, 1500, 2000}) {
        EXPECT_EQ(functionCodeForCommand(id), kFunctionLeftClick) << id;
    }
    // The bounds are inclusive as the cases show: 1000 and 2000 give the left click, while 999 and
    // 2001 give 0, as do negative ids and the 3000 and 4000 ranges.
    for (int id : {999, 2001, 3001, 4001, -1}) EXPECT_EQ(functionCodeForCommand(id), 0) << id;
    // Codes without a command id.
    for (int code : {0, 45, 47, 53, 60, 63, 77, 255}) {
        // Code 0 and 255 are included, as are gaps between listed codes such as 45 and 47 beside
        // 44, 46 and 48.
        EXPECT_EQ(commandIdForFunctionCode(static_cast<std::uint8_t>(code)), 0) << code;
    }
    // Every listed code has one command id and every command one code.
    std::set<int> ids, codes;
    // The sets collapse repeats, so their sizes count distinct ids and distinct codes across the
    // whole table, not just the rows sampled above.
    for (int i = 0; i < functionCommandCount(); ++i) {
        ids.insert(functionCommands()[i].commandId);
        codes.insert(functionCommands()[i].code);
    }
    EXPECT_EQ(ids.size(), 63u);
    EXPECT_EQ(codes.size(), 63u);
}

TEST(ButtonFunctions, TheMenuOffersEachOfferedCommandOnce) {
    // The multiset keeps repeats, so an id offered both at top level and in a submenu, or in two
    // submenus, counts twice and fails the count check below.
    std::multiset<int> offered(std::begin(kFunctionMenuTopLevel), std::end(kFunctionMenuTopLevel));
    for (const FunctionSubmenu& submenu : kFunctionSubmenus) {
        // A caption id falls in the left-click range without being a table entry, so choosing a
        // caption could never assign a function of its own.
        EXPECT_EQ(functionCodeForCommand(submenu.captionId), kFunctionLeftClick)
            << "a caption is no function of its own";
        for (int k = 0; k < submenu.itemCount; ++k) offered.insert(submenu.items[k]);
    }
    // 56 of the table's 63 commands are on offer. The ids checked below, among them 1057, 1016,
    // 1049 and 1050 from the table rows, stay off every menu.
    EXPECT_EQ(offered.size(), 56u);
    for (int id : offered) {
        EXPECT_EQ(offered.count(id), 1u) << id;
        // The round trip shows every offered id is a real table entry. An id that only fell back
        // to the left click would come back as the left click's own command id, not itself.
        EXPECT_EQ(commandIdForFunctionCode(functionCodeForCommand(id)), id) << id;
    }
    for (int notOffered : {1057, 1016, 1014, 1015, 1048, 1049, 1050}) {
        EXPECT_EQ(offered.count(notOffered), 0u) << notOffered;
    }
}

// Plain codes label by text id, which is the command id (1 gives 1003, 44 gives 1049), and give no
// text. Code 5 builds text from the modifier bits in the order Ctrl, Shift, Alt, Win and the key
// name from the layout. Code 16 shows the stored macro name. Unlisted codes give neither.
TEST(ButtonFunctions, LabelsForEveryKindOfCode) {
    const UsKeyboardLayout us;
    // 23 characters leave the 24-character name array one zero to end on, since the record is
    // value-initialized.
    const std::u16string name23 = u"ABCDEFGHIJKLMNOPQRSTUVW";
    const struct {
        std::uint8_t code;
        std::uint8_t modifiers;
        std::uint8_t key;
        const char16_t* macroName;
        int textId;
        std::u16string text;
    } cases[] = {
        {1, 0, 0, u"", 1003, u""},
        {22, 0, 0, u"", 1016, u""},  // no menu offers it, yet it has its label
        {45, 0, 0, u"", 0, u""},     // codes without a command id: empty
        {60, 0, 0, u"", 0, u""},
        {0, 0, 0, u"", 0, u""},
        {200, 0, 0, u"", 0, u""},
        {17, 0, 0, u"", 1057, u""},
        {44, 0, 0, u"", 1049, u""},
        {5, kModifierCtrl | kModifierAlt, kUsageK, u"", 0, u"Ctrl+Alt+K"},
        {5, 0xFF, kUsageK, u"", 0, u"Ctrl+Shift+Alt+Win+K"},
        {16, 0, 0, name23.c_str(), 0, name23},
        {16, 0, 0, u"", 0, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        ButtonRecord button{};
        button.functionCode = c.code;
        button.modifiers = c.modifiers;
        button.keyCode = c.key;
        // The copy writes no terminator. Shorter names end at the first zero left by button{}, and
        // the empty name gives an empty label.
        std::u16string_view name(c.macroName);
        std::copy(name.begin(), name.end(), button.macroName);
        const LabelText label = buttonLabel(button, us);
        EXPECT_EQ(label.textId, c.textId);
        EXPECT_EQ(label.text, c.text);
    }
    // A name filling all 24 characters without terminator is read no further than its array.
    ButtonRecord full{};
    full.functionCode = kFunctionMacro;
    // Every slot is non-zero, so only the array's size can end the label.
    std::fill(std::begin(full.macroName), std::end(full.macroName), u'x');
    EXPECT_EQ(buttonLabel(full, us).text.size(), 24u);
}

// buttonLabel, keepsLeftClick and beginFunctionCommand together enforce that profile 0 keeps at
// least one left-click button, whichever button gets it first.
TEST(ButtonFunctions, LeftClickRuleInBothOrders) {
    SettingsBlock block = defaultBlock();
    const ButtonRecord& button0 = block.profiles[0].buttons[0];
    ASSERT_EQ(button0.functionCode, kFunctionLeftClick);

    // Button 0 holds the only left click: any other function for it is refused.
    for (int command : {1004, 1006, 1116, kCommandKeyCombination, kCommandMacro}) {
        // A refused choice writes nothing; the code stays the left click after each attempt.
        EXPECT_EQ(beginFunctionCommand(block, 0, command), FunctionChoice::Refused) << command;
        EXPECT_EQ(button0.functionCode, kFunctionLeftClick);
    }
    // Re-choosing the left click for the button that already holds it is allowed.
    EXPECT_EQ(beginFunctionCommand(block, 0, kCommandLeftClick), FunctionChoice::Assigned);

    // First another button takes the left click, then button 0 may change.
    EXPECT_EQ(beginFunctionCommand(block, 3, kCommandLeftClick), FunctionChoice::Assigned);
    EXPECT_EQ(beginFunctionCommand(block, 0, 1004), FunctionChoice::Assigned);
    EXPECT_EQ(button0.functionCode, 2);
    EXPECT_EQ(beginFunctionCommand(block, 3, 1004), FunctionChoice::Refused) << "now 3 is the last";

    // Button indices outside 0..19 never count as keeping the left click.
    EXPECT_FALSE(keepsLeftClick(block.profiles[0], 20, 1));
    EXPECT_FALSE(keepsLeftClick(block.profiles[0], -1, 1));
}

TEST(ButtonFunctions, KeyCombinationThenAnotherFunctionKeepsTheKeys) {
    SettingsBlock block = defaultBlock();
    // Button 4's default is code 8, which shortcutPreset treats as having no keys to offer.
    ButtonRecord& button = block.profiles[0].buttons[4];
    EXPECT_EQ(shortcutPreset(button).keyCode, 0) << "a button on code 8 starts empty";
    // Beginning only asks for the keys; nothing is written until finishKeyCombination.
    ASSERT_EQ(beginFunctionCommand(block, 4, kCommandKeyCombination),
              FunctionChoice::AskKeyCombination);
    ShortcutPreset keys;
    keys.keyCode = kUsageK;
    keys.ctrl = keys.alt = true;
    EXPECT_EQ(finishKeyCombination(block, 4, keys), FunctionChoice::Assigned);
    EXPECT_EQ(button.functionCode, kFunctionKeyCombination);
    EXPECT_EQ(button.modifiers, kModifierCtrl | kModifierAlt);
    EXPECT_EQ(button.keyCode, kUsageK);
    // A key combination sets the macro event count to 1 along with the keys.
    EXPECT_EQ(button.macroEventCount, 1);

    const ShortcutPreset preset = shortcutPreset(button);
    EXPECT_EQ(preset.keyCode, kUsageK);
    EXPECT_TRUE(preset.ctrl && preset.alt && !preset.shift && !preset.win);

    // Switching to command 1006 (code 7) leaves modifiers and key in place but zeroes the macro
    // fields, including the count of 1 set above. The preset is empty again because only the
    // key-combination code reads the stored keys.
    EXPECT_EQ(beginFunctionCommand(block, 4, 1006), FunctionChoice::Assigned);
    EXPECT_EQ(button.functionCode, 7);
    EXPECT_EQ(button.modifiers, kModifierCtrl | kModifierAlt) << "kept";
    EXPECT_EQ(button.keyCode, kUsageK) << "kept";
    EXPECT_TRUE(macroFieldsClear(button));
    EXPECT_EQ(shortcutPreset(button).keyCode, 0) << "code 7 starts the dialog empty";
}

// finishMacroChoice's fourth argument ends up in macroPlayMode and its fifth in macroIndex, the
// library position. The macro's repeat count is copied to macroParam, and its event count is
// clamped to kMacroMaxEvents before events are copied.
TEST(ButtonFunctions, MacroChoiceCopiesTheMacroWithTheUsableEventCount) {
    MacroLibrary library;
    library.append(macroNamed(u"First", 2));
    library.append(macroNamed(u"ABCDEFGHIJKLMNOPQRSTUVW", 300));  // 23 characters, damaged count
    SettingsBlock block = defaultBlock();
    ButtonRecord& button = block.profiles[0].buttons[5];

    // With no macro chosen yet, the preset's index is -1, meaning none selected.
    EXPECT_EQ(macroChoicePreset(button).libraryIndex, -1);
    ASSERT_EQ(beginFunctionCommand(block, 5, kCommandMacro), FunctionChoice::AskMacro);
    EXPECT_EQ(finishMacroChoice(block, library, 5, 2, 1), FunctionChoice::Assigned);
    EXPECT_EQ(button.functionCode, kFunctionMacro);
    // The stored count 300 is cut to kMacroMaxEvents, so the copy never reads past the event
    // array.
    EXPECT_EQ(button.macroEventCount, kMacroMaxEvents);
    // This overload needs no keyboard layout; the label is the macro name copied into the button.
    EXPECT_EQ(std::u16string(buttonLabel(button).text), u"ABCDEFGHIJKLMNOPQRSTUVW");
    EXPECT_EQ(button.macroParam, 3);
    EXPECT_EQ(button.macroPlayMode, 2);
    EXPECT_EQ(button.macroIndex, 1);
    // The copied events equal the library record's, byte for byte, over the compared span.
    EXPECT_EQ(std::memcmp(button.macroEvents, library.macroAt(1)->events, 160), 0);
    EXPECT_EQ(macroChoicePreset(button).libraryIndex, 1);
    EXPECT_EQ(macroChoicePreset(button).playMode, 2);

    // A position that names no macro gives the button its default code and clears the copy.
    EXPECT_EQ(finishMacroChoice(block, library, 5, 1, 7), FunctionChoice::Assigned);
    EXPECT_EQ(button.functionCode, defaultFunctionCode(5));
    EXPECT_TRUE(macroFieldsClear(button));
    EXPECT_EQ(button.macroIndex, 7);
    EXPECT_EQ(button.macroParam, 3) << "kept, as for any other code";
}

// The finish calls find the button again through currentProfile and recheck the left-click rule at
// that moment. They never reuse what was found when the dialog began, so a reload between the two
// steps decides the outcome.
TEST(ButtonFunctions, ADialogAnsweredAfterAReloadLooksTheButtonUpAgain) {
    MacroLibrary library;
    library.append(macroNamed(u"Jump", 2));
    ShortcutPreset keys;
    keys.keyCode = kUsageK;

    // The reload left no valid profile: nothing is written.
    SettingsBlock block = defaultBlock();
    ASSERT_EQ(beginFunctionCommand(block, 3, kCommandKeyCombination),
              FunctionChoice::AskKeyCombination);
    // Profile 7 does not exist, so both finish calls return Ignored and the block is unchanged
    // byte for byte.
    block.currentProfile = 7;
    const SettingsBlock before = block;
    EXPECT_EQ(finishKeyCombination(block, 3, keys), FunctionChoice::Ignored);
    EXPECT_EQ(finishMacroChoice(block, library, 3, 0, 0), FunctionChoice::Ignored);
    EXPECT_EQ(std::memcmp(&before, &block, sizeof block), 0);

    // The reload made button 3 the only left click: the rule refuses now.
    block = defaultBlock();
    ASSERT_EQ(beginFunctionCommand(block, 3, kCommandMacro), FunctionChoice::AskMacro);
    // Button 0 is moved off the left click and button 3 is given it directly, so button 3 is now
    // the only one. Both finishes are refused and button 3 stays the left click.
    block.profiles[0].buttons[0].functionCode = 2;
    block.profiles[0].buttons[3].functionCode = kFunctionLeftClick;
    EXPECT_EQ(finishMacroChoice(block, library, 3, 0, 0), FunctionChoice::Refused);
    EXPECT_EQ(finishKeyCombination(block, 3, keys), FunctionChoice::Refused);
    EXPECT_EQ(block.profiles[0].buttons[3].functionCode, kFunctionLeftClick);

    // The reload switched profiles: the record of the now active profile is written.
    block = defaultBlock();
    // No dialog was begun here: finishKeyCombination writes profile 2's button 3 and leaves
    // profile 0's at its default.
    block.currentProfile = 2;
    EXPECT_EQ(finishKeyCombination(block, 3, keys), FunctionChoice::Assigned);
    EXPECT_EQ(block.profiles[2].buttons[3].functionCode, kFunctionKeyCombination);
    EXPECT_EQ(block.profiles[0].buttons[3].functionCode, defaultFunctionCode(3));
}

TEST(ButtonFunctions, NoProfileOrNoButtonChangesNothing) {
    // Values past the last profile, negative values and the largest int all mean there is no
    // active profile. Even re-choosing the left click is ignored and nothing changes.
    for (std::int32_t current : {7, -1, 5, 0x7FFFFFFF}) {
        SettingsBlock block = defaultBlock();
        block.currentProfile = current;
        const SettingsBlock before = block;
        EXPECT_EQ(activeButton(block, 0), nullptr);
        EXPECT_EQ(beginFunctionCommand(block, 0, 1004), FunctionChoice::Ignored);
        EXPECT_EQ(beginFunctionCommand(block, 0, kCommandLeftClick), FunctionChoice::Ignored);
        EXPECT_EQ(std::memcmp(&before, &block, sizeof block), 0) << current;
    }
    SettingsBlock block = defaultBlock();
    // Button indices below 0 or from 20 up have no record; 19 is the last one, as the final check
    // shows.
    for (int button : {-1, 20, 200}) {
        EXPECT_EQ(activeButton(block, button), nullptr);
        EXPECT_EQ(beginFunctionCommand(block, button, 1004), FunctionChoice::Ignored);
        EXPECT_EQ(finishKeyCombination(block, button, {}), FunctionChoice::Ignored);
    }
    // 3001 is a light command, outside the function range, so it is ignored rather than assigned.
    EXPECT_EQ(beginFunctionCommand(block, 2, 3001), FunctionChoice::Ignored) << "not a function";
    EXPECT_EQ(activeButton(block, 19), &block.profiles[0].buttons[19]);
}

TEST(ButtonFunctions, LightCommandsAndLabels) {
    const struct {
        int commandId;
        std::int32_t effect;
    } effects[] = {{3001, 5}, {3002, 0}, {3003, 1}, {3004, 2},  {3005, 3},
                   {3006, 4}, {3007, 1}, {3010, 1}, {3000, -1}, {3011, -1}};
    for (const auto& e : effects) EXPECT_EQ(lightEffectForCommand(e.commandId), e.effect);

    SettingsBlock block = defaultBlock();
    ProfileRecord& profile = block.profiles[0];
    // Effect 0 uses the colour menu, so option commands set lightColorIndex: 4004 gives index 3.
    // Stored index 10 labels as text 1089.
    profile.lightEffect = 0;
    profile.lightColorIndex = 10;
    EXPECT_EQ(lightOptionLabel(profile).textId, 1089);
    EXPECT_EQ(lightOptionMenuFor(profile.lightEffect), LightOptionMenu::Colours);
    EXPECT_TRUE(applyLightOptionCommand(profile, 4004));
    EXPECT_EQ(profile.lightColorIndex, 3);

    // Effect 5 labels as 168, has no option menu and shows the fixed option text 1079.
    EXPECT_TRUE(applyLightEffectCommand(profile, 3001));
    EXPECT_EQ(lightEffectLabel(profile.lightEffect).textId, 168);
    EXPECT_EQ(lightOptionLabel(profile).textId, 1079);
    EXPECT_EQ(lightOptionMenuFor(profile.lightEffect), LightOptionMenu::None);
    // An option command is no effect command; it is rejected and the effect stays 5.
    EXPECT_FALSE(applyLightEffectCommand(profile, 4001));
    EXPECT_EQ(profile.lightEffect, 5);

    // Rates for every other effect.
    const struct {
        int commandId;
        std::int32_t rate;
        int textId;
        const char16_t* text;
    } rates[] = {{4001, 4, 1090, u""},
                 {4002, 2, 1091, u""},
                 {4003, 1, 1092, u""},
                 {4004, 0, 0, u"0"},
                 {4020, 0, 0, u"0"}};
    // Effect 2 uses the rate menu. Rates 4, 2 and 1 have texts 1090 to 1092; rate 0, reached by
    // 4004 and also by 4020, is shown as the digit text "0".
    profile.lightEffect = 2;
    for (const auto& r : rates) {
        SCOPED_TRACE(r.commandId);
        EXPECT_TRUE(applyLightOptionCommand(profile, r.commandId));
        EXPECT_EQ(profile.lightRate, r.rate);
        EXPECT_EQ(lightOptionLabel(profile).textId, r.textId);
        EXPECT_EQ(lightOptionLabel(profile).text, r.text);
    }
    // 4021 is past the rate commands; it is rejected and the rate from 4020 stays.
    EXPECT_FALSE(applyLightOptionCommand(profile, 4021));
    EXPECT_EQ(profile.lightRate, 0);

    // Stored values that name no text give an empty label, never a text number off the table.
    profile.lightEffect = 0;
    // Colour indices past 10, or negative, give an empty label rather than a text id outside the
    // table.
    for (std::int32_t index : {200, 11, -1}) {
        profile.lightColorIndex = index;
        EXPECT_EQ(lightOptionLabel(profile).textId, 0) << index;
        EXPECT_EQ(lightOptionLabel(profile).text, u"") << index;
    }
    const struct {
        std::int32_t effect;
        int textId;
    } effectLabels[] = {{0, 169}, {1, 170}, {2, 171}, {3, 172},
                        {4, 173}, {5, 168}, {6, 0},   {-1, 0}};
    // Effects 0 to 4 label as 169 to 173 and effect 5 as 168; 6 and -1 give no text id.
    for (const auto& l : effectLabels) EXPECT_EQ(lightEffectLabel(l.effect).textId, l.textId);
}

// A menu may reopen only when more than 200 ms have passed since it closed: 200 is refused, 201
// allowed. The difference is taken in unsigned 32-bit arithmetic, so across a wrap 100 minus
// 0xFFFFFF00 is 356 and allowed, while 50 minus 0xFFFFFFF0 is 66 and refused.
TEST(ButtonFunctions, MenusReopenOnlyAfterTheDelay) {
    const struct {
        std::uint32_t now, lastClose;
        bool mayOpen;
    } cases[] = {{1150, 1000, false},
                 {1200, 1000, false},
                 {1201, 1000, true},
                 {100, 0xFFFFFF00u, true},  // the tick count wrapped: 356 ms
                 {50, 0xFFFFFFF0u, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(menuMayOpen(c.now, c.lastClose), c.mayOpen) << c.now << " " << c.lastClose;
    }
}

}  // namespace
}  // namespace thrymax
