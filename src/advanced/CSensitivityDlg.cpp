#include "advanced/CSensitivityDlg.h"

#include "resource.h"
#include "settings/MacroFileIo.h"
#include "skin/SkinMessages.h"
#include "skin/SkinPos.h"
#include "skin/SkinText.h"

namespace {

constexpr DWORD kRepeatStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL;

// Caption layouts of the page's bitmap buttons.
constexpr int kPushLayout = 4;
constexpr int kToggleLayout = 7;
constexpr int kIconLayout = 8;

// Texts of the page.
constexpr unsigned kPrecisionText = 208, kByPageText = 209, kRestoreText = 210, kRecordText = 211,
                   kStopText = 212, kDelaysText = 213, kNewText = 214, kDeleteText = 215,
                   kImportText = 216, kExportText = 217;

// The pointer spins: skin key and identifier; ranges come from the pointer editor's table.
struct SpinPlace {
    const wchar_t* key;
    int id;
};
constexpr SpinPlace kSpinPlaces[3] = {{L"3", thrymax::kPointerSpeedSpinId},
                                      {L"6", thrymax::kWheelLinesSpinId},
                                      {L"8", thrymax::kDoubleClickSpinId}};

// The fixed texts the page paints: text, rectangle, size, centred.
struct PageText {
    unsigned id;
    float x, y, width, height, size;
    bool centred;
};
constexpr PageText kPageTexts[] = {
    {200, 69, 42, 118, 30, 12, true},   {201, 69, 179, 118, 30, 12, true},
    {202, 69, 316, 118, 30, 12, true},  {203, 462, 42, 134, 30, 12, true},
    {204, 449, 96, 121, 41, 12, true},  {205, 572, 96, 120, 41, 12, true},
    {206, 694, 96, 134, 41, 12, true},  {207, 700, 209, 128, 30, 12, false},
    {1077, 449, 57, 380, 37, 15, true},
};

std::u16string U16(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring Wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

BEGIN_MESSAGE_MAP(CSensitivityDlg, CSkinPage)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_SPIN_VALUE, OnSpinValue)
ON_MESSAGE(WM_SLIDER_POS, OnSliderPos)
END_MESSAGE_MAP()

CSensitivityDlg::CSensitivityDlg() : CSkinPage(L"skin_advance_setting.ini", L"SCREEN") {}

CSensitivityDlg::~CSensitivityDlg() = default;

void CSensitivityDlg::setServices(const AdvancedPageServices& services) {
    m_services = services;
    m_editor.reset();
    if (m_services.library) {
        m_editor = std::make_unique<thrymax::MacroEditor>(*m_services.library);
        m_editor->setChangeListener([this] { macrosChanged(); });
    }
}

thrymax::ProfileRecord* CSensitivityDlg::profile() {
    return m_services.block ? thrymax::activeProfile(*m_services.block) : nullptr;
}

std::wstring CSensitivityDlg::text(unsigned id) const {
    return m_services.text ? m_services.text(id) : std::wstring();
}

void CSensitivityDlg::makeButton(CBitmapBtn& button, const wchar_t* key, UINT id,
                                 unsigned captionId, int layout, bool toggle) {
    if (!AddBitmapButton(button, key, id)) return;
    if (captionId) button.SetText(text(captionId).c_str());
    button.m_captionLayout = layout;
    button.SetToggleMode(toggle ? 1 : 0);
}

void CSensitivityDlg::OnCreateControls() {
    const ScreenImages& screens = Screens();
    for (int i = 0; i < 3; ++i) {
        const RECT r = PosRect(kSpinPlaces[i].key);
        CSpinWnd& spin = m_spins[i];
        if (!spin.Create(r, this, kSpinPlaces[i].id)) continue;
        // The spin's disabled look is its normal one.
        spin.SetStateImages(
            ScreenImages{screens.normal, screens.over, screens.down, screens.normal}, r);
        spin.SetHelpText(SkinPosText(Pos(kSpinPlaces[i].key)));
        spin.SetHelpTarget(Context().helpWindow);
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
    m_repeat.Create(kRepeatStyle, PosRect(L"17"), this, kRepeatEditId);
    makeButton(m_recordDelays, L"19", IDC_ADVANCED_RECORD_DELAYS, kDelaysText, kToggleLayout, true);
    makeButton(m_link, L"20", IDC_ADVANCED_LINK, 0, kPushLayout, true);
}

BOOL CSensitivityDlg::OnInitDialog() {
    for (int i = 0; i < 3; ++i) {
        const thrymax::PointerControl& control = thrymax::kPointerControls[i];
        m_spins[i].SetRange(control.minimum, control.maximum);
    }
    if (m_repeat.m_hWnd) {
        m_repeat.SetLimitText(kRepeatChars);
        m_repeat.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    }
    refreshAdvancedPage();
    return TRUE;
}

CSpinWnd* CSensitivityDlg::spinById(int id) {
    for (CSpinWnd& spin : m_spins) {
        if (spin.Identifier() == id) return &spin;
    }
    return nullptr;
}

void CSensitivityDlg::refreshAdvancedPage() {
    if (!m_hWnd) return;
    if (const auto shown = m_pointer.refresh(profile())) {
        m_spins[0].SetValue(shown->pointerSpeedLevel);
        m_spins[1].SetValue(shown->wheelLines);
        m_spins[2].SetValue(shown->doubleClickLevel);
        m_precision.SetChecked(shown->enhancePrecision ? 1 : 0);
        m_byPage.SetChecked(shown->wheelByPage ? 1 : 0);
    }
    // The link toggle shows what the user last clicked, not the profile.
    if (m_editor) {
        m_editor->fillMacroList();
        showRepeatCount(m_editor->shownRepeatCount());
    }
}

void CSensitivityDlg::finishForClose() {
    if (m_editor) m_editor->finishForClose();
}

LRESULT CSensitivityDlg::OnSpinValue(WPARAM wParam, LPARAM lParam) {
    // Only a value other than the one shown is the user's: showing a value writes nothing back.
    m_pointer.spinReported(profile(), static_cast<int>(lParam), static_cast<int>(wParam));
    return 0;
}

LRESULT CSensitivityDlg::OnSliderPos(WPARAM wParam, LPARAM lParam) {
    const auto update =
        m_pointer.sliderMoved(profile(), static_cast<int>(lParam), static_cast<int>(wParam));
    if (update) {
        if (CSpinWnd* spin = spinById(update->controlId)) spin->SetValue(update->value);
    }
    return 0;
}

void CSensitivityDlg::toggled(HWND from) {
    thrymax::ProfileRecord* record = profile();
    if (from == m_recordDelays.m_hWnd) {
        if (m_editor) m_editor->setRecordDelays(m_recordDelays.GetChecked() != 0);
        return;
    }
    if (!record) return;
    if (from == m_precision.m_hWnd) {
        thrymax::setEnhancePrecision(*record, m_precision.GetChecked() != 0);
    } else if (from == m_byPage.m_hWnd) {
        thrymax::setWheelByPage(*record, m_byPage.GetChecked() != 0);
    } else if (from == m_link.m_hWnd) {
        thrymax::setSensitivityLinked(*record, m_link.GetChecked() != 0);
    }
}

BOOL CSensitivityDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const HWND from = reinterpret_cast<HWND>(lParam);
    const UINT code = HIWORD(wParam);
    if (from && from == m_repeat.m_hWnd) {
        if (code == EN_CHANGE) onRepeatChanged();
        return TRUE;
    }
    if (from && code == BN_CLICKED) {
        if (from == m_precision.m_hWnd || from == m_byPage.m_hWnd || from == m_link.m_hWnd ||
            from == m_recordDelays.m_hWnd) {
            toggled(from);
            return TRUE;
        }
        if (from == m_restore.m_hWnd) {
            restoreDefaults();
            return TRUE;
        }
        if (from == m_export.m_hWnd) {
            exportMacro();
            return TRUE;
        }
        if (from == m_import.m_hWnd) {
            importMacro();
            return TRUE;
        }
    }
    return CSkinPage::OnCommand(wParam, lParam);
}

void CSensitivityDlg::restoreDefaults() {
    if (!m_services.block || !m_services.dialogs) return;
    if (!m_services.dialogs->confirmRestoreDefaults(this)) return;
    thrymax::restoreAllDefaults(*m_services.block);
    // The owner shows the defaults on both pages and applies them at once.
    ::PostMessageW(GetParentHwnd(), WM_ADVANCED_DEFAULTS_RESTORED, 0, 0);
}

void CSensitivityDlg::exportMacro() {
    if (!m_editor || !m_services.dialogs) return;
    // Without a macro there is nothing to write: say so before asking for a file.
    thrymax::MacroRecord* macro = m_editor->currentMacro();
    if (!macro) {
        m_services.dialogs->warnNoMacro(this);
        return;
    }
    std::wstring path;
    if (!m_services.dialogs->chooseMacroFileToExport(this, m_services.configFolder, path)) return;
    // The dialog may have run a while: the macro is looked up again.
    macro = m_editor->currentMacro();
    if (!macro) {
        m_services.dialogs->warnNoMacro(this);
        return;
    }
    thrymax::writeMacroFile(U16(path), *macro);
}

void CSensitivityDlg::importMacro() {
    if (!m_editor || !m_services.library || !m_services.dialogs) return;
    std::wstring path;
    if (!m_services.dialogs->chooseMacroFileToImport(this, m_services.configFolder, path)) return;
    thrymax::MacroRecord record{};
    if (!thrymax::readMacroFile(U16(path), record)) return;
    record.setName(m_services.library->uniqueImportName(record.name()));
    m_services.library->append(record);
    // The new macro becomes current (while a recording runs, the macro being recorded stays).
    m_editor->selectMacroRow(m_services.library->count() - 1);
    showRepeatCount(m_editor->shownRepeatCount());
}

void CSensitivityDlg::showRepeatCount(int value) {
    if (!m_repeat.m_hWnd) return;
    const std::wstring shown = std::to_wstring(value);
    if (m_repeat.GetWindowText() == shown) return;
    m_repeat.SetSel(0, -1);
    m_repeat.ReplaceSel(shown.c_str());
}

void CSensitivityDlg::onRepeatChanged() {
    if (!m_editor || m_writingRepeat) return;
    const auto edit = m_editor->repeatCountEdited(U16(m_repeat.GetWindowText()));
    if (edit.shown) {
        m_writingRepeat = true;
        m_repeat.SetSel(0, -1);
        m_repeat.ReplaceSel(Wide(*edit.shown).c_str());
        m_writingRepeat = false;
    }
}

void CSensitivityDlg::macrosChanged() {
    if (m_services.block && m_services.library)
        thrymax::refreshMacroAssignments(*m_services.block, *m_services.library);
    if (m_hWnd) ::PostMessageW(GetParentHwnd(), WM_ADVANCED_MACROS_CHANGED, 0, 0);
}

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
    for (const PageText& t : kPageTexts) {
        const std::wstring caption = text(t.id);
        if (caption.empty()) continue;
        SkinTextParams params;
        params.dc = buffer;
        params.text = caption.c_str();
        params.x = t.x;
        params.y = t.y;
        params.width = t.width;
        params.height = t.height;
        params.size = t.size;
        params.colour = 0xFFFFFFFF;
        params.hAlign = t.centred ? 1 : 0;
        params.vAlign = 1;
        DrawSkinText(params);
    }
}
