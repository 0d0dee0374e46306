#pragma once
// The functions a mouse button can carry, without windows: the function table (command ids,
// function codes and the texts of their labels), the structure of the basic page's three menus,
// the left-click rule, and what each choice writes into a button record or the profile.
//
// Every operation that takes the settings block finds the active profile and the button itself
// and does nothing when either does not exist (a stored `currentProfile` or a button index may
// hold any value).

#include <cstdint>
#include <string>

#include "settings/MacroLibrary.h"
#include "settings/KeyboardLayout.h"
#include "settings/SettingsBlock.h"

namespace thrymax {

// The page's command ranges.
constexpr int kFunctionCommandFirst = 1000;
constexpr int kFunctionCommandLast = 2000;
constexpr int kLightEffectCommandFirst = 3001;
constexpr int kLightEffectCommandLast = 3010;
constexpr int kLightOptionCommandFirst = 4001;
constexpr int kLightOptionCommandLast = 4020;

// Function commands with a step of their own.
constexpr int kCommandLeftClick = 1003;
constexpr int kCommandKeyCombination = 1017;
constexpr int kCommandMacro = 1018;

// A function command and the code it assigns; the command id is also the string id of its
// menu text.
struct FunctionCommand {
    int commandId;
    std::uint8_t code;
};

// The whole table, in code order.
const FunctionCommand* functionCommands();
int functionCommandCount();

// The code a function command assigns: the table's code; 1 (left click) for any other id of
// 1000..2000; 0 for an id outside that range (not a function command).
std::uint8_t functionCodeForCommand(int commandId);

// The command id of a function code, or 0 for a code without one.
int commandIdForFunctionCode(std::uint8_t code);

// The function menu: the top-level commands in order, then the submenus, each with the string
// id of its caption and its commands in order.
constexpr int kFunctionMenuTopLevelCount = 14;
extern const int kFunctionMenuTopLevel[kFunctionMenuTopLevelCount];
constexpr int kFunctionSubmenuMaxItems = 13;
struct FunctionSubmenu {
    int captionId;
    int itemCount;
    int items[kFunctionSubmenuMaxItems];
};
constexpr int kFunctionSubmenuCount = 6;
extern const FunctionSubmenu kFunctionSubmenus[kFunctionSubmenuCount];

// A menu item or label text: the string `textId` of the language library, or, when `textId` is
// 0, the literal `text` (which may be empty).
struct LabelText {
    int textId = 0;
    std::u16string text;
};

// The label of a button record: the string of its command id; for a key combination (code 5)
// keyComboLabel; for a macro (code 16) the stored `macroName`; the empty text for a code without
// a command id. Codes 17 and 44, which no menu offers, show the string of their command id.
LabelText buttonLabel(const ButtonRecord& button, const KeyboardLayout& layout);
LabelText buttonLabel(const ButtonRecord& button);

// The button record `index` (0..19) of the active profile, or nullptr when there is no active
// profile or the index names no button.
ButtonRecord* activeButton(SettingsBlock& block, int index);
const ButtonRecord* activeButton(const SettingsBlock& block, int index);

// The left-click rule: true when, with button `button` given `code`, at least one of the 20
// buttons of `profile` still has code 1. False for a button index outside 0..19.
bool keepsLeftClick(const ProfileRecord& profile, int button, std::uint8_t code);

// What a function command led to.
enum class FunctionChoice {
    Ignored,            // no active profile, no such button, or not a function command
    Refused,            // the left-click rule: show the warning, nothing changed
    AskKeyCombination,  // open the shortcut dialog (preset with shortcutPreset), then
                        // finishKeyCombination
    AskMacro,           // open the macro selection dialog (preset with macroChoicePreset), then
                        // finishMacroChoice
    Assigned,           // the record was written; refresh the labels
};

// First step of a function command for button `button` of the active profile.
FunctionChoice beginFunctionCommand(SettingsBlock& block, int button, int commandId);

// The shortcut dialog's preset: a button on code 5 starts with its key and modifiers, any other
// with key 0 and nothing ticked.
struct ShortcutPreset {
    std::uint8_t keyCode = 0;
    bool ctrl = false, shift = false, alt = false, win = false;
};
ShortcutPreset shortcutPreset(const ButtonRecord& button);

// The macro selection dialog's preset: the stored play mode; the stored library position when
// the button already carries a macro, else -1.
struct MacroChoicePreset {
    std::int32_t playMode = 0;
    std::int32_t libraryIndex = -1;
};
MacroChoicePreset macroChoicePreset(const ButtonRecord& button);

// The shortcut dialog ended with OK. The profile and the button are looked up again (the block
// may have been reloaded while the dialog was open) and the left-click rule checked again.
FunctionChoice finishKeyCombination(SettingsBlock& block, int button, const ShortcutPreset& keys);

// The macro selection dialog ended with OK with a play mode and a library position. As above,
// the button is looked up and checked again. When the position names no macro, the button gets
// its default code instead.
FunctionChoice finishMacroChoice(SettingsBlock& block, const MacroLibrary& library, int button,
                                 std::int32_t playMode, std::int32_t libraryIndex);

// The record writes themselves. A code other than 5 and 16 clears `macroEventCount`,
// `macroEvents` and `macroName`; `modifiers`, `keyCode`, `macroIndex`, `macroPlayMode` and
// `macroParam` keep what they held.
void assignFunctionCode(ButtonRecord& button, std::uint8_t code);
// Code 5 with the key (HID usage) and the modifier bits; event count 1; the name cleared.
void assignKeyCombination(ButtonRecord& button, std::uint8_t keyCode, std::uint8_t modifiers);
// Code 16 with a full copy of `macro`: name (23 characters at most), repeat count, event count
// (limited to 0..40) and the 160 event bytes.
void assignMacro(ButtonRecord& button, const MacroRecord& macro);

// --- Light effect and light option ---

// A menu item: command id and the string id of its text.
struct MenuItem {
    int commandId;
    int textId;
};
constexpr int kLightEffectMenuCount = 4;
extern const MenuItem kLightEffectMenu[kLightEffectMenuCount];
constexpr int kLightColourMenuCount = 11;
extern const MenuItem kLightColourMenu[kLightColourMenuCount];
constexpr int kLightRateMenuCount = 3;
extern const MenuItem kLightRateMenu[kLightRateMenuCount];

// The light option menu the light-option button opens for a light effect.
enum class LightOptionMenu { None, Colours, Rates };
LightOptionMenu lightOptionMenuFor(std::int32_t lightEffect);

// The `lightEffect` a command of 3001..3010 writes; -1 for an id outside that range.
std::int32_t lightEffectForCommand(int commandId);

// Apply a light command to the profile; false (nothing written) for an id outside its range.
bool applyLightEffectCommand(ProfileRecord& profile, int commandId);
bool applyLightOptionCommand(ProfileRecord& profile, int commandId);

// The labels of the light-effect and light-option buttons. A stored value that names no text
// (an effect outside 0..5, a colour index outside 0..10) gives the empty text.
LabelText lightEffectLabel(std::int32_t lightEffect);
LabelText lightOptionLabel(const ProfileRecord& profile);

// --- Menu re-open guard ---

// Milliseconds that must pass after a menu of the page closed before a click opens one again.
constexpr std::uint32_t kMenuReopenDelayMs = 200;

// True when a menu may open at tick `now`, the last menu having closed at `lastMenuCloseTime`
// (tick counts wrap around; the difference is taken modulo 2^32).
constexpr bool menuMayOpen(std::uint32_t now, std::uint32_t lastMenuCloseTime) {
    return static_cast<std::uint32_t>(now - lastMenuCloseTime) > kMenuReopenDelayMs;
}

}  // namespace thrymax
