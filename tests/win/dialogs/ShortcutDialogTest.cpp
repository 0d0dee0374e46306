// The shortcut dialog run modally and answered as a user answers it: keys typed anywhere on the
// desktop (the keyboard hook takes them all), the modifier toggles and OK or Cancel clicked with
// the pointer, from a second thread while the dialog's own loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "../skin/SkinTestSupport.h"
#include "../controls/ControlsTestSupport.h"
#include "skin/KeyHook.h"
#include "buttons/CShortCutDlg.h"
#include "framework/LanguageLibrary.h"
#include "resource.h"

namespace {

using Flags = std::array<std::uint8_t, 4>;

std::wstring fieldText(HWND dialog) {
    wchar_t text[64] = L"";
    ::GetWindowTextW(::GetDlgItem(dialog, IDC_SHORTCUT_KEY), text, 64);
    return text;
}

bool clickOn(HWND dialog, UINT id) {
    const POINT at = CentreOf(::GetDlgItem(dialog, static_cast<int>(id)));
    return XClick(at.x, at.y);
}

// Runs the dialog modally while `user` acts on it from a second thread.
INT_PTR runWith(CShortCutDlg& dialog, const std::function<void(HWND)>& user) {
    const DWORD uiThread = ::GetCurrentThreadId();
    std::thread person([&] {
        HWND wnd = nullptr;
        if (!WaitFor(
                [&] { return (wnd = FindThreadDialog(uiThread, IDC_SHORTCUT_OK)) != nullptr; })) {
            ADD_FAILURE() << "the shortcut dialog did not open";
            return;
        }
        // The dialog opens active, so a person's keys go to it: the X focus follows.
        XFocus(wnd);
        user(wnd);
    });
    const INT_PTR result = dialog.DoModal();
    person.join();
    return result;
}

class ShortcutDialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(LanguageLibrary::load((ExeFolder() + L"..\\bin\\").c_str()));
    }
    static void TearDownTestSuite() { LanguageLibrary::unload(); }
    void SetUp() override { skins.skinsFolder = ExeFolder() + L"..\\bin\\skins\\"; }
    SkinContext skins;
};

TEST_F(ShortcutDialogTest, LastKeyEventWinsReleasesIncluded) {
    CShortCutDlg dialog(nullptr, skins);
    std::wstring afterCtrlA, afterA;
    const INT_PTR result = runWith(dialog, [&](HWND wnd) {
        // Holding Ctrl while A goes down and up: the last event is Ctrl's release. Ctrl is let
        // go only once A has been seen, so the field shows "L_Ctrl" again for the release alone
        // (its press shows the same name).
        EXPECT_TRUE(Xdo("keydown ctrl key a"));
        EXPECT_TRUE(WaitFor([&] { return fieldText(wnd) == L"A"; }));
        EXPECT_TRUE(Xdo("keyup ctrl"));
        WaitFor([&] { return (afterCtrlA = fieldText(wnd)) == L"L_Ctrl"; });
        EXPECT_TRUE(XKeys("a"));
        WaitFor([&] { return (afterA = fieldText(wnd)) == L"A"; });
        EXPECT_TRUE(clickOn(wnd, IDC_SHORTCUT_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Narrow(afterCtrlA), "L_Ctrl");
    EXPECT_EQ(Narrow(afterA), "A");
    EXPECT_EQ(dialog.Key(), 0x04);
    EXPECT_EQ(dialog.Flags(), (Flags{0, 0, 0, 0}));
}

TEST_F(ShortcutDialogTest, EnterAndEscapeAreCapturedNotAnswers) {
    CShortCutDlg dialog(nullptr, skins);
    std::wstring afterEnter;
    const INT_PTR result = runWith(dialog, [&](HWND wnd) {
        EXPECT_TRUE(XKeys("Return"));
        WaitFor([&] { return !fieldText(wnd).empty(); });
        afterEnter = fieldText(wnd);
        EXPECT_TRUE(XKeys("Escape"));
        WaitFor([&] { return fieldText(wnd) != afterEnter; });
        EXPECT_TRUE(clickOn(wnd, IDC_SHORTCUT_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(afterEnter.empty());
    EXPECT_EQ(dialog.Key(), 0x29);  // Escape, the last key
}

TEST_F(ShortcutDialogTest, PresetKeyIsShownAndCtrlAltGiveTheirFlags) {
    CShortCutDlg dialog(nullptr, skins);
    dialog.Preset(0x3A, Flags{0, 0, 0, 0});
    std::wstring shown;
    const INT_PTR result = runWith(dialog, [&](HWND wnd) {
        WaitFor([&] { return !fieldText(wnd).empty(); });
        shown = fieldText(wnd);
        if (const char* dir = std::getenv("THRYMAX_DIALOG_SHOTS")) {
            // Once the dialog and its controls have painted, what they show is on the screen.
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            RECT r;
            ::GetWindowRect(wnd, &r);
            GdiBitmap shot = CaptureScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
            SaveBitmap(shot.get(), std::wstring(dir, dir + std::strlen(dir)) + L"\\shortcut.bmp");
        }
        // The clicks reach the dialog in the order they were made, OK last.
        EXPECT_TRUE(clickOn(wnd, IDC_SHORTCUT_CTRL));
        EXPECT_TRUE(clickOn(wnd, IDC_SHORTCUT_CTRL + 2));
        EXPECT_TRUE(clickOn(wnd, IDC_SHORTCUT_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Narrow(shown), "F1");
    EXPECT_EQ(dialog.Key(), 0x3A);
    EXPECT_EQ(dialog.Flags(), (Flags{1, 0, 1, 0}));
    EXPECT_EQ(dialog.ModifierBits(), 0x05);
}

TEST_F(ShortcutDialogTest, CancelAndCloseRefuseAndTheHookGoesWithTheDialog) {
    for (UINT button : {UINT{IDC_SHORTCUT_CANCEL}, UINT{IDC_SHORTCUT_CLOSE}}) {
        SCOPED_TRACE(button);
        CShortCutDlg dialog(nullptr, skins);
        const INT_PTR result = runWith(dialog, [&](HWND wnd) {
            EXPECT_EQ(KeyHookOwner(), wnd);
            EXPECT_TRUE(clickOn(wnd, button));
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(KeyHookOwner(), nullptr);
    }
}

}  // namespace
