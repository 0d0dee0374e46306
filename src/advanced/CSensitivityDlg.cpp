#include "advanced/CSensitivityDlg.h"

#include <algorithm>
#include <string_view>

#include "skin/KeyHook.h"
#include "resource.h"
#include "settings/MacroFileIo.h"
#include "skin/CExMenu.h"
#include "skin/PageTexts.h"
#include "skin/SkinMessages.h"
#include "skin/SkinPos.h"
#include "skin/SkinText.h"
#include "settings/Utf16Text.h"

namespace {

// The repeat count: visible, tab stop, digits only, scrolling sideways.
constexpr DWORD kRepeatStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;
constexpr COLORREF kRepeatText = RGB(0, 0, 0);
constexpr COLORREF kRepeatBack = RGB(255, 255, 255);
// The lists: owner-drawn rows of one height with texts, a vertical scroll bar, notifications.
constexpr DWORD kListStyle =
    WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY;
constexpr COLORREF kListBack = RGB(0, 0, 0);
constexpr COLORREF kListSelection = RGB(255, 0, 0);
constexpr COLORREF kListText = RGB(255, 255, 255);

// Caption layouts of the page's bitmap buttons.
constexpr int kPushLayout = 4;
constexpr int kToggleLayout = 7;
constexpr int kIconLayout = 8;

// The slider thumb picture of the skins folder.
constexpr wchar_t kThumbFile[] = L"scroll_arrow_down.bmp";

// Texts of the page.
constexpr unsigned kPrecisionText = 208, kByPageText = 209, kRestoreText = 210, kRecordText = 211,
                   kStopText = 212, kDelaysText = 213, kNewText = 214, kDeleteText = 215,
                   kImportText = 216, kExportText = 217;

// The event list's menu: entries with their texts, the mouse-button sub-menus and their widths.
constexpr unsigned kMenuRecordBeforeText = 1063, kMenuRecordAfterText = 1064,
                   kMenuInsertPauseText = 1065, kMenuEditPauseText = 1066, kMenuDeleteText = 1067,
                   kMenuMouseText = 1068, kMenuFirstButtonText = 1069, kMenuPressText = 1074,
                   kMenuReleaseText = 1075, kMenuClickText = 1076;
constexpr int kMenuButtons = 5;
constexpr int kMenuWidth = 220, kMouseMenuWidth = 120, kButtonMenuWidth = 100;

// The pointer controls: slider and spin skin keys, in the order of the pointer editor's table.
constexpr const wchar_t* kSliderKeys[CSensitivityDlg::kPointerControls] = {L"1", L"4", L"7"};
constexpr const wchar_t* kSpinKeys[CSensitivityDlg::kPointerControls] = {L"3", L"6", L"8"};
constexpr int kWheelLines = 1;  // index of the wheel-lines controls

// The fixed texts the page paints: text, rectangle, size, centred.
constexpr PageText kPageTexts[] = {
    {200, nullptr, 69, 42, 118, 30, 12, true},   {201, nullptr, 69, 179, 118, 30, 12, true},
    {202, nullptr, 69, 316, 118, 30, 12, true},  {203, nullptr, 462, 42, 134, 30, 12, true},
    {204, nullptr, 449, 96, 121, 41, 12, true},  {205, nullptr, 572, 96, 120, 41, 12, true},
    {206, nullptr, 694, 96, 134, 41, 12, true},  {207, nullptr, 700, 209, 128, 30, 12, false},
    {1077, nullptr, 449, 57, 380, 37, 15, true},
};

using thrymax::fromWide;
using thrymax::toWide;

}  // namespace

