// The four confirmation dialogs run modally and answered as a user answers them: a click on OK,
// Cancel or the close button (the pointer stays where it clicked), Enter and Escape before a
// click. The clicks come from a second thread while the dialog's own loop runs.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "../skin/SkinTestSupport.h"
#include "../controls/ControlsTestSupport.h"
#include "dialogs/CDeleteMacroWarn.h"
#include "dialogs/CWarnClickDlg.h"
#include "dialogs/CWarnDlg.h"
#include "dialogs/CWarnMacroSet.h"
#include "framework/LanguageLibrary.h"
#include "resource.h"

namespace {

SkinContext programSkins() {
    SkinContext context;
    context.skinsFolder = ExeFolder() + L"..\\bin\\skins\\";
    return context;
}

// What the user does while a dialog is open, and what was seen of it.
struct Answer {
    std::string keysFirst;          // typed (to the dialog) before the click; empty for none
    UINT clickOn = 0;               // the control clicked
    const wchar_t* shot = nullptr;  // file name of a screenshot under $THRYMAX_DIALOG_SHOTS
};
struct Seen {
    bool found = false, keysSent = true, clicked = false;
    RECT window{};
};

// Runs `dialog` modally while a second thread answers it; returns DoModal's result.
INT_PTR runAnswered(CDialog& dialog, const Answer& answer, Seen& seen) {
    const DWORD uiThread = ::GetCurrentThreadId();
    std::thread user([&] {
        HWND wnd = nullptr;
        seen.found =
            WaitFor([&] { return (wnd = FindThreadDialog(uiThread, answer.clickOn)) != nullptr; });
        if (!seen.found) return;
        ::GetWindowRect(wnd, &seen.window);
        if (answer.shot) {
            if (const char* dir = std::getenv("THRYMAX_DIALOG_SHOTS")) {
                // Wait until the dialog's painting has reached the screen.
                ::RedrawWindow(wnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                GdiBitmap shot = CaptureScreen(seen.window.left, seen.window.top,
                                               seen.window.right - seen.window.left,
                                               seen.window.bottom - seen.window.top);
                std::wstring path(dir, dir + std::strlen(dir));
                SaveBitmap(shot.get(), path + L"\\" + answer.shot);
            }
        }
        if (!answer.keysFirst.empty()) seen.keysSent = XFocus(wnd) && XKeys(answer.keysFirst);
        const POINT at = CentreOf(::GetDlgItem(wnd, static_cast<int>(answer.clickOn)));
        seen.clicked = XClick(at.x, at.y);
    });
    const INT_PTR result = dialog.DoModal();
    user.join();
    return result;
}

struct WarnCase {
    const char* name;
    std::function<std::unique_ptr<CDialog>(const SkinContext&)> make;
    bool centred;
    const wchar_t* shot;
};

class WarnDialogTest : public ::testing::TestWithParam<WarnCase> {
protected:
    // The program's own language library gives the title, the message and the captions.
    static void SetUpTestSuite() {
        ASSERT_TRUE(LanguageLibrary::load((ExeFolder() + L"..\\bin\\").c_str()));
    }
    static void TearDownTestSuite() { LanguageLibrary::unload(); }
    SkinContext skins = programSkins();
};

TEST_P(WarnDialogTest, OkConfirmsCancelAndCloseRefuse) {
    struct Click {
        UINT control;
        INT_PTR expected;
    };
    for (const Click click : {Click{IDC_WARN_OK, IDOK}, Click{IDC_WARN_CANCEL, IDCANCEL},
                              Click{IDC_WARN_CLOSE, IDCANCEL}}) {
        SCOPED_TRACE(click.control);
        auto dialog = GetParam().make(skins);
        Seen seen;
        const wchar_t* shot = click.control == IDC_WARN_OK ? GetParam().shot : nullptr;
        EXPECT_EQ(runAnswered(*dialog, Answer{"", click.control, shot}, seen), click.expected);
        ASSERT_TRUE(seen.found);
        EXPECT_TRUE(seen.clicked);
        // The dialog takes its size from the skin: 400 x 260.
        EXPECT_EQ(seen.window.right - seen.window.left, 400);
        EXPECT_EQ(seen.window.bottom - seen.window.top, 260);
        if (GetParam().centred) {
            RECT area;
            ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
            EXPECT_NEAR(seen.window.left, (area.right - area.left - 400) / 2, 1);
            EXPECT_NEAR(seen.window.top, (area.bottom - area.top - 260) / 2, 1);
        } else {
            EXPECT_EQ(seen.window.left, 0);
            EXPECT_EQ(seen.window.top, 0);
        }
    }
}

TEST_P(WarnDialogTest, EnterDoesNotConfirmAndEscapeDoesNotCancel) {
    // The keys reach the dialog before the click (the X server keeps the order of input): had
    // Enter ended it, the answer would be OK; had Escape, Cancel.
    {
        auto dialog = GetParam().make(skins);
        Seen seen;
        EXPECT_EQ(runAnswered(*dialog, Answer{"Return", IDC_WARN_CANCEL}, seen), IDCANCEL);
        EXPECT_TRUE(seen.keysSent);
    }
    {
        auto dialog = GetParam().make(skins);
        Seen seen;
        EXPECT_EQ(runAnswered(*dialog, Answer{"Escape", IDC_WARN_OK}, seen), IDOK);
        EXPECT_TRUE(seen.keysSent);
    }
}

template <class Dialog>
WarnCase warnCase(const char* name, bool centred, const wchar_t* shot) {
    return WarnCase{name,
                    [](const SkinContext& skins) -> std::unique_ptr<CDialog> {
                        return std::make_unique<Dialog>(nullptr, skins);
                    },
                    centred, shot};
}

INSTANTIATE_TEST_SUITE_P(
    Confirmations, WarnDialogTest,
    ::testing::Values(warnCase<CWarnDlg>("WarnDlg", false, L"warn_restore_defaults.bmp"),
                      warnCase<CWarnClickDlg>("WarnClickDlg", false, L"warn_no_left_click.bmp"),
                      warnCase<CWarnMacroSet>("WarnMacroSet", true, L"warn_select_macro.bmp"),
                      warnCase<CDeleteMacroWarn>("DeleteMacroWarn", true,
                                                 L"warn_delete_macro.bmp")),
    [](const ::testing::TestParamInfo<WarnCase>& info) { return std::string(info.param.name); });

}  // namespace
