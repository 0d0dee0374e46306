/*
 * Maps menu command ids to the function codes stored in button records, and edits the active
 * profile's buttons and light settings from menu commands. Key combinations and macros take two
 * steps: beginFunctionCommand checks the choice and either assigns it or asks for details, and
 * finishKeyCombination or finishMacroChoice then writes them. Each assigning path first asks
 * keepsLeftClick whether some button of the profile would still carry the left click, and refuses
 * otherwise. Labels carry either a text id or literal text.
 */
#include "settings/ButtonFunctions.h"

#include <cstring>

#include "settings/KeyCodeTable.h"
#include "settings/Defaults.h"
#include "settings/SystemPlatform.h"
#include "settings/Utf16Text.h"

namespace thrymax {

namespace {

// Each row pairs a command id with its function code; lookups scan it linearly, and
// commandIdForFunctionCode returns the first row with a matching code.
constexpr FunctionCommand kFunctionTable[] = {
    {1003, 1},  {1004, 2},  {1005, 3},  {1012, 4},  {1017, 5},  {1019, 6},  {1006, 7},  {1007, 8},
    {1008, 9},  {1009, 10}, {1010, 11}, {1011, 12}, {1021, 13}, {1022, 14}, {1023, 15}, {1018, 16},
    {1057, 17}, {1025, 18}, {1026, 19}, {1027, 20}, {1013, 21}, {1016, 22}, {1014, 23}, {1015, 24},
    {1029, 25}, {1030, 26}, {1031, 27}, {1032, 28}, {1033, 29}, {1034, 30}, {1035, 31}, {1036, 32},
    {1038, 33}, {1039, 34}, {1040, 35}, {1041, 36}, {1042, 37}, {1043, 38}, {1044, 39}, {1045, 40},
    {1046, 41}, {1047, 42}, {1048, 43}, {1049, 44}, {1050, 46}, {1052, 48}, {1053, 49}, {1054, 50},
    {1055, 51}, {1056, 52}, {1104, 64}, {1105, 65}, {1106, 66}, {1107, 67}, {1108, 68}, {1109, 69},
    {1110, 70}, {1111, 71}, {1112, 72}, {1113, 73}, {1114, 74}, {1115, 75}, {1116, 76},
};

// lightOptionLabel adds the colour index to this id, so colour texts must stay consecutive.
constexpr int kColourLabelFirstText = 1079;

}  // namespace

const int kFunctionMenuTopLevel[kFunctionMenuTopLevelCount] = {
    1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1017, 1018, 1019};

// Each row holds the submenu's own id, how many items it uses, then those item ids in menu order,
// which need not be numeric order.
const FunctionSubmenu kFunctionSubmenus[kFunctionSubmenuCount] = {
    {1020, 3, {1021, 1022, 1023}},
    {1024, 3, {1025, 1026, 1027}},
    {1028, 8, {1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036}},
    {1037, 10, {1040, 1041, 1042, 1043, 1045, 1046, 1047, 1044, 1038, 1039}},
    {1051, 5, {1052, 1053, 1054, 1055, 1056}},
    {1103, 13, {1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116}},
};

const MenuItem kLightEffectMenu[kLightEffectMenuCount] = {
    {3001, 168}, {3002, 169}, {3003, 170}, {3004, 171}};

const MenuItem kLightColourMenu[kLightColourMenuCount] = {
    {4001, 1079}, {4002, 1080}, {4003, 1081}, {4004, 1082}, {4005, 1083}, {4006, 1084},
    {4007, 1085}, {4008, 1086}, {4009, 1087}, {4010, 1088}, {4011, 1089}};

const MenuItem kLightRateMenu[kLightRateMenuCount] = {{4001, 1090}, {4002, 1091}, {4003, 1092}};

const FunctionCommand* functionCommands() { return kFunctionTable; }

int functionCommandCount() {
    // Derived from the array size, so adding rows needs no other change.
    return static_cast<int>(sizeof kFunctionTable / sizeof *kFunctionTable);
}

std::uint8_t functionCodeForCommand(int commandId) {
    // Ids outside the range give 0, which beginFunctionCommand treats as ignored; an id inside the
    // range without a row gives the left click instead.
    if (commandId < kFunctionCommandFirst || commandId > kFunctionCommandLast) return 0;
    for (const FunctionCommand& row : kFunctionTable) {
        if (row.commandId == commandId) return row.code;
    }
    return kFunctionLeftClick;
}

int commandIdForFunctionCode(std::uint8_t code) {
    for (const FunctionCommand& row : kFunctionTable) {
        if (row.code == code) return row.commandId;
    }
    // Codes without a row give 0, which buttonLabel passes on as the text id.
    return 0;
}

LabelText buttonLabel(const ButtonRecord& button, const KeyboardLayout& layout) {
    LabelText label;
    // Key combinations and macros are labelled with literal text; every other code with the text
    // id of its menu command.
    switch (button.functionCode) {
        case kFunctionKeyCombination:
            label.text = keyComboLabel(button.modifiers, button.keyCode, layout);
            break;
        case kFunctionMacro:
            label.text = std::u16string(fieldText(button.macroName, kButtonMacroNameChars));
            break;
        default:
            label.textId = commandIdForFunctionCode(button.functionCode);
            break;
    }
    return label;
}

LabelText buttonLabel(const ButtonRecord& button) {
    return buttonLabel(button, systemKeyboardLayout());
}

ButtonRecord* activeButton(SettingsBlock& block, int index) {
    ProfileRecord* profile = activeProfile(block);
    // Null when there is no active profile or the index lies outside 0..kButtonsPerProfile-1.
    if (profile == nullptr || index < 0 || index >= kButtonsPerProfile) return nullptr;
    return &profile->buttons[index];
}

const ButtonRecord* activeButton(const SettingsBlock& block, int index) {
    const ProfileRecord* profile = activeProfile(block);
    if (profile == nullptr || index < 0 || index >= kButtonsPerProfile) return nullptr;
    return &profile->buttons[index];
}

// Tests the profile as it would be once `button` carries `code`: if only button 0 holds the left
// click and is given another code, no button holds it and the result is false.
bool keepsLeftClick(const ProfileRecord& profile, int button, std::uint8_t code) {
    if (button < 0 || button >= kButtonsPerProfile) return false;
    for (int j = 0; j < kButtonsPerProfile; ++j) {
        const std::uint8_t c = j == button ? code : profile.buttons[j].functionCode;
        if (c == kFunctionLeftClick) return true;
    }
    return false;
}

FunctionChoice beginFunctionCommand(SettingsBlock& block, int button, int commandId) {
    ButtonRecord* record = activeButton(block, button);
    const std::uint8_t code = functionCodeForCommand(commandId);
    if (record == nullptr || code == 0) return FunctionChoice::Ignored;
    // activeProfile cannot be null here, because a non-null record came from it.
    if (!keepsLeftClick(*activeProfile(block), button, code)) return FunctionChoice::Refused;
    // The check runs before asking for keys or a macro; the finish functions check again with the
    // final code.
    if (commandId == kCommandKeyCombination) return FunctionChoice::AskKeyCombination;
    if (commandId == kCommandMacro) return FunctionChoice::AskMacro;
    assignFunctionCode(*record, code);
    return FunctionChoice::Assigned;
}

ShortcutPreset shortcutPreset(const ButtonRecord& button) {
    ShortcutPreset preset;
    // Buttons without a key combination give the preset as constructed.
    if (button.functionCode != kFunctionKeyCombination) return preset;
    preset.keyCode = button.keyCode;
    preset.ctrl = (button.modifiers & kModifierCtrl) != 0;
    preset.shift = (button.modifiers & kModifierShift) != 0;
    preset.alt = (button.modifiers & kModifierAlt) != 0;
    preset.win = (button.modifiers & kModifierWin) != 0;
    return preset;
}

MacroChoicePreset macroChoicePreset(const ButtonRecord& button) {
    MacroChoicePreset preset;
    preset.playMode = button.macroPlayMode;
    // The play mode is always taken; the library index only when the button already plays a macro.
    if (button.functionCode == kFunctionMacro) preset.libraryIndex = button.macroIndex;
    return preset;
}

FunctionChoice finishKeyCombination(SettingsBlock& block, int button, const ShortcutPreset& keys) {
    ButtonRecord* record = activeButton(block, button);
    if (record == nullptr) return FunctionChoice::Ignored;
    if (!keepsLeftClick(*activeProfile(block), button, kFunctionKeyCombination)) {
        return FunctionChoice::Refused;
    }
    // Each ticked modifier adds its own bit to the stored mask.
    const std::uint8_t modifiers = (keys.ctrl ? kModifierCtrl : 0) |
                                   (keys.shift ? kModifierShift : 0) |
                                   (keys.alt ? kModifierAlt : 0) | (keys.win ? kModifierWin : 0);
    assignKeyCombination(*record, keys.keyCode, modifiers);
    return FunctionChoice::Assigned;
}

FunctionChoice finishMacroChoice(SettingsBlock& block, const MacroLibrary& library, int button,
                                 std::int32_t playMode, std::int32_t libraryIndex) {
    ButtonRecord* record = activeButton(block, button);
    if (record == nullptr) return FunctionChoice::Ignored;
    const MacroRecord* macro = library.macroAt(libraryIndex);
    // An index with no macro in the library resets the button to its default function, though the
    // play mode and index are still stored.
    const std::uint8_t code = macro != nullptr ? kFunctionMacro : defaultFunctionCode(button);
    if (!keepsLeftClick(*activeProfile(block), button, code)) return FunctionChoice::Refused;
    record->macroPlayMode = playMode;
    record->macroIndex = libraryIndex;
    if (macro != nullptr) {
        assignMacro(*record, *macro);
    } else {
        assignFunctionCode(*record, code);
    }
    return FunctionChoice::Assigned;
}

void assignFunctionCode(ButtonRecord& button, std::uint8_t code) {
    button.functionCode = code;
    // Key combination and macro codes keep the stored events and name; every other code clears
    // them.
    if (code == kFunctionKeyCombination || code == kFunctionMacro) return;
    button.macroEventCount = 0;
    std::memset(button.macroEvents, 0, sizeof button.macroEvents);
    std::memset(button.macroName, 0, sizeof button.macroName);
}

void assignKeyCombination(ButtonRecord& button, std::uint8_t keyCode, std::uint8_t modifiers) {
    button.functionCode = kFunctionKeyCombination;
    button.keyCode = keyCode;
    button.modifiers = modifiers;
    // The key code and modifiers hold the combination; the event count is set to 1 and the macro
    // name cleared.
    button.macroEventCount = 1;
    std::memset(button.macroName, 0, sizeof button.macroName);
}

void assignMacro(ButtonRecord& button, const MacroRecord& macro) {
    button.functionCode = kFunctionMacro;
    // The monitor plays at most 40 events: the count is the record's usable count.
    button.macroEventCount = static_cast<std::int16_t>(macro.usedEventCount());
    clearAndCopy(button.macroName, kButtonMacroNameChars, macro.name());
    // The events are copied as raw bytes, so both arrays must have the same size.
    static_assert(sizeof button.macroEvents == sizeof macro.events);
    std::memcpy(button.macroEvents, macro.events, sizeof button.macroEvents);
    button.macroParam = macro.repeatCount;
}

LightOptionMenu lightOptionMenuFor(std::int32_t lightEffect) {
    // Effect 5 offers no option menu, effect 0 the colours, every other value the rates.
    if (lightEffect == 5) return LightOptionMenu::None;
    return lightEffect == 0 ? LightOptionMenu::Colours : LightOptionMenu::Rates;
}

std::int32_t lightEffectForCommand(int commandId) {
    switch (commandId) {
        case 3001:
            return 5;
        case 3002:
            return 0;
        case 3003:
            return 1;
        case 3004:
            return 2;
        case 3005:
            return 3;
        case 3006:
            return 4;
        default:
            // Ids outside the light effect range give -1, which applyLightEffectCommand reports as
            // not handled; an unlisted id inside the range gives effect 1.
            if (commandId < kLightEffectCommandFirst || commandId > kLightEffectCommandLast) {
                return -1;
            }
            return 1;
    }
}

bool applyLightEffectCommand(ProfileRecord& profile, int commandId) {
    const std::int32_t effect = lightEffectForCommand(commandId);
    if (effect < 0) return false;
    profile.lightEffect = effect;
    return true;
}

bool applyLightOptionCommand(ProfileRecord& profile, int commandId) {
    if (commandId < kLightOptionCommandFirst || commandId > kLightOptionCommandLast) return false;
    // With effect 0 the command's offset from kLightOptionCommandFirst becomes the colour index.
    if (profile.lightEffect == 0) {
        profile.lightColorIndex = commandId - kLightOptionCommandFirst;
        return true;
    }
    // Otherwise the command picks a rate: 4001 gives 4, 4002 gives 2, 4003 gives 1, and any other
    // id in range gives 0.
    switch (commandId) {
        case 4001:
            profile.lightRate = 4;
            break;
        case 4002:
            profile.lightRate = 2;
            break;
        case 4003:
            profile.lightRate = 1;
            break;
        default:
            profile.lightRate = 0;
            break;
    }
    return true;
}

LabelText lightEffectLabel(std::int32_t lightEffect) {
    // Indexed by effect value; a value outside 0..5 leaves the label as constructed.
    static constexpr int kTexts[] = {169, 170, 171, 172, 173, 168};
    LabelText label;
    if (lightEffect >= 0 && lightEffect <= 5) label.textId = kTexts[lightEffect];
    return label;
}

LabelText lightOptionLabel(const ProfileRecord& profile) {
    LabelText label;
    // A colour index outside the menu leaves the label empty; effect 5 shows the first colour
    // text; rates 4, 2 and 1 map back to the texts of kLightRateMenu, and any other rate shows a
    // literal "0".
    if (profile.lightEffect == 0) {
        const std::int32_t index = profile.lightColorIndex;
        if (index >= 0 && index < kLightColourMenuCount)
            label.textId = kColourLabelFirstText + index;
    } else if (profile.lightEffect == 5) {
        label.textId = kColourLabelFirstText;
    } else {
        switch (profile.lightRate) {
            case 1:
                label.textId = 1092;
                break;
            case 2:
                label.textId = 1091;
                break;
            case 4:
                label.textId = 1090;
                break;
            default:
                label.text.push_back(u'0');
                break;
        }
    }
    return label;
}

}  // namespace thrymax