BEGIN_MESSAGE_MAP(CSensitivityDlg, CSkinPage)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_SPIN_VALUE, OnSpinValue)
ON_MESSAGE(WM_SLIDER_POS, OnSliderPos)
ON_MESSAGE(WM_LIST_ADDED, OnListAdded)
ON_MESSAGE(WM_LIST_RENAMED, OnListRenamed)
ON_MESSAGE(WM_LIST_RCLICK, OnListRightClick)
ON_MESSAGE(WM_HOOK_KEY, OnHookKey)
ON_REGISTERED_MESSAGE(WM_BITMAPEDIT_KILLFOCUS, OnRepeatText)
ON_MESSAGE(WM_DESTROY, OnDestroyPage)
ON_COMMAND_RANGE(thrymax::kMacroCommandRecordBefore, thrymax::kMacroCommandMouseLast,
                 OnEventMenuCommand)
ON_CONTROL(LBN_SELCHANGE, CSensitivityDlg::kMacroListId, OnMacroSelected)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_PRECISION, OnPrecisionClicked)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_BY_PAGE, OnByPageClicked)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_LINK, OnLinkClicked)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_RECORD_DELAYS, OnRecordDelaysClicked)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_RESTORE, restoreDefaults)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_EXPORT, exportMacro)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_IMPORT, importMacro)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_NEW, newMacro)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_DELETE, deleteMacro)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_RECORD, recordClicked)
ON_CONTROL(BN_CLICKED, IDC_ADVANCED_STOP, stopClicked)
END_MESSAGE_MAP()

CSensitivityDlg::CSensitivityDlg() : CSkinPage(L"skin_advance_setting.ini", L"SCREEN") {
    // The page's texts never change.
    KeepPaintedPicture();
}

CSensitivityDlg::~CSensitivityDlg() = default;

void CSensitivityDlg::connect(thrymax::Session& session, PageHost& host) {
    m_session = &session;
    m_host = &host;
    m_editor = std::make_unique<thrymax::MacroEditor>(session.macroLibrary());
    m_editor->setChangeListener([this] {
        if (!m_handlingRepeatText) macrosChanged();
    });
}

const thrymax::ProfileRecord* CSensitivityDlg::profile() const {
    return m_session ? m_session->activeProfile() : nullptr;
}

std::wstring CSensitivityDlg::text(unsigned id) const {
    return m_host ? m_host->text(id) : std::wstring();
}

// ---------------------------------------------------------------------------------------------
// Building

void CSensitivityDlg::makeButton(CBitmapBtn& button, const wchar_t* key, UINT id,
                                 unsigned captionId, int layout, bool toggle) {
    if (!AddBitmapButton(button, key, id)) return;
    if (captionId) button.SetText(text(captionId).c_str());
    button.m_captionLayout = layout;
    button.SetToggleMode(toggle ? 1 : 0);
}

void CSensitivityDlg::makeSlider(int index) {
    const RECT r = PosRect(kSliderKeys[index]);
    CClickHSlider& slider = m_sliders[index];
    // Without its thumb picture the page has no slider; the spin still edits the value.
    if (!slider.Create(SkinFile(kThumbFile).c_str(), r.left, r.top, r.right, r.bottom, this,
                       static_cast<UINT>(thrymax::kPointerControls[index].sliderId)))
        return;
    slider.SetTrackImage(r.left, r.top, r.right, r.bottom, Screens().normal);
}

void CSensitivityDlg::makeSpin(int index) {
    const ScreenImages& screens = Screens();
    const RECT r = PosRect(kSpinKeys[index]);
    CSpinWnd& spin = m_spins[index];
    if (!spin.Create(r, this, thrymax::kPointerControls[index].spinId)) return;
    // The spin's disabled look is its normal one.
    spin.SetStateImages(ScreenImages{screens.normal, screens.over, screens.down, screens.normal},
                        r);
    spin.SetHelpText(SkinPosText(Pos(kSpinKeys[index])));
    spin.SetHelpTarget(Context().helpWindow);
}

