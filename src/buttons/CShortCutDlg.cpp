/*
 * Runs the modal key-combination dialog: a key field, OK, Cancel and close buttons, and four
 * modifier toggles, all placed from the dialog's skin keys. OnInitDialog installs a keyboard hook
 * aimed at the dialog, then shows the preset from m_capture. Each WM_HOOK_KEY goes to m_capture,
 * and the field shows the returned key name. Each modifier click updates m_capture, and then all
 * four toggles are re-ticked from its flags. OnDestroyDialog removes the hook, so hook messages
 * stop with the window.
 */
#include "buttons/CShortCutDlg.h"

#include <string>

#include "skin/KeyHook.h"
#include "resource.h"
#include "skin/SkinText.h"
#include "settings/Utf16Text.h"

namespace {
// The key field's colours.
constexpr COLORREF kKeyTextColour = RGB(0, 0, 0);
constexpr COLORREF kKeyBackColour = RGB(0xE6, 0xE6, 0xE6);
// Where a modifier toggle puts its caption.
constexpr int kModifierCaptionLayout = 7;
// The painted texts: the title and the label of the modifier row.
constexpr float kTitleX = 20, kTitleY = 1, kTitleWidth = 180, kTitleHeight = 48, kTitleSize = 15;
constexpr float kLabelX = 170, kLabelY = 183, kLabelWidth = 100, kLabelHeight = 22;
constexpr float kLabelSize = 12;
constexpr uint32_t kTextColour = 0xFFFFFFFF;
constexpr int kAlignCentre = 1;
const wchar_t* const kModifierKeys[4] = {L"5", L"6", L"7", L"8"};

// Every painted text is white, vertically centred and cut with an ellipsis; only rectangle and
// size vary.
void drawText(HDC dc, const std::wstring& text, float x, float y, float width, float height,
              float size) {
    SkinTextParams params;
    params.dc = dc;
    params.text = text.c_str();
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    params.size = size;
    params.colour = kTextColour;
    params.vAlign = kAlignCentre;
    params.ellipsis = 1;
    DrawSkinText(params);
}

}  // namespace

BEGIN_MESSAGE_MAP(CShortCutDlg, CSkinDialog)
ON_MESSAGE(WM_HOOK_KEY, OnHookKey)
ON_MESSAGE(WM_DESTROY, OnDestroyDialog)
ON_COMMAND(IDC_SHORTCUT_OK, OnAnswerOk)
ON_COMMAND(IDC_SHORTCUT_CANCEL, OnAnswerCancel)
ON_COMMAND(IDC_SHORTCUT_CLOSE, OnAnswerCancel)
ON_COMMAND_RANGE(IDC_SHORTCUT_CTRL, IDC_SHORTCUT_CTRL + 3, OnModifier)
END_MESSAGE_MAP()

CShortCutDlg::CShortCutDlg(CWnd* owner, const SkinContext& skin)
    : CSkinDialog(IDD_SHORTCUT, L"skin_key.ini", owner, &skin) {}

void CShortCutDlg::OnCreateControls() {
    // If the key field cannot be created it gets no colours or font, and later writes to it are
    // skipped by the m_hWnd checks.
    if (m_keyField.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_CENTER | ES_AUTOHSCROLL,
                          PosRect(L"4"), this, IDC_SHORTCUT_KEY)) {
        m_keyField.SetColours(kKeyTextColour, kKeyBackColour);
        m_keyField.ApplyFont();
    }
    AddRegionButton(m_ok, L"1", L"ok_mask.bmp", IDS_OK, IDC_SHORTCUT_OK);
    AddRegionButton(m_cancel, L"2", L"cancel_mask.bmp", IDS_CANCEL, IDC_SHORTCUT_CANCEL);
    AddBitmapButton(m_close, L"3", IDC_SHORTCUT_CLOSE);
    for (int m = 0; m < 4; ++m) {
        // A modifier whose button fails to be made is left as a plain, windowless member and
        // skipped.
        if (!AddBitmapButton(m_modifiers[m], kModifierKeys[m], IDC_SHORTCUT_CTRL + m,
                             IDS_SHORTCUT_CTRL + m))
            continue;
        m_modifiers[m].SetToggleMode(1);
        m_modifiers[m].m_captionLayout = kModifierCaptionLayout;
    }
}

BOOL CShortCutDlg::OnInitDialog() {
    const BOOL result = CSkinDialog::OnInitDialog();
    SetWindowText(L"Shortcut Dialog");
    // The hook sends key events to this window, so it is installed only once the window exists.
    InstallKeyHook(m_hWnd);
    if (m_keyField.m_hWnd)
        m_keyField.SetWindowText(thrymax::toWide(m_capture.PresetText(m_layout)).c_str());
    for (int m = 0; m < 4; ++m)
        if (m_modifiers[m].m_hWnd) m_modifiers[m].SetChecked(m_capture.Flags()[m] != 0);
    CentreOnOwner();
    return result;
}

LRESULT CShortCutDlg::OnHookKey(WPARAM wParam, LPARAM) {
    // Each event replaces the key, and the whole field is selected and overwritten with the name
    // m_capture returns.
    const std::u16string name = m_capture.OnKeyEvent(static_cast<std::int32_t>(wParam), m_layout);
    if (m_keyField.m_hWnd) {
        m_keyField.SetSel(0, -1);
        m_keyField.ReplaceSel(thrymax::toWide(name).c_str());
    }
    return 1;
}

LRESULT CShortCutDlg::OnDestroyDialog(WPARAM wParam, LPARAM lParam) {
    // The hook is removed before the base destroy runs, so no key messages are sent to a window
    // being torn down.
    RemoveKeyHook(m_hWnd);
    return CSkinWindow::OnDestroy(wParam, lParam);
}

void CShortCutDlg::OnPaintOver(HDC buffer) {
    drawText(buffer, Text(IDS_SHORTCUT_TITLE), kTitleX, kTitleY, kTitleWidth, kTitleHeight,
             kTitleSize);
    drawText(buffer, Text(IDS_SHORTCUT_MODIFIERS), kLabelX, kLabelY, kLabelWidth, kLabelHeight,
             kLabelSize);
}

void CShortCutDlg::OnAnswerOk() { EndDialog(IDOK); }

void CShortCutDlg::OnAnswerCancel() { EndDialog(IDCANCEL); }

void CShortCutDlg::OnModifier(UINT id) {
    const int flipped = static_cast<int>(id - IDC_SHORTCUT_CTRL);
    m_capture.SetModifier(static_cast<thrymax::ShortcutCapture::Modifier>(flipped),
                          m_modifiers[flipped].GetChecked() != 0);
    // All four are re-ticked from m_capture, so the toggles show exactly the flags it kept,
    // including any it declined to change.
    for (int m = 0; m < 4; ++m) m_modifiers[m].SetChecked(m_capture.Flags()[m] != 0);
}
