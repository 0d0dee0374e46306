#pragma once
// CShortCutDlg: the key-combination dialog the basic page opens to give a mouse button a key
// combination. While it is open the keyboard hook takes
// every key event of the desktop and each one (presses and releases alike) replaces the key; the
// four modifiers are toggles ticked with the mouse. OK ends it with IDOK, Cancel and the close
// button with IDCANCEL; Enter and Escape are captured keys like any other.
//
//   CShortCutDlg dialog(this, Context());
//   dialog.Preset(record.key, flags);          // optional
//   if (dialog.DoModal() == IDOK) use(dialog.Key(), dialog.Flags());
#include <array>
#include <cstdint>

#include "settings/ShortcutCapture.h"
#include "settings/WindowsKeyboardLayout.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBmpEdit.h"
#include "skin/CRgnButton.h"
#include "skin/CSkinDialog.h"

class CShortCutDlg : public CSkinDialog {
public:
    CShortCutDlg(CWnd* owner, const SkinContext& skin);

    // The key (HID usage, 0 none) and the Ctrl, Shift, Alt, Win flags shown when it opens.
    void Preset(std::uint8_t usage, const std::array<std::uint8_t, 4>& flags) {
        m_capture.Preset(usage, flags);
    }
    std::uint8_t Key() const { return m_capture.Key(); }
    const std::array<std::uint8_t, 4>& Flags() const { return m_capture.Flags(); }
    // The flags as a button record's modifier bits (Ctrl 0x01, Shift 0x02, Alt 0x04, Win 0x08).
    std::uint8_t ModifierBits() const { return m_capture.ModifierBits(); }

protected:
    void OnCreateControls() override;
    void OnPaintOver(HDC buffer) override;
    BOOL OnInitDialog() override;
    LRESULT OnHookKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroyDialog(WPARAM wParam, LPARAM lParam);
    void OnAnswerOk();
    void OnAnswerCancel();
    void OnModifier(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    thrymax::ShortcutCapture m_capture;
    thrymax::WindowsKeyboardLayout m_layout;
    CBmpEdit m_keyField;
    CRgnButton m_ok, m_cancel;
    CBitmapBtn m_close;
    CBitmapBtn m_modifiers[4];
};
