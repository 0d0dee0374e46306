/*
 * A skinned modal dialog for picking a macro from the library and one of three play modes. The
 * constructor takes the stored row and mode. OnCreateControls places the buttons and the
 * owner-drawn list at the skin positions keyed "1" to "7". OnInitDialog shows the mode, picks the
 * row to select and fills the list with the macro names, and OnPaintOver draws the texts over the
 * skin. Mode clicks and list changes update m_playMode and m_selectedIndex, and OK, Cancel or
 * Close end the dialog with IDOK or IDCANCEL.
 */
#include "advanced/CSelectMacroDlg.h"

#include <utility>

#include "resource.h"
#include "settings/MacroPreselection.h"
#include "skin/SkinText.h"
#include "settings/Utf16Text.h"

namespace {
constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL |
                             LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY;
constexpr COLORREF kListBackground = RGB(255, 255, 255), kListSelection = RGB(255, 0, 0);
constexpr COLORREF kListText = RGB(0, 0, 0);
constexpr uint32_t kLabelColour = 0xFFFFFFFF;
constexpr int kAlignNear = 0, kAlignCentre = 1, kAlignFar = 2;
// Skin keys of the mode buttons in mode order: mode i gets key kModeKeys[i] and id
// IDC_SELECT_MACRO_MODE_0 + i.
const wchar_t* const kModeKeys[CSelectMacroDlg::kModes] = {L"5", L"6", L"7"};

struct Label {
    UINT text;
    float x, y, width, height, size;
    int vAlign;
};
// The texts OnPaintOver draws, each in its own box; the three mode captions take the consecutive
// ids 302 to 304.
constexpr Label kLabels[] = {
    {IDS_SELECT_MACRO_TITLE, 20, 1, 180, 48, 15, kAlignCentre},
    {IDS_SELECT_MACRO_PROMPT, 30, 47, 330, 30, 12, kAlignFar},
    {IDS_SELECT_MACRO_MODE_0, 210, 87, 170, 49, 12, kAlignCentre},
    {IDS_SELECT_MACRO_MODE_0 + 1, 210, 137, 170, 48, 12, kAlignCentre},
    {IDS_SELECT_MACRO_MODE_0 + 2, 210, 186, 170, 48, 12, kAlignCentre},
};
}  // namespace

// The range covers the three mode ids 5623 to 5625, and the close button answers like Cancel.
BEGIN_MESSAGE_MAP(CSelectMacroDlg, CSkinDialog)
ON_COMMAND(IDC_SELECT_MACRO_OK, OnAnswerOk)
ON_COMMAND(IDC_SELECT_MACRO_CANCEL, OnAnswerCancel)
ON_COMMAND(IDC_SELECT_MACRO_CLOSE, OnAnswerCancel)
ON_COMMAND_RANGE(IDC_SELECT_MACRO_MODE_0, IDC_SELECT_MACRO_MODE_0 + 2, OnMode)
ON_CONTROL(LBN_SELCHANGE, IDC_SELECT_MACRO_LIST, OnListSelection)
END_MESSAGE_MAP()

CSelectMacroDlg::CSelectMacroDlg(CWnd* owner, const SkinContext& skin,
                                 const thrymax::MacroLibrary& library, int playMode,
                                 std::u16string buttonMacroName, int storedIndex)
    : CSkinDialog(IDD_WARN, L"skin_select_macro.ini", owner, &skin),
      m_library(library),
      m_playMode(playMode),
      m_buttonMacroName(std::move(buttonMacroName)),
      m_selectedIndex(storedIndex) {}

BOOL CSelectMacroDlg::PreTranslateMessage(MSG* msg) {
    // Space would press the focused button; only a click answers the dialog.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE) return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}

void CSelectMacroDlg::OnCreateControls() {
    AddRegionButton(m_ok, L"1", L"ok_mask.bmp", IDS_OK, IDC_SELECT_MACRO_OK);
    AddRegionButton(m_cancel, L"2", L"cancel_mask.bmp", IDS_CANCEL, IDC_SELECT_MACRO_CANCEL);
    AddBitmapButton(m_close, L"3", IDC_SELECT_MACRO_CLOSE);
    m_list.Create(kListStyle, PosRect(L"4"), this, IDC_SELECT_MACRO_LIST);
    for (int i = 0; i < kModes; ++i)
        AddBitmapButton(m_modes[i], kModeKeys[i], IDC_SELECT_MACRO_MODE_0 + i);
}

BOOL CSelectMacroDlg::OnInitDialog() {
    const BOOL result = CSkinDialog::OnInitDialog();
    ShowMode();
    // The row comes from the library, the button's macro name and the stored index, and it
    // replaces m_selectedIndex before the list is filled.
    m_selectedIndex = thrymax::PreselectedMacroRow(m_library, m_buttonMacroName, m_selectedIndex);
    // Colours and rows are set only when the list window was created.
    if (m_list.m_hWnd) {
        m_list.SetListColours(kListBackground, kListSelection);
        m_list.SetListTextColours(kListText, kListText);
        // Rows follow library order, so row i names macroAt(i).
        for (int i = 0; i < m_library.count(); ++i) {
            const std::u16string_view name = m_library.macroAt(i)->name();
            m_list.AddItem(0, thrymax::toWide(name).c_str());
        }
        // Set after every row is added, so the index can refer to a row that exists.
        m_list.SetCurSel(m_selectedIndex);
    }
    return result;
}

// Only the button whose index equals m_playMode is checked; a mode outside 0 to 2 leaves all three
// unchecked.
void CSelectMacroDlg::ShowMode() {
    for (int i = 0; i < kModes; ++i)
        if (m_modes[i].m_hWnd) m_modes[i].SetChecked(i == m_playMode ? 1 : 0);
}

void CSelectMacroDlg::OnPaintOver(HDC buffer) {
    for (const Label& label : kLabels) {
        const std::wstring text = Text(label.text);
        SkinTextParams params;
        params.dc = buffer;
        params.text = text.c_str();
        params.x = label.x;
        params.y = label.y;
        params.width = label.width;
        params.height = label.height;
        params.size = label.size;
        params.colour = kLabelColour;
        params.hAlign = kAlignNear;
        params.vAlign = label.vAlign;
        params.ellipsis = 1;
        DrawSkinText(params);
    }
}

void CSelectMacroDlg::OnAnswerOk() { EndDialog(IDOK); }

void CSelectMacroDlg::OnAnswerCancel() { EndDialog(IDCANCEL); }

void CSelectMacroDlg::OnMode(UINT id) {
    // The id minus the first mode id gives the mode, for example 5624 - 5623 = 1.
    m_playMode = static_cast<int>(id - IDC_SELECT_MACRO_MODE_0);
    ShowMode();
}

// Tracks each change, so m_selectedIndex holds the last row chosen when the dialog ends.
void CSelectMacroDlg::OnListSelection() { m_selectedIndex = m_list.GetCurSel(); }
