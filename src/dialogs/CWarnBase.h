#pragma once
// CWarnBase: the base of the four confirmation and warning dialogs, their shared look and
// behaviour. They read
// "skin_warn.ini": an OK and a Cancel region button and a close button, the title (text 251) and
// the dialog's own message. OK ends the dialog with IDOK; Cancel and the close button with
// IDCANCEL; Enter and Escape do nothing.
#include "skin/CBitmapBtn.h"
#include "skin/CRgnButton.h"
#include "skin/CSkinDialog.h"

class CWarnBase : public CSkinDialog {
public:
    // `messageId` is the language library's text shown in the dialog; `centred` places the dialog
    // over its owner once it is created (otherwise it stays in the screen's top-left corner).
    CWarnBase(CWnd* owner, const SkinContext& skin, UINT templateId, UINT messageId, bool centred);

    UINT MessageId() const { return m_messageId; }

protected:
    void OnCreateControls() override;
    void OnPaintOver(HDC buffer) override;
    BOOL OnInitDialog() override;
    void OnAnswerOk();
    void OnAnswerCancel();
    DECLARE_MESSAGE_MAP()

private:
    UINT m_messageId;
    bool m_centred;
    CRgnButton m_ok, m_cancel;
    CBitmapBtn m_close;
};