void CSensitivityDlg::makeList(CListBoxEx& list, const wchar_t* key, int id, bool editable) {
    if (!list.Create(kListStyle, PosRect(key), this, static_cast<UINT>(id))) return;
    list.SetIdentifier(id);
    list.SetEditable(editable ? 1 : 0);
}

void CSensitivityDlg::OnCreateControls() {
    // In the order of the page's table: each slider with its spin, then the buttons, the edit and
    // the lists.
    for (int i = 0; i < kPointerControls; ++i) {
        makeSlider(i);
        makeSpin(i);
    }
    makeButton(m_precision, L"2", IDC_ADVANCED_PRECISION, kPrecisionText, kToggleLayout, true);
    makeButton(m_byPage, L"5", IDC_ADVANCED_BY_PAGE, kByPageText, kToggleLayout, true);
    makeButton(m_restore, L"9", IDC_ADVANCED_RESTORE, kRestoreText, kPushLayout, false);
    makeButton(m_new, L"10", IDC_ADVANCED_NEW, kNewText, kPushLayout, false);
    makeButton(m_delete, L"11", IDC_ADVANCED_DELETE, kDeleteText, kPushLayout, false);
    makeButton(m_import, L"23", IDC_ADVANCED_IMPORT, kImportText, kPushLayout, false);
    makeButton(m_export, L"24", IDC_ADVANCED_EXPORT, kExportText, kPushLayout, false);
    makeButton(m_spare, L"12", IDC_ADVANCED_SPARE, 0, kPushLayout, false);
    makeButton(m_record, L"15", IDC_ADVANCED_RECORD, kRecordText, kIconLayout, false);
    makeButton(m_stop, L"16", IDC_ADVANCED_STOP, kStopText, kIconLayout, false);
    if (m_repeat.Create(kRepeatStyle, PosRect(L"17"), this, kRepeatEditId)) {
        m_repeat.SetColours(kRepeatText, kRepeatBack);
        m_repeat.ApplyFont();
    }
    makeList(m_macroList, L"13", kMacroListId, true);
    makeList(m_eventList, L"14", kEventListId, false);
    makeButton(m_recordDelays, L"19", IDC_ADVANCED_RECORD_DELAYS, kDelaysText, kToggleLayout, true);
    makeButton(m_link, L"20", IDC_ADVANCED_LINK, 0, kPushLayout, true);
}

BOOL CSensitivityDlg::OnInitDialog() {
    for (int i = 0; i < kPointerControls; ++i) {
        const thrymax::PointerControl& control = thrymax::kPointerControls[i];
        if (m_sliders[i].m_hWnd) {
            m_sliders[i].SetRounding(true);
            m_sliders[i].SetRange(control.minimum, control.maximum);
        }
        m_spins[i].SetRange(control.minimum, control.maximum);
    }
    for (CListBoxEx* list : {&m_macroList, &m_eventList}) {
        if (!list->m_hWnd) continue;
        list->SetListColours(kListBack, kListSelection);
        list->SetListTextColours(kListText, kListText);
    }
    if (m_repeat.m_hWnd) m_repeat.SetLimitText(kRepeatChars);
    refreshAdvancedPage();
    return TRUE;
}

LRESULT CSensitivityDlg::OnDestroyPage(WPARAM wParam, LPARAM lParam) {
    // A page that goes while it records leaves no hook behind.
    if (m_editor && m_editor->recording()) RemoveKeyHook(m_hWnd);
    return CSkinPage::OnDestroy(wParam, lParam);
}

// ---------------------------------------------------------------------------------------------
// Pointer settings

CSpinWnd* CSensitivityDlg::spinById(int id) {
    for (CSpinWnd& spin : m_spins) {
        if (spin.m_hWnd && spin.Identifier() == id) return &spin;
    }
    return nullptr;
}

CClickHSlider* CSensitivityDlg::sliderById(int id) {
    for (int i = 0; i < kPointerControls; ++i) {
        if (thrymax::kPointerControls[i].sliderId == id)
            return m_sliders[i].m_hWnd ? &m_sliders[i] : nullptr;
    }
    return nullptr;
}

