#include "monitor/input/ButtonActions.h"

#include <gtest/gtest.h>

#include "InputTestSupport.h"
#include "settings/UsKeyboardLayout.h"

namespace monitor {
namespace {

using test::factoryProfile;
using test::spell;
using thrymax::UsKeyboardLayout;

// The factory profile keeps every reported button on its own function.
TEST(ButtonActions, FactoryButtonsPassUntouched) {
    const auto profile = factoryProfile();
    UsKeyboardLayout layout;
    for (int record : kReportedButtonRecords) {
        EXPECT_EQ(buttonAction(profile, record, layout).kind, ActionKind::Native) << record;
    }
}

// Each code on the back button (record 3): its kind and the steps of one press.
TEST(ButtonActions, EachCodeOnASideButton) {
    struct Case {
        std::uint8_t code;
        ActionKind kind;
        const char* steps;
        EngineRequest request = EngineRequest::None;
    };
    const Case cases[] = {
        {1, ActionKind::Hold, "bd:0"},
        {2, ActionKind::Hold, "bd:1"},
        {3, ActionKind::Hold, "bd:2"},
        {4, ActionKind::Once, "bd:0 bu:0 bd:0 bu:0"},
        {6, ActionKind::Nothing, ""},
        {7, ActionKind::Native, ""},
        {8, ActionKind::Hold, "bd:4"},
        {9, ActionKind::Once, "w:1"},
        {10, ActionKind::Once, "w:-1"},
        {11, ActionKind::Once, "hw:-1"},
        {12, ActionKind::Once, "hw:1"},
        {13, ActionKind::Request, "", EngineRequest::DpiCycle},
        {14, ActionKind::Request, "", EngineRequest::DpiUp},
        {15, ActionKind::Request, "", EngineRequest::DpiDown},
        {17, ActionKind::StopMacros, ""},
        {18, ActionKind::Request, "", EngineRequest::ProfileCycle},
        {19, ActionKind::Request, "", EngineRequest::ProfileNext},
        {20, ActionKind::Request, "", EngineRequest::ProfilePrevious},
        {21, ActionKind::Repeat, "bd:0 d:10 bu:0 d:40"},
        {22, ActionKind::Once, "bd:0 d:10 bu:0 d:40 bd:0 d:10 bu:0 d:40 bd:0 d:10 bu:0 d:40"},
        {23, ActionKind::Once, "bd:0 bu:0 bd:0 bu:0 bd:0 bu:0"},
        {24, ActionKind::Sniper, ""},
        {25, ActionKind::Once, "kd:b3 ku:b3"},
        {26, ActionKind::Once, "kd:b2 ku:b2"},
        {27, ActionKind::Once, "kd:b1 ku:b1"},
        {28, ActionKind::Once, "kd:b0 ku:b0"},
        {29, ActionKind::Once, "kd:af ku:af"},
        {30, ActionKind::Once, "kd:ae ku:ae"},
        {31, ActionKind::Once, "kd:ad ku:ad"},
        {32, ActionKind::Once, "kd:b5 ku:b5"},
        {33, ActionKind::Once, "kd:b7 ku:b7"},
        {34, ActionKind::Once, "kd:b6 ku:b6"},
        {35, ActionKind::Once, "kd:ac ku:ac"},
        {36, ActionKind::Once, "kd:a6 ku:a6"},
        {37, ActionKind::Once, "kd:a7 ku:a7"},
        {38, ActionKind::Once, "kd:a8 ku:a8"},
        {39, ActionKind::Once, "kd:b4 ku:b4"},
        {40, ActionKind::Once, "kd:a9 ku:a9"},
        {41, ActionKind::Once, "kd:aa ku:aa"},
        {42, ActionKind::Once, "kd:ab ku:ab"},
        {43, ActionKind::Nothing, ""},
        {44, ActionKind::Request, "", EngineRequest::SensitivityUp},
        {45, ActionKind::Nothing, ""},
        {46, ActionKind::Request, "", EngineRequest::SensitivityDown},
        {48, ActionKind::Nothing, ""},
        {52, ActionKind::Nothing, ""},
        {64, ActionKind::Once, "kd:11 kd:58 ku:58 ku:11"},
        {65, ActionKind::Once, "kd:11 kd:43 ku:43 ku:11"},
        {66, ActionKind::Once, "kd:11 kd:56 ku:56 ku:11"},
        {67, ActionKind::Once, "kd:11 kd:5a ku:5a ku:11"},
        {68, ActionKind::Once, "kd:11 kd:59 ku:59 ku:11"},
        {69, ActionKind::Once, "kd:11 kd:41 ku:41 ku:11"},
        {70, ActionKind::Once, "kd:11 kd:46 ku:46 ku:11"},
        {71, ActionKind::Once, "kd:11 kd:53 ku:53 ku:11"},
        {72, ActionKind::Once, "kd:11 kd:50 ku:50 ku:11"},
        {73, ActionKind::Once, "kd:12 kd:73 ku:73 ku:12"},
        {74, ActionKind::Once, "kd:12 kd:9 ku:9 ku:12"},
        {75, ActionKind::Once, "kd:5b kd:44 ku:44 ku:5b"},
        {76, ActionKind::Once, "lock"},
        {77, ActionKind::Nothing, ""},
        {0, ActionKind::Nothing, ""},
        {255, ActionKind::Nothing, ""},
    };
    UsKeyboardLayout layout;
    for (const Case& c : cases) {
        auto profile = factoryProfile();
        profile.buttons[kRecordBack].functionCode = c.code;
        const ButtonAction action = buttonAction(profile, kRecordBack, layout);
        EXPECT_EQ(action.kind, c.kind) << "code " << int(c.code);
        EXPECT_EQ(spell(action.steps), c.steps) << "code " << int(c.code);
        EXPECT_EQ(action.request, c.request) << "code " << int(c.code);
    }
}

// A click code held on another button comes up again on release.
TEST(ButtonActions, HeldClicksReleaseTheirButton) {
    auto profile = factoryProfile();
    profile.buttons[kRecordForward].functionCode = 2;
    UsKeyboardLayout layout;
    EXPECT_EQ(spell(buttonAction(profile, kRecordForward, layout).releaseSteps), "bu:1");
}

// Each reported button on its own function, and the same code elsewhere is not native.
TEST(ButtonActions, NativeFunctions) {
    const struct {
        int record;
        std::uint8_t code;
    } natives[] = {{0, 1}, {1, 2}, {2, 3}, {3, 7}, {4, 8}, {18, 9}, {19, 10}};
    for (const auto& n : natives) {
        for (std::uint8_t code :
             {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{7}, std::uint8_t{8},
              std::uint8_t{9}, std::uint8_t{10}}) {
            EXPECT_EQ(isNativeFunction(n.record, code), code == n.code)
                << n.record << "/" << int(code);
        }
    }
    for (int record = 5; record <= 17; ++record) EXPECT_FALSE(isNativeFunction(record, 6));
}

// Left-click safety: without code 1 on records 0..4 the left button acts as a left click;
// a left click only on a button Windows cannot see does not count.
TEST(ButtonActions, LeftButtonNeverLosesTheLeftClick) {
    struct Case {
        std::uint8_t left, right, forward, hidden;
        std::uint8_t expected;
    };
    const Case cases[] = {
        {5, 2, 8, 6, 1},  // nothing on 1: record 0 clicks left
        {5, 1, 8, 6, 5},  // the right button carries the left click
        {5, 2, 1, 6, 5},  // the forward button carries it
        {6, 2, 8, 1, 1},  // only record 7 (device only) has it: record 0 clicks left
        {1, 2, 8, 6, 1},
    };
    UsKeyboardLayout layout;
    for (const Case& c : cases) {
        auto profile = factoryProfile();
        profile.buttons[0].functionCode = c.left;
        profile.buttons[0].keyCode = 0x0E;  // K
        profile.buttons[1].functionCode = c.right;
        profile.buttons[4].functionCode = c.forward;
        profile.buttons[7].functionCode = c.hidden;
        EXPECT_EQ(effectiveFunctionCode(profile, 0), c.expected);
        const ActionKind kind = buttonAction(profile, 0, layout).kind;
        EXPECT_EQ(kind == ActionKind::Native, c.expected == 1);
    }
    EXPECT_EQ(effectiveFunctionCode(factoryProfile(), 20), 0);
    EXPECT_EQ(effectiveFunctionCode(factoryProfile(), -1), 0);
}

// Key combinations: modifiers in the order Ctrl, Shift, Alt, Win, up in reverse; bits 4..7
// ignored; a usage without a keyboard key gives nothing.
TEST(ButtonActions, KeyCombinations) {
    struct Case {
        std::uint8_t modifiers, usage;
        const char* steps;
    };
    const Case cases[] = {
        {0x03, 0x0E, "kd:11 kd:10 kd:4b ku:4b ku:10 ku:11"},  // Ctrl+Shift+K
        {0x0F, 0x04, "kd:11 kd:10 kd:12 kd:5b kd:41 ku:41 ku:5b ku:12 ku:10 ku:11"},
        {0xF4, 0x3A, "kd:12 kd:70 ku:70 ku:12"},  // Alt+F1, high bits ignored
        {0x00, 0x28, "kd:d ku:d"},                // Enter alone
        {0x08, 0x50, "kd:5b kd:25 ku:25 ku:5b"},  // Win+Left
        {0x01, 0x00, ""},                         // no key
        {0x01, 0x64, ""},                         // a usage without a row
        {0x01, 0xF0, ""},                         // mouse pseudo-key: not a keyboard key
        {0x01, 0xFF, ""},
    };
    UsKeyboardLayout layout;
    for (const Case& c : cases) {
        EXPECT_EQ(spell(keyCombinationSteps(c.modifiers, c.usage, layout)), c.steps)
            << int(c.modifiers) << "/" << int(c.usage);
    }
}

// Macros come from the button's own copy; counts outside 1..40 disable the button; unknown
// actions and usages are skipped with their pauses kept.
TEST(ButtonActions, MacroSteps) {
    UsKeyboardLayout layout;
    auto profile = factoryProfile();
    auto& button = profile.buttons[kRecordForward];
    test::setMacro(button, 0, 3, 0x04, 20, 30);
    EXPECT_EQ(spell(macroSteps(button, layout)), "kd:41 d:20 ku:41 d:30");
    const ButtonAction action = buttonAction(profile, kRecordForward, layout);
    EXPECT_EQ(action.kind, ActionKind::Macro);
    EXPECT_EQ(action.passes, 3);

    button.macroEventCount = 5;
    test::setMacroEvent(button, 2, thrymax::kMouseLeftButton, 1, 0);
    test::setMacroEvent(button, 3, thrymax::kMouseSideButton2, 2, 7);
    test::setMacroEvent(button, 4, 0x04, 9, 5);  // unknown action
    EXPECT_EQ(spell(macroSteps(button, layout)), "kd:41 d:20 ku:41 d:30 bd:0 bu:4 d:7 d:5");

    for (std::int16_t count :
         {std::int16_t{0}, std::int16_t{-1}, std::int16_t{41}, std::int16_t{32767}}) {
        button.macroEventCount = count;
        EXPECT_TRUE(macroSteps(button, layout).empty()) << count;
        EXPECT_EQ(buttonAction(profile, kRecordForward, layout).kind, ActionKind::Nothing);
    }
    // Only unusable events: nothing, however long the pauses.
    button.macroEventCount = 2;
    test::setMacroEvent(button, 0, 0, 1, 60000);
    test::setMacroEvent(button, 1, 0xF7, 2, 60000);
    EXPECT_EQ(buttonAction(profile, kRecordForward, layout).kind, ActionKind::Nothing);
    // All 40 events are read, none beyond.
    button.macroEventCount = 40;
    for (int i = 0; i < 40; ++i) test::setMacroEvent(button, i, 0x05, 1 + i % 2, 1);
    EXPECT_EQ(macroSteps(button, layout).size(), 80u);
}

// Play modes and repeat counts are checked where used.
TEST(ButtonActions, MacroPlayModesAndPasses) {
    struct Case {
        std::int32_t mode, param;
        std::int32_t expectedMode;
        int expectedPasses;
    };
    const Case cases[] = {
        {0, 1, 0, 1}, {0, 0, 0, 1}, {0, -5, 0, 1}, {0, 255, 0, 255}, {0, 100000, 0, 255},
        {1, 3, 1, 3}, {2, 3, 2, 3}, {3, 2, 0, 2},  {-1, 2, 0, 2},
    };
    UsKeyboardLayout layout;
    for (const Case& c : cases) {
        auto profile = factoryProfile();
        test::setMacro(profile.buttons[kRecordBack], c.mode, c.param, 0x04, 1, 1);
        const ButtonAction action = buttonAction(profile, kRecordBack, layout);
        EXPECT_EQ(action.playMode, c.expectedMode) << c.mode;
        EXPECT_EQ(action.passes, c.expectedPasses) << c.param;
    }
}

TEST(ButtonActions, SameButtonRecordsComparesEveryButtonByte) {
    const auto a = factoryProfile();
    auto b = a;
    b.sensitivityX = 3;  // not a button field
    EXPECT_TRUE(sameButtonRecords(a, b));
    b.buttons[19].reserved226[521] = 1;
    EXPECT_FALSE(sameButtonRecords(a, b));
}

}  // namespace
}  // namespace monitor
