#pragma once
// CSkinDialog: a top-level skinned dialog: the main window and every modal skinned dialog. Its
// mask shapes it, it opens at the screen's top-left corner at its skin's size, dragging its
// background moves it, and Enter and Escape key-downs are swallowed so that only its buttons end
// it.
//
// A modal dialog is its description file, its controls and its handlers:
//
//   class CWarnDlg : public CSkinDialog {
//   public:
//       CWarnDlg(CWnd* owner, const SkinContext& skin)
//           : CSkinDialog(IDD_WARN, L"skin_warn.ini", owner, &skin) {}
//   protected:
//       void OnCreateControls() override {
//           AddRegionButton(m_ok, L"1", L"ok_mask.bmp", IDS_OK, IDC_WARN_OK);
//           AddRegionButton(m_cancel, L"2", L"cancel_mask.bmp", IDS_CANCEL, IDC_WARN_CANCEL);
//           AddBitmapButton(m_close, L"3", IDC_WARN_CLOSE);
//       }
//       void OnPaintOver(HDC buffer) override;   // the title and the message
//       void OnAnswerOk() { EndDialog(IDOK); }   // ON_COMMAND(IDC_WARN_OK, OnAnswerOk)
//       CRgnButton m_ok, m_cancel;
//       CBitmapBtn m_close;
//       DECLARE_MESSAGE_MAP()
//   };
//   ...
//   CWarnDlg warn(this, Context());
//   if (warn.DoModal() == IDOK) ...
#include "skin/CSkinWindow.h"

class CSkinDialog : public CSkinWindow {
public:
    CSkinDialog(UINT templateId, const wchar_t* descriptionFile, CWnd* owner,
                const SkinContext* context);

    BOOL PreTranslateMessage(MSG* msg) override;
    // Centres the dialog over its owner (or the screen without one); call from OnInitDialog.
    void CentreOnOwner();

protected:
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()
};