void CSensitivityDlg::showWheelSliderState(bool byPage) {
    // One screen at a time makes the wheel lines meaningless for the slider; the spin stays.
    if (m_sliders[kWheelLines].m_hWnd) m_sliders[kWheelLines].EnableWindow(byPage ? FALSE : TRUE);
}

void CSensitivityDlg::refreshAdvancedPage() {
    if (!m_hWnd) return;
    if (const auto shown = m_pointer.refresh(profile())) {
        const int values[kPointerControls] = {shown->pointerSpeedLevel, shown->wheelLines,
                                              shown->doubleClickLevel};
        for (int i = 0; i < kPointerControls; ++i) {
            if (m_sliders[i].m_hWnd) m_sliders[i].SetValue(values[i]);
            m_spins[i].SetValue(values[i]);
        }
        m_precision.SetChecked(shown->enhancePrecision ? 1 : 0);
        m_byPage.SetChecked(shown->wheelByPage ? 1 : 0);
        showWheelSliderState(shown->wheelByPage);
    }
    // The link toggle shows what the user last clicked, not the profile.
    if (m_editor) {
        m_editor->fillMacroList();
        fillMacroRows();
        showCurrentMacro();
    }
}

LRESULT CSensitivityDlg::OnSpinValue(WPARAM wParam, LPARAM lParam) {
    // Only a value other than the one shown is the user's: showing a value writes nothing back,
    // and the slider, told silently, ends the round trip.
    if (!m_session) return 0;
    const auto update = m_session->pointerSpinReported(m_pointer, static_cast<int>(lParam),
                                                       static_cast<int>(wParam));
    if (update) {
        if (CClickHSlider* slider = sliderById(update->controlId)) slider->SetValue(update->value);
    }
    return 0;
}

LRESULT CSensitivityDlg::OnSliderPos(WPARAM wParam, LPARAM lParam) {
    if (!m_session) return 0;
    const auto update = m_session->pointerSliderMoved(m_pointer, static_cast<int>(lParam),
                                                      static_cast<int>(wParam));
    if (update) {
        if (CSpinWnd* spin = spinById(update->controlId)) spin->SetValue(update->value);
    }
    return 0;
}

void CSensitivityDlg::OnRecordDelaysClicked() {
    if (m_editor) m_editor->setRecordDelays(m_recordDelays.GetChecked() != 0);
}

void CSensitivityDlg::OnPrecisionClicked() {
    if (m_session)
        m_session->setPointerToggle(thrymax::Session::PointerToggle::EnhancePrecision,
                                    m_precision.GetChecked() != 0);
}

void CSensitivityDlg::OnByPageClicked() {
    const bool byPage = m_byPage.GetChecked() != 0;
    if (m_session && m_session->setPointerToggle(thrymax::Session::PointerToggle::WheelByPage,
                                                 byPage) == thrymax::SessionEdit::Done)
        showWheelSliderState(byPage);
}

void CSensitivityDlg::OnLinkClicked() {
    if (m_session)
        m_session->setPointerToggle(thrymax::Session::PointerToggle::SensitivityLinked,
                                    m_link.GetChecked() != 0);
}

