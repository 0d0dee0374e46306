// Modal and child dialogs of the window framework: their own loop, key filtering, ending.
#include <gtest/gtest.h>

#include <vector>

#include "framework/CDialog.h"
#include "framework/DialogTemplate.h"

namespace {

// These are private messages at WM_APP and above, so they cannot clash with messages the system or
// the dialog sends itself.
const UINT kFinish = WM_APP + 1;
const UINT kProbe = WM_APP + 2;

// Records what its loop sees; the test feeds it keys by posting them from OnInitDialog.
class ScriptedDlg : public CDialog {
public:
    // `script` holds messages the dialog posts to itself once it starts. `swallow` decides whether
    // Escape and Enter key-downs are caught before dispatch.
    ScriptedDlg(const DLGTEMPLATE* t, CWnd* parent, std::vector<MSG> script, bool swallow)
        : CDialog(t, parent), m_script(std::move(script)), m_swallow(swallow) {}
    int swallowed = 0;
    int cancels = 0;
    int oks = 0;
    int inits = 0;
    bool ownerDisabledWhileRunning = false;
    HWND ownerSeen = nullptr;

    // Posted messages are handled in order, so every script message comes before the probe, and
    // the probe comes before the finish.
    BOOL OnInitDialog() override {
        ++inits;
        for (const MSG& m : m_script) ::PostMessageW(m_hWnd, m.message, m.wParam, m.lParam);
        PostMessage(kProbe);
        PostMessage(kFinish);
        return TRUE;
    }
    // With `swallow` set, Escape and Return key-downs are counted and reported as handled, so they
    // never reach OnCancel or OnOK. Every other message goes to the base class, which is where an
    // unfiltered Escape turns into a cancel.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (m_swallow && msg->message == WM_KEYDOWN &&
            (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN)) {
            ++swallowed;
            return TRUE;
        }
        return CDialog::PreTranslateMessage(msg);
    }
    void OnCancel() override {
        ++cancels;
        CDialog::OnCancel();
    }
    void OnOK() override {
        ++oks;
        CDialog::OnOK();
    }

protected:
    // The first kFinish carries w = 0. It is posted again with 1 and then 2, and the dialog ends
    // when w reaches 3. That gives four passes through the queue before ending with 77, the value
    // DoModal then returns.
    LRESULT OnFinish(WPARAM w, LPARAM) {
        // Let messages posted while handling the script (a close request posts its cancel
        // command) go first.
        if (w < 3) {
            PostMessage(kFinish, w + 1);
            return 0;
        }
        EndDialog(77);
        return 0;
    }
    // This runs inside the modal loop, so it sees the owner's enabled state while the dialog is
    // open.
    LRESULT OnProbe(WPARAM, LPARAM) {
        ownerSeen = ::GetWindow(m_hWnd, GW_OWNER);
        ownerDisabledWhileRunning = ownerSeen && !::IsWindowEnabled(ownerSeen);
        return 0;
    }
    DECLARE_MESSAGE_MAP()

private:
    std::vector<MSG> m_script;
    bool m_swallow;
};

BEGIN_MESSAGE_MAP(ScriptedDlg, CDialog)
ON_MESSAGE(kFinish, OnFinish)
ON_MESSAGE(kProbe, OnProbe)
END_MESSAGE_MAP()

MSG key(WPARAM vk) {
    MSG m{};
    m.message = WM_KEYDOWN;
    m.wParam = vk;
    // A WM_KEYDOWN with a repeat count of 1 in lParam.
    m.lParam = 1;
    return m;
}

DialogTemplate popupTemplate() {
    // A visible popup of 160 by 100 dialog units with no owner style bits beyond WS_POPUP.
    return DialogTemplate(WS_POPUP | WS_VISIBLE, 0, 160, 100, L"scripted", L"Arial", 10);
}

TEST(ModalDialog, EscapeAndEnterCanBeSwallowedBeforeDispatch) {
    DialogTemplate t = popupTemplate();
    ScriptedDlg dlg(t.get(), nullptr, {key(VK_ESCAPE), key(VK_RETURN), key(VK_ESCAPE)}, true);
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.inits, 1);
    // All three keys are swallowed, so the run ends only through kFinish and returns 77, with no
    // OK or cancel.
    EXPECT_EQ(dlg.swallowed, 3);
    EXPECT_EQ(dlg.cancels, 0);
    EXPECT_EQ(dlg.oks, 0);
    EXPECT_EQ(dlg.m_hWnd, nullptr) << "the window is destroyed after the modal run";
}

TEST(ModalDialog, UnfilteredEscapeCancelsAndCloseRequestCancels) {
    struct Case {
        const char* name;
        MSG msg;
    };
    MSG close{};
    close.message = WM_CLOSE;
    // The unfiltered Escape and the WM_CLOSE each lead to exactly one OnCancel, and the dialog
    // returns IDCANCEL before kFinish can end it with 77.
    for (const Case& c : {Case{"escape", key(VK_ESCAPE)}, Case{"close request", close}}) {
        DialogTemplate t = popupTemplate();
        ScriptedDlg dlg(t.get(), nullptr, {c.msg}, false);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(dlg.cancels, 1) << c.name;
    }
}

TEST(ModalDialog, OwnerIsDisabledDuringTheRunAndEnabledAfter) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                               200, nullptr, nullptr));
    DialogTemplate t = popupTemplate();
    ScriptedDlg dlg(t.get(), &owner, {}, false);
    EXPECT_EQ(dlg.DoModal(), 77);
    EXPECT_EQ(dlg.ownerSeen, owner.m_hWnd);
    EXPECT_TRUE(dlg.ownerDisabledWhileRunning);
    // The owner is checked again after DoModal has returned, to see that it was enabled again.
    EXPECT_TRUE(owner.IsWindowEnabled());
    owner.DestroyWindow();
}

class PageDlg : public CDialog {
public:
    int inits = 0;
    int creates = 0;
    BOOL OnInitDialog() override {
        ++inits;
        return TRUE;
    }

protected:
    // Counts WM_CREATE as it comes through the table. It then passes the message to Default() so
    // creation continues normally.
    LRESULT OnCreate(WPARAM, LPARAM) {
        ++creates;
        return Default();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(PageDlg, CDialog)
ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

TEST(ChildDialog, CreatedFromTemplateInsideItsParent) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                                300, nullptr, nullptr));
    // A WS_CHILD template without WS_VISIBLE, so the page stays hidden until ShowWindow.
    DialogTemplate t(WS_CHILD, 0, 100, 60, L"", L"Arial", 10);
    PageDlg page;
    ASSERT_TRUE(page.CreateIndirect(t.get(), &parent));
    EXPECT_EQ(page.creates, 1) << "WM_CREATE of a dialog reaches its table";
    EXPECT_EQ(page.inits, 1);
    EXPECT_TRUE(::IsChild(parent.m_hWnd, page.m_hWnd));
    // Moves the page to (10,20) in the parent and sizes it to 200 by 100, which the client
    // rectangle then reports.
    page.MoveWindow(10, 20, 200, 100);
    RECT r;
    page.GetClientRect(&r);
    EXPECT_EQ(r.right, 200);
    EXPECT_EQ(r.bottom, 100);
    page.ShowWindow(SW_SHOW);
    EXPECT_TRUE(page.IsWindowVisible());
    // Destroying the parent also destroys the child page, and the page object's handle is cleared.
    parent.DestroyWindow();
    EXPECT_EQ(page.m_hWnd, nullptr) << "destroying the parent detaches the page";
}

}  // namespace
