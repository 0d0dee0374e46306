#include <gtest/gtest.h>

#include <string>

#include "settings/MacroLibrary.h"
#include "settings/MacroPreselection.h"
#include "settings/ShortcutCapture.h"
#include "settings/UsKeyboardLayout.h"

namespace thrymax {
namespace {

const std::int32_t kVkA = 0x41, kVkLControl = 0xA2, kVkF1 = 0x70, kVkSelect = 0x29;

TEST(ShortcutCapture, LastEventWinsReleasesIncluded) {
    const UsKeyboardLayout us;
    ShortcutCapture capture;
    // Hold Ctrl, press and release A, release Ctrl: the release of Ctrl is the last event.
    capture.OnKeyEvent(kVkLControl, us);
    EXPECT_EQ(capture.OnKeyEvent(kVkA, us), u"A");
    EXPECT_EQ(capture.Key(), 0x04);
    capture.OnKeyEvent(kVkA, us);
    EXPECT_EQ(capture.OnKeyEvent(kVkLControl, us), u"L_Ctrl");
    EXPECT_EQ(capture.Key(), 0xE0);
    // A key without a row stores 0, while the field still shows its name.
    EXPECT_EQ(capture.OnKeyEvent(kVkSelect, us), u"Select");
    EXPECT_EQ(capture.Key(), 0);
}

TEST(ShortcutCapture, PresetShownAndModifierFlags) {
    const UsKeyboardLayout us;
    ShortcutCapture capture;
    EXPECT_EQ(capture.PresetText(us), u"");
    capture.Preset(0x3A, {0, 1, 0, 0});
    EXPECT_EQ(capture.PresetText(us), u"F1");
    EXPECT_EQ(capture.Key(), 0x3A);
    EXPECT_EQ(capture.ModifierBits(), 0x02);
    capture.SetModifier(ShortcutCapture::kShift, false);
    capture.SetModifier(ShortcutCapture::kCtrl, true);
    capture.SetModifier(ShortcutCapture::kAlt, true);
    EXPECT_EQ(capture.Flags(), (std::array<std::uint8_t, 4>{1, 0, 1, 0}));
    EXPECT_EQ(capture.ModifierBits(), 0x05);
    EXPECT_EQ(capture.OnKeyEvent(kVkF1, us), u"F1");
}

MacroRecord named(const char16_t* name) {
    MacroRecord record{};
    record.setName(name);
    return record;
}

TEST(MacroPreselection, FindsTheButtonsMacroByNameAfterAnEarlierOneWasDeleted) {
    MacroLibrary library;
    for (const char16_t* n : {u"Jump", u"Reload", u"Crouch"}) library.append(named(n));
    // The button carries "Crouch", stored at index 2; "Jump" is deleted, so index 2 is gone.
    library.remove(0);
    EXPECT_EQ(PreselectedMacroRow(library, u"Crouch", 2), 1);
    // Names compare without case and outer blanks, as the library finds macros.
    EXPECT_EQ(PreselectedMacroRow(library, u"crouch", 2), 1);
    // No macro of that name: the stored index, when it names a row.
    EXPECT_EQ(PreselectedMacroRow(library, u"Gone", 0), 0);
    EXPECT_EQ(PreselectedMacroRow(library, u"Gone", 2), -1);
    EXPECT_EQ(PreselectedMacroRow(library, u"", -1), -1);
    // An empty library selects nothing.
    MacroLibrary empty;
    EXPECT_EQ(PreselectedMacroRow(empty, u"Crouch", 0), -1);
}

}  // namespace
}  // namespace thrymax