void CSensitivityDlg::restoreDefaults() {
    if (!m_session || !m_host) return;
    if (!m_host->confirmRestoreDefaults()) return;
    // The owner hears of it, shows the defaults on both pages and applies them at once.
    m_session->restoreDefaults();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CSensitivityDlg::OnEventMenuCommand(UINT id) { eventMenuCommand(static_cast<int>(id)); }

void CSensitivityDlg::OnMacroSelected() {
    if (!m_editor) return;
    m_editor->selectMacroRow(m_macroList.GetCurSel());
    showCurrentMacro();
}

// ---------------------------------------------------------------------------------------------
// The macro list

void CSensitivityDlg::fillMacroRows() {
    if (!m_macroList.m_hWnd || !m_session) return;
    m_macroList.ResetContent();
    const thrymax::MacroLibrary& library = m_session->macros();
    for (int i = 0; i < library.count(); ++i) {
        m_macroList.AddItem(0, toWide(library.macroAt(i)->name()).c_str());
    }
}

void CSensitivityDlg::showMacroRows(int row) {
    fillMacroRows();
    if (m_macroList.m_hWnd && row >= 0 && row < m_macroList.GetCount()) m_macroList.SetCurSel(row);
}

void CSensitivityDlg::showCurrentMacro() {
    rebuildEventList();
    showRepeatCount();
}

void CSensitivityDlg::newMacro() {
    if (!m_macroList.m_hWnd || (m_editor && m_editor->recording())) return;
    // The new row is typed into at the top of the list's view.
    m_macroList.SetTopIndex(m_macroList.GetCount() - 1);
    m_macroList.AddAndEditNew();
    m_macroList.SetTopIndex(m_macroList.GetCount() - 1);
}

void CSensitivityDlg::newNameEntered(int row) {
    if (!m_editor || row < 0 || row >= m_macroList.GetCount()) return;
    const std::wstring entered = m_macroList.GetText(row);
    if (!m_editor->addNewMacro(fromWide(entered))) {
        // An empty or taken name: the row goes, the macro shown before stays.
        m_macroList.DeleteString(row);
        const int current = m_editor->currentRow();
        if (current >= 0 && current < m_macroList.GetCount()) m_macroList.SetCurSel(current);
        showCurrentMacro();
        return;
    }
    // The row shows the name as stored; the new macro is current and selected.
    showMacroRows(m_editor->currentRow());
    showCurrentMacro();
}

void CSensitivityDlg::renamed(int row) {
    if (!m_editor || !m_session) return;
    const int remembered = m_macroList.GetCurSel();
    const std::wstring edited =
        row >= 0 && row < m_macroList.GetCount() ? m_macroList.GetText(row) : std::wstring();
    // A refused name (empty, or one that exists in any letter case) leaves the old one.
    if (m_editor->renameMacro(row, fromWide(edited))) m_session->macroRenamed();
    showMacroRows(remembered);
    m_editor->selectMacroRow(remembered);
    showCurrentMacro();
}

void CSensitivityDlg::deleteMacro() {
    if (!m_editor || !m_host || !m_macroList.m_hWnd || m_editor->recording()) return;
    // The row and its macro are taken before the question: a refill while it is open can
    // neither make another macro go nor report a deletion that did not happen.
    const auto ticket = m_editor->prepareDelete(m_macroList.GetCurSel());
    if (!ticket) return;
    if (!m_host->confirmDeleteMacro()) return;
    if (!m_editor->deleteMacro(*ticket)) return;
    showMacroRows(m_editor->currentRow());
    showCurrentMacro();
}

void CSensitivityDlg::importMacro() {
    if (!m_editor || !m_session || !m_host) return;
    std::wstring path;
    if (!m_host->chooseMacroFileToImport(path)) return;
    thrymax::MacroRecord record{};
    if (!thrymax::readMacroFile(fromWide(path), record)) return;
    const int before = m_macroList.m_hWnd ? m_macroList.GetCount() : 0;
    const int row = m_session->importMacro(record);
    // The new row is the last; it becomes current (while a recording runs, the macro being
    // recorded stays current and no row is selected).
    if (m_macroList.m_hWnd) {
        m_macroList.SetTopIndex(before - 1);
        m_macroList.AddItem(0, toWide(m_session->macros().macroAt(row)->name()).c_str());
    }
    if (m_editor->recording()) return;
    if (m_macroList.m_hWnd) m_macroList.SetCurSel(row);
    m_editor->selectMacroRow(row);
    showCurrentMacro();
}

void CSensitivityDlg::exportMacro() {
    if (!m_editor || !m_host) return;
    // Without a macro there is nothing to write: say so before asking for a file.
    thrymax::MacroRecord* macro = m_editor->currentMacro();
    if (!macro) {
        m_host->warnNoMacro();
        return;
    }
    std::wstring path;
    if (!m_host->chooseMacroFileToExport(path)) return;
    // The dialog may have run a while: the macro is looked up again.
    macro = m_editor->currentMacro();
    if (!macro) {
        m_host->warnNoMacro();
        return;
    }
    thrymax::writeMacroFile(fromWide(path), *macro);
}

LRESULT CSensitivityDlg::OnListAdded(WPARAM wParam, LPARAM lParam) {
    const int row = static_cast<int>(wParam);
    if (lParam == kMacroListId) newNameEntered(row);
    if (lParam == kEventListId) pauseEdited(row);
    return 0;
}

LRESULT CSensitivityDlg::OnListRenamed(WPARAM wParam, LPARAM lParam) {
    if (lParam == kMacroListId) renamed(static_cast<int>(wParam));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The repeat count

void CSensitivityDlg::showRepeatCount() {
    if (!m_editor || !m_repeat.m_hWnd) return;
    const std::wstring shown = std::to_wstring(m_editor->shownRepeatCount());
    if (m_repeat.GetWindowText() != shown) {
        m_repeat.SetSel(0, -1);
        m_repeat.ReplaceSel(shown.c_str());
    }
    // The page's own text is not the user's: its notification stores nothing (OnRepeatText).
    m_repeat.SetModify(FALSE);
    // A new macro holds 0 until it is first shown: it then holds the 1 it shows. A count above
    // the highest the edit shows stays in the record until the user types another.
    const thrymax::MacroRecord* macro = m_editor->currentMacro();
    if (macro && macro->repeatCount < 1) m_editor->repeatCountEdited(fromWide(shown));
}

LRESULT CSensitivityDlg::OnRepeatText(WPARAM, LPARAM) {
    if (!m_editor || !m_repeat.m_hWnd) return 0;
    // Only what the user typed is stored: the text the page wrote to show a macro's count (which
    // may be a stored count above 255 shown as 255) leaves the record as it is.
    if (!m_repeat.GetModify()) return 0;
    // Only a count that differs from the stored one is written through to the buttons carrying
    // the macro.
    const thrymax::MacroRecord* macro = m_editor->currentMacro();
    const int before = macro ? macro->repeatCount : 0;
    m_handlingRepeatText = true;
    const auto edit = m_editor->repeatCountEdited(fromWide(m_repeat.GetWindowText()));
    m_handlingRepeatText = false;
    if (macro && macro == m_editor->currentMacro() && macro->repeatCount != before) macrosChanged();
    if (edit.shown) {
        // The value brought into range is shown; its change notification stores it once more.
        m_repeat.SetSel(0, -1);
        m_repeat.ReplaceSel(toWide(*edit.shown).c_str());
        m_repeat.SetModify(FALSE);  // already stored
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The event list and its menu

void CSensitivityDlg::rebuildEventList() {
    if (!m_editor || !m_eventList.m_hWnd) return;
    m_eventList.ResetContent();
    for (const thrymax::MacroEventRow& row : m_editor->eventRows()) {
        m_eventList.AddItem(row.itemValue(), toWide(row.text).c_str());
    }
    // The focus event and two rows after it come into view.
    const int caret = m_editor->caretRow();
    if (caret < 0) return;
    m_eventList.SendMessage(LB_SETCARETINDEX, static_cast<WPARAM>(caret), FALSE);
    // A list that keeps its caret without scrolling is scrolled here.
    RECT client{};
    m_eventList.GetClientRect(&client);
    const int shown =
        std::max(1, static_cast<int>(client.bottom / std::max(1, m_eventList.m_itemHeight)));
    const int top = m_eventList.GetTopIndex();
    if (caret < top) {
        m_eventList.SetTopIndex(caret);
    } else if (caret >= top + shown) {
        m_eventList.SetTopIndex(caret - shown + 1);
    }
}

std::optional<thrymax::SelectedEventRow> CSensitivityDlg::selectedEventRow() const {
    if (!m_eventList.m_hWnd) return std::nullopt;
    const int row = m_eventList.GetCurSel();
    if (row < 0) return std::nullopt;
    return thrymax::SelectedEventRow::fromItemValue(
        static_cast<std::uint32_t>(m_eventList.GetItemData(row)));
}

LRESULT CSensitivityDlg::OnListRightClick(WPARAM, LPARAM lParam) {
    if (m_editor && !m_editor->menuMayOpen()) return static_cast<LRESULT>(-1);
    if (lParam == kEventListId) openEventMenu();
    return 0;
}

void CSensitivityDlg::openEventMenu() {
    CExMenu top, mouse;
    CExMenu buttons[kMenuButtons];
    if (!top.CreatePopupMenu() || !mouse.CreatePopupMenu()) return;
    for (int b = 0; b < kMenuButtons; ++b) {
        if (!buttons[b].CreatePopupMenu()) return;
        const unsigned first =
            static_cast<unsigned>(thrymax::kMacroCommandMouseFirst + 3 * b);  // press
        buttons[b].AppendItem(first, text(kMenuPressText).c_str());
        buttons[b].AppendItem(first + 1, text(kMenuReleaseText).c_str());
        buttons[b].AppendItem(first + 2, text(kMenuClickText).c_str());
        buttons[b].SetMenuWidth(kButtonMenuWidth);
        const unsigned buttonText = kMenuFirstButtonText + static_cast<unsigned>(b);
        mouse.AppendItem(buttonText, text(buttonText).c_str(), buttons[b].m_hMenu);
    }
    mouse.SetMenuWidth(kMouseMenuWidth);
    top.AppendItem(thrymax::kMacroCommandRecordBefore, text(kMenuRecordBeforeText).c_str());
    top.AppendItem(thrymax::kMacroCommandRecordAfter, text(kMenuRecordAfterText).c_str());
    top.AppendItem(thrymax::kMacroCommandInsertPause, text(kMenuInsertPauseText).c_str());
    top.AppendItem(kMenuMouseText, text(kMenuMouseText).c_str(), mouse.m_hMenu);
    top.AppendItem(thrymax::kMacroCommandEditPause, text(kMenuEditPauseText).c_str());
    top.AppendItem(thrymax::kMacroCommandDelete, text(kMenuDeleteText).c_str());
    top.SetMenuWidth(kMenuWidth);
    POINT at{};
    ::GetCursorPos(&at);
    // The chosen command reaches the page as WM_COMMAND once the menu has closed. The sub-menus
    // belong to the top menu from here on: only it is destroyed.
    top.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, m_hWnd);
    mouse.Detach();
    for (CExMenu& button : buttons) button.Detach();
}

void CSensitivityDlg::eventMenuCommand(int commandId) {
    if (!m_editor) return;
    using Result = thrymax::MacroEditor::CommandResult;
    switch (m_editor->menuCommand(commandId, selectedEventRow())) {
        case Result::NoMacro:
            if (m_host) m_host->warnNoMacro();
            break;
        case Result::Changed:
            rebuildEventList();
            break;
        case Result::EditPause:
            m_eventList.EditSelectedNumber();
            break;
        case Result::StartRecording:
            recordingStarted();
            break;
        case Result::Unchanged:
            break;
    }
}

void CSensitivityDlg::pauseEdited(int row) {
    if (!m_editor || row < 0 || row >= m_eventList.GetCount()) return;
    const auto edit = m_editor->pauseEdited(fromWide(m_eventList.GetText(row)));
    if (!edit || !edit->shown) return;
    // The value brought into range replaces the typed one in the row.
    const DWORD data = static_cast<DWORD>(m_eventList.GetItemData(row));
    m_eventList.DeleteString(row);
    m_eventList.InsertItem(row, data, toWide(*edit->shown).c_str());
}

// ---------------------------------------------------------------------------------------------
// Recording

void CSensitivityDlg::recordClicked() {
    if (!m_editor) return;
    using Result = thrymax::MacroEditor::CommandResult;
    const Result result = m_editor->recordButton();
    if (result == Result::NoMacro) {
        if (m_host) m_host->warnNoMacro();
        return;
    }
    if (!m_record.GetChecked()) m_record.SetChecked(1);
    if (result != Result::StartRecording) return;
    // A recording from this button replaces every event of the macro.
    rebuildEventList();
    recordingStarted();
}

void CSensitivityDlg::recordingStarted() {
    // The hook keeps every key from every window while the recording runs; a refused hook
    // leaves a recording that receives no keys, which Stop ends.
    InstallKeyHook(m_hWnd);
    for (CWnd* control : {static_cast<CWnd*>(&m_new), static_cast<CWnd*>(&m_delete),
                          static_cast<CWnd*>(&m_macroList), static_cast<CWnd*>(&m_spare)}) {
        if (control->m_hWnd) control->EnableWindow(FALSE);
    }
    ::SetFocus(m_hWnd);
}

void CSensitivityDlg::recordingStopped() {
    m_record.SetChecked(0);
    RemoveKeyHook(m_hWnd);
    for (CWnd* control : {static_cast<CWnd*>(&m_eventList), static_cast<CWnd*>(&m_new),
                          static_cast<CWnd*>(&m_delete), static_cast<CWnd*>(&m_macroList),
                          static_cast<CWnd*>(&m_spare)}) {
        if (control->m_hWnd) control->EnableWindow(TRUE);
    }
}

void CSensitivityDlg::stopClicked() {
    if (!m_editor) return;
    // Stores the events into the macro and every button carrying it, also when nothing ran.
    m_editor->stopRecording();
    recordingStopped();
}

LRESULT CSensitivityDlg::OnHookKey(WPARAM wParam, LPARAM lParam) {
    if (!m_editor || !m_editor->recording()) return 0;
    const bool release = (lParam & 0x80) != 0;
    if (m_editor->hookKey(static_cast<std::int32_t>(wParam), release, ::GetTickCount())) {
        // The 40th event ended the recording and stored it.
        recordingStopped();
    }
    rebuildEventList();
    return 0;
}

void CSensitivityDlg::finishForClose() {
    if (!m_editor || !m_editor->recording()) return;
    m_editor->finishForClose();
    recordingStopped();
}

void CSensitivityDlg::macrosChanged() {
    // The buttons carrying the macro follow; whoever shows their labels hears of it.
    if (m_session) m_session->macrosEdited();
}

// ---------------------------------------------------------------------------------------------
// Keys, dragging, painting

BOOL CSensitivityDlg::PreTranslateMessage(MSG* msg) {
    // Enter and Escape neither close the page nor reach its controls.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) &&
        (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)))
        return TRUE;
    return CSkinPage::PreTranslateMessage(msg);
}

LRESULT CSensitivityDlg::OnLButtonDown(WPARAM, LPARAM lParam) {
    // Dragging the page background moves the main window.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ClientToScreen(m_hWnd, &p);
    const HWND main = ::GetAncestor(m_hWnd, GA_ROOT);
    if (main && main != m_hWnd) {
        ::ReleaseCapture();
        ::PostMessageW(main, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
    }
    return Default();
}

void CSensitivityDlg::OnPaintOver(HDC buffer) {
    DrawPageTexts(
        buffer, kPageTexts, [this](unsigned id) { return text(id); }, PageTextTrimming::None);
}
