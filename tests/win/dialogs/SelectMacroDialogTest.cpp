// The macro selection dialog run modally and answered with real clicks and keys from a second
// thread while the dialog's own loop runs; the pointer stays where it clicked.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

#include "../skin/SkinTestSupport.h"
#include "../controls/ControlsTestSupport.h"
#include "advanced/CSelectMacroDlg.h"
#include "framework/LanguageLibrary.h"
#include "resource.h"
#include "settings/MacroRecord.h"

namespace {

using thrymax::MacroLibrary;
using thrymax::MacroRecord;

// Each name becomes one record, appended in the order given, so row i of the dialog's list is the
// i-th name. An empty list gives an empty library.
MacroLibrary libraryOf(std::initializer_list<const char16_t*> names) {
    MacroLibrary library;
    for (const char16_t* name : names) {
        MacroRecord record;
        record.setName(name);
        library.append(record);
    }
    return library;
}

HWND listOf(HWND dialog) { return ::GetDlgItem(dialog, IDC_SELECT_MACRO_LIST); }

// LB_GETCURSEL gives a negative value when no row is selected, and that case comes back as "".
// Otherwise the row's text is read into a 64-character buffer, which is enough for the short names
// these tests use.
std::string selectedText(HWND dialog) {
    const HWND list = listOf(dialog);
    const int row = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    if (row < 0) return "";
    wchar_t text[64] = L"";
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
    return Narrow(text);
}

// Moves the real pointer to the centre of the control and clicks there. The result only says
// whether the click was sent, not whether the dialog reacted to it.
bool clickOn(HWND dialog, UINT id) {
    const POINT at = CentreOf(::GetDlgItem(dialog, static_cast<int>(id)));
    return XClick(at.x, at.y);
}

// LB_GETITEMRECT reports the row in the list's client coordinates. MapWindowPoints with a null
// target turns those into screen coordinates for XClick. For example, a row at {0,32,100,48} gives
// (50,40) in the list, which is then shifted by the list's screen origin.
bool clickRow(HWND dialog, int row) {
    RECT r{};
    ::SendMessageW(listOf(dialog), LB_GETITEMRECT, static_cast<WPARAM>(row),
                   reinterpret_cast<LPARAM>(&r));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ::MapWindowPoints(listOf(dialog), nullptr, &at, 1);
    return XClick(at.x, at.y);
}

// The thread id is read here because the helper thread looks for a dialog owned by this thread.
// DoModal blocks here running the dialog's loop, so the clicks must come from the other thread. If
// the dialog never appears, the helper thread records a failure and returns without acting.
// Joining after DoModal keeps the objects captured by reference alive until the helper thread is
// done.
INT_PTR runWith(CSelectMacroDlg& dialog, const std::function<void(HWND)>& user) {
    const DWORD uiThread = ::GetCurrentThreadId();
    std::thread person([&] {
        HWND wnd = nullptr;
        if (!WaitFor([&] {
                return (wnd = FindThreadDialog(uiThread, IDC_SELECT_MACRO_OK)) != nullptr;
            })) {
            ADD_FAILURE() << "the macro selection dialog did not open";
            return;
        }
        user(wnd);
    });
    const INT_PTR result = dialog.DoModal();
    person.join();
    return result;
}

class SelectMacroDialogTest : public ::testing::Test {
protected:
    // Loads the language library once for the whole suite, from the bin folder next to the test
    // executable. It is unloaded again in TearDownTestSuite.
    static void SetUpTestSuite() {
        ASSERT_TRUE(LanguageLibrary::load((ExeFolder() + L"..\\bin\\").c_str()));
    }
    static void TearDownTestSuite() { LanguageLibrary::unload(); }
    void SetUp() override { skins.skinsFolder = ExeFolder() + L"..\\bin\\skins\\"; }
    SkinContext skins;
};

// After the removal the library holds Reload and Crouch, so the stored index 2 is past the end.
// "Crouch" is found by name at index 1, and the 1 passed in comes back as PlayMode because no mode
// is clicked.
TEST_F(SelectMacroDialogTest, ButtonsMacroIsPreselectedByNameAfterAnEarlierOneWasDeleted) {
    MacroLibrary library = libraryOf({u"Jump", u"Reload", u"Crouch"});
    // The button carried "Crouch" at index 2; "Jump" was deleted since.
    ASSERT_TRUE(library.remove(0));
    CSelectMacroDlg dialog(nullptr, skins, library, 1, u"Crouch", 2);
    std::string shown;
    const INT_PTR result = runWith(dialog, [&](HWND wnd) {
        shown = selectedText(wnd);
        // The screenshot is taken only when the environment variable is set. RDW_UPDATENOW makes
        // the paint happen before the capture. The folder name is widened one byte per character.
        if (const char* dir = std::getenv("THRYMAX_DIALOG_SHOTS")) {
            ::RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            RECT r;
            ::GetWindowRect(wnd, &r);
            GdiBitmap shot = CaptureScreen(r.left, r.top, r.right - r.left, r.bottom - r.top);
            SaveBitmap(shot.get(),
                       std::wstring(dir, dir + std::strlen(dir)) + L"\\select_macro.bmp");
        }
        EXPECT_TRUE(clickOn(wnd, IDC_SELECT_MACRO_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(shown, "Crouch");
    EXPECT_EQ(dialog.SelectedMacroIndex(), 1);
    EXPECT_EQ(dialog.PlayMode(), 1);
}

TEST_F(SelectMacroDialogTest, ARowAndAModeClickedAreTheAnswerOnOk) {
    MacroLibrary library = libraryOf({u"Jump", u"Reload", u"Crouch"});
    // An empty name with index -1 leaves no row selected at the start. Clicking row 2 ("Crouch")
    // and the third mode button, whose id is the first one plus 2, must give index 2 and mode 2.
    CSelectMacroDlg dialog(nullptr, skins, library, 0, u"", -1);
    std::string before;
    const INT_PTR result = runWith(dialog, [&](HWND wnd) {
        before = selectedText(wnd);
        EXPECT_TRUE(clickRow(wnd, 2));
        EXPECT_TRUE(clickOn(wnd, IDC_SELECT_MACRO_MODE_0 + 2));
        EXPECT_TRUE(clickOn(wnd, IDC_SELECT_MACRO_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(before, "");  // a button without a macro: no row selected
    EXPECT_EQ(dialog.SelectedMacroIndex(), 2);
    EXPECT_EQ(dialog.PlayMode(), 2);
}

TEST_F(SelectMacroDialogTest, CancelAndCloseRefuseWhateverWasChosen) {
    MacroLibrary library = libraryOf({u"Jump", u"Reload"});
    // A fresh dialog is made for each button. A row and a mode are chosen first, so the IDCANCEL
    // result shows that both Cancel and Close throw the choice away.
    for (UINT button : {UINT{IDC_SELECT_MACRO_CANCEL}, UINT{IDC_SELECT_MACRO_CLOSE}}) {
        SCOPED_TRACE(button);
        CSelectMacroDlg dialog(nullptr, skins, library, 0, u"Jump", 0);
        const INT_PTR result = runWith(dialog, [&](HWND wnd) {
            EXPECT_TRUE(clickRow(wnd, 1));
            EXPECT_TRUE(clickOn(wnd, IDC_SELECT_MACRO_MODE_0 + 2));
            EXPECT_TRUE(clickOn(wnd, button));
        });
        EXPECT_EQ(result, IDCANCEL);
    }
}

// With no records the list is empty. OK still returns IDOK, but the index is -1 even though "Jump"
// was passed in.
TEST_F(SelectMacroDialogTest, EmptyLibraryAnswersMinusOne) {
    MacroLibrary library;
    CSelectMacroDlg dialog(nullptr, skins, library, 0, u"Jump", 0);
    int rows = -1;
    const INT_PTR result = runWith(dialog, [&](HWND wnd) {
        rows = static_cast<int>(::SendMessageW(listOf(wnd), LB_GETCOUNT, 0, 0));
        EXPECT_TRUE(clickOn(wnd, IDC_SELECT_MACRO_OK));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(dialog.SelectedMacroIndex(), -1);
}

TEST_F(SelectMacroDialogTest, EnterEscapeAndSpaceDoNotAnswer) {
    MacroLibrary library = libraryOf({u"Jump", u"Reload"});
    // Keys reach the dialog before the click that follows them (the X server keeps the order):
    // had Enter or Space pressed OK, or Escape cancelled, the answer would differ.
    for (const char* keys : {"Return", "space", "Escape"}) {
        SCOPED_TRACE(keys);
        CSelectMacroDlg dialog(nullptr, skins, library, 0, u"Reload", 1);
        // Escape is followed by a click on OK and the other keys by a click on Cancel. The result
        // changes only if the key itself ended the dialog first.
        const bool escape = std::string(keys) == "Escape";
        bool sent = false;
        const INT_PTR result = runWith(dialog, [&](HWND wnd) {
            // XFocus gives the dialog the X focus so the keys reach it. `sent` is false if either
            // the focus or the keys fail.
            sent = XFocus(wnd) && XKeys(keys);
            EXPECT_TRUE(clickOn(wnd, escape ? IDC_SELECT_MACRO_OK : IDC_SELECT_MACRO_CANCEL));
        });
        EXPECT_TRUE(sent);
        EXPECT_EQ(result, escape ? IDOK : IDCANCEL);
    }
}

}  // namespace
