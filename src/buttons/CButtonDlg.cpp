/*
 * Builds and runs the basic page: twenty mouse-button labels, a reset button, four selector
 * buttons, eight DPI stage rows with colour buttons, and the light effect, option and colour
 * controls, drawn over a skinned background with a mouse picture. OnCreateControls places every
 * control from the skin's BUTTONPOS keys; the hidden stages (index five and up) are made either
 * then or later through OnCreateDeferredControls. Clicks open popup menus or dialogs through the
 * host, and the host's answers go to the session as edits. When the session reports an edit as
 * done, the page re-reads the active profile and updates only the controls whose shown value
 * differs. connect must come before any handler can do anything, because each one checks m_session
 * or m_host first.
 */
#include "buttons/CButtonDlg.h"

#include <cstdio>

#include "buttons/BasicPageMenus.h"
#include "framework/StartupStamps.h"
#include "resource.h"
#include "settings/Defaults.h"
#include "settings/DpiStages.h"
#include "skin/PageTexts.h"
#include "skin/SkinImage.h"
#include "skin/SkinMessages.h"
#include "skin/SkinText.h"
#include "settings/Utf16Text.h"

using namespace thrymax;

// Each command range covers the consecutive IDs from the first control of a group, so
// IDC_BASIC_LABEL_1 + i and IDC_BASIC_STAGE_COLOUR_1 + s must stay consecutive in resource.h for
// the handlers' index subtraction to work.
BEGIN_MESSAGE_MAP(CButtonDlg, CSkinPage)
ON_MESSAGE(WM_DESTROY, OnPageDestroy)
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDown)
ON_MESSAGE(WM_SYSCOMMAND, OnSysCommand)
ON_MESSAGE(WM_DPI_STAGE, OnStageNotification)
ON_MESSAGE(WM_SKIN_HOVER, OnSkinHover)
ON_MESSAGE(WM_SLIDER_POS, OnSliderPos)
ON_COMMAND_RANGE(kFunctionCommandFirst, kFunctionCommandLast, OnFunctionRange)
ON_COMMAND_RANGE(kLightEffectCommandFirst, kLightEffectCommandLast, OnLightEffectRange)
ON_COMMAND_RANGE(kLightOptionCommandFirst, kLightOptionCommandLast, OnLightOptionRange)
ON_CONTROL(BN_CLICKED, IDC_BASIC_RESET, OnResetClicked)
ON_CONTROL(BN_CLICKED, IDC_BASIC_LIGHT_EFFECT, OnLightEffectClicked)
ON_CONTROL(BN_CLICKED, IDC_BASIC_LIGHT_OPTION, OnLightOptionClicked)
ON_CONTROL(BN_CLICKED, IDC_BASIC_LIGHT_COLOUR, OnLightColourClicked)
ON_COMMAND_RANGE(IDC_BASIC_LABEL_1, IDC_BASIC_LABEL_1 + CButtonDlg::kLabelCount - 1, OnLabelClicked)
ON_COMMAND_RANGE(IDC_BASIC_SELECTOR_1, IDC_BASIC_SELECTOR_1 + 3, OnSelectorClicked)
ON_COMMAND_RANGE(IDC_BASIC_STAGE_COLOUR_1, IDC_BASIC_STAGE_COLOUR_1 + CButtonDlg::kStageCount - 1,
                 OnStageColourClicked)
END_MESSAGE_MAP()

namespace {

const wchar_t kDescriptionFile[] = L"skin_button_page.ini";
const wchar_t kMousePicture[] = L"mouse.jpg";

// Skin keys of section BUTTONPOS.
constexpr int kKeyFirstLabel = 1;
constexpr int kKeyReset = 67;
constexpr int kKeyFirstSelector = 68;
constexpr int kKeyFirstStage = 72;
constexpr int kKeyLightEffect = 87;
constexpr int kKeyLightOption = 88;
constexpr int kKeyFirstStageColour = 89;
constexpr int kKeyLightColour = 97;
constexpr int kKeyMouse = 107;

// Text numbers of the language library.
constexpr unsigned kTextReset = 158;
constexpr unsigned kTextFirstStage = 160;
constexpr unsigned kTextExtraStage = 165;

constexpr int kCaptionLayoutLeft = 5;

// Layout rectangles of a shown stage row, in the row's own pixels.
constexpr RECT kStageSelect{7, 8, 35, 36};
constexpr RECT kStageCaption{35, 0, 310, 14};
constexpr RECT kStageSlider{35, 14, 300, 30};
constexpr RECT kStageValue{309, 14, 347, 28};

// The highlight picture of each label button, in the skins folder's "Mouse\".
const wchar_t* const kHighlightFiles[CButtonDlg::kLabelCount] = {
    L"mouse1.jpg", L"mouse2.jpg", L"mouse3.jpg", L"mouse4.jpg", L"mouse5.jpg",
    L"mouse6.jpg", L"mouse.jpg",  L"mouse.jpg",  L"mouse.jpg",  L"mouse.jpg",
    L"mouse.jpg",  L"mouse.jpg",  L"mouse.jpg",  L"mouse.jpg",  L"mouse.jpg",
    L"mouse.jpg",  L"mouse.jpg",  L"mouse.jpg",  L"mouse7.jpg", L"mouse8.jpg"};

// Texts the page paints: text number (0: the literal), rectangle, size, centred.
const PageText kPageTexts[] = {
    {150, nullptr, 297, 39, 178, 20, 12, true},   {151, nullptr, 524, 39, 154, 20, 12, true},
    {153, nullptr, 524, 109, 154, 20, 12, true},  {152, nullptr, 524, 238, 154, 20, 12, true},
    {154, nullptr, 520, 130, 110, 20, 12, false}, {155, nullptr, 520, 176, 110, 20, 12, false},
    {159, nullptr, 710, 130, 150, 20, 12, false}, {0, L"DPI 1", 696, 180, 30, 20, 10, false},
    {0, L"DPI 2", 726, 180, 30, 20, 10, false},   {0, L"DPI 3", 756, 180, 30, 20, 10, false},
    {0, L"DPI 4", 786, 180, 30, 20, 10, false},   {0, L"DPI 5", 816, 180, 30, 20, 10, false},
};

// Skin keys are looked up by their decimal text, so key 72 becomes L"72".
std::wstring keyName(int key) { return std::to_wstring(key); }

// Skips windowless controls, so it can be called on a button whose creation failed.
void redrawNow(CWnd& wnd) {
    if (wnd.m_hWnd) wnd.RedrawWindow(nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace

CButtonDlg::CButtonDlg() : CSkinPage(kDescriptionFile, L"Screen") {
    // The mouse picture and the page's texts never change.
    KeepPaintedPicture();
}

CButtonDlg::~CButtonDlg() {
    // Drops the listener so the session never calls the lambda that captured this page after it is
    // gone.
    if (m_session) m_session->unlisten(m_listening);
}

void CButtonDlg::connect(Session& session, PageHost& host) {
    // A second connect first removes the earlier listener, so the page never holds more than one.
    if (m_session) m_session->unlisten(m_listening);
    m_session = &session;
    m_host = &host;
    // A changed macro changes what the buttons carrying it do: their labels again.
    m_listening = session.listen([this](SessionNotice notice) {
        // The m_hWnd test ignores notices that arrive before the page's window exists or after it
        // is destroyed.
        if (notice == SessionNotice::MacrosChanged && m_hWnd) refreshButtonLabels();
    });
}

// Null when no session is connected or the session has no active profile; callers treat either
// case as nothing to show.
const ProfileRecord* CButtonDlg::profile() const {
    return m_session ? m_session->activeProfile() : nullptr;
}

std::wstring CButtonDlg::text(unsigned id) const {
    return m_host ? m_host->text(id) : std::wstring();
}

std::wstring CButtonDlg::labelText(const LabelText& label) const {
    // A nonzero textId picks a language text from the host, and zero uses the label's own UTF-16
    // text. With no host, a textId label comes out empty.
    return label.textId ? text(static_cast<unsigned>(label.textId)) : thrymax::toWide(label.text);
}

void CButtonDlg::OnCreateControls() {
    StartupStamp("basic page: screens read");
    const ScreenImages& screens = Screens();
    // Colour buttons show their placement's text as an active tooltip.
    auto addColourButton = [&](CBitmapCBtn& button, int key, UINT id) {
        const std::wstring name = keyName(key);
        if (AddColourButton(button, name.c_str(), id))
            button.SetTooltip(SkinPosText(Pos(name.c_str())), TRUE);
    };

    for (int i = 0; i < kLabelCount; ++i) {
        AddBitmapButton(m_labels[i], keyName(kKeyFirstLabel + i).c_str(), IDC_BASIC_LABEL_1 + i);
        m_labels[i].m_captionLayout = kCaptionLayoutLeft;
        // The item value is what WM_SKIN_HOVER later reports in lParam; OnSkinHover subtracts
        // kLabelItemBase to get the label back, so label 3 reports 203.
        m_labels[i].m_itemValue = kLabelItemBase + i;
    }
    AddBitmapButton(m_reset, keyName(kKeyReset).c_str(), IDC_BASIC_RESET);
    m_reset.SetText(text(kTextReset).c_str());
    for (int j = 0; j < 4; ++j)
        AddBitmapButton(m_selectors[j], keyName(kKeyFirstSelector + j).c_str(),
                        IDC_BASIC_SELECTOR_1 + j);

    StartupStamp("basic page: labels and buttons made");
    const std::wstring skins = SkinFile(L"");
    for (int s = 0; s < kShownStages; ++s) {
        // Each row's rectangle comes from consecutive skin keys, for example stage 0 from key "72"
        // and stage 4 from "76".
        const RECT r = PosRect(keyName(kKeyFirstStage + s).c_str());
        CDpiSettingWnd& row = m_stages[s];
        // Stages below six use consecutive text numbers, so stage 2 gets 162. Because
        // kTextExtraStage is 165, stage 5 and stages 6 and 7 all share text 165.
        row.setCaption(text(s < 6 ? kTextFirstStage + s : kTextExtraStage).c_str());
        if (s < kShownStages) {
            row.setLayout(kStageSelect, kStageCaption, kStageSlider, kStageValue);
        } else {
            row.setLayout(RECT{}, RECT{}, RECT{}, RECT{});
        }
        row.create(r, this, IDC_BASIC_STAGE_1 + s, skins);
        // The fourth state image repeats the normal picture.
        row.setStateImages(ScreenImages{screens.normal, screens.over, screens.down, screens.normal},
                           r);
    }

    StartupStamp("basic page: DPI rows made");
    AddBitmapButton(m_lightEffect, keyName(kKeyLightEffect).c_str(), IDC_BASIC_LIGHT_EFFECT);
    m_lightEffect.m_captionLayout = kCaptionLayoutLeft;
    AddBitmapButton(m_lightOption, keyName(kKeyLightOption).c_str(), IDC_BASIC_LIGHT_OPTION);
    m_lightOption.m_captionLayout = kCaptionLayoutLeft;

    for (int s = 0; s < kShownStages; ++s) {
        addColourButton(m_stageColours[s], kKeyFirstStageColour + s, IDC_BASIC_STAGE_COLOUR_1 + s);
    }
    addColourButton(m_lightColour, kKeyLightColour, IDC_BASIC_LIGHT_COLOUR);

    StartupStamp("basic page: colour buttons made");
    // The mouse rectangle is used both by the paint and as the frame of every highlight window, so
    // it must be read before either happens.
    m_mouseRect = PosRect(keyName(kKeyMouse).c_str());
    LoadSkinImage(SkinFile(kMousePicture).c_str(), m_mouse);
    StartupStamp("basic page: mouse picture read");
    // The highlight pictures stay hidden until a label is hovered: each window is made and its
    // picture decoded when it is first shown, so the page (and the program) opens without
    // waiting for them. Made after every other control, they lie below all of them.

    // Stages past the fifth have nothing to operate on this page: they keep their data only, in
    // hidden rows made now or, when the page's owner defers them, after the first paint.
    if (!Deferring()) createHiddenStages();
}

// Runs the same one-time builder that OnCreateControls calls when the page is not deferring.
void CButtonDlg::OnCreateDeferredControls() { createHiddenStages(); }

void CButtonDlg::createHiddenStages() {
    // The flag makes the build happen once, whichever of the two paths calls it first.
    if (m_hiddenStagesMade) return;
    m_hiddenStagesMade = true;
    const ScreenImages& screens = Screens();
    const std::wstring skins = SkinFile(L"");
    // Only stages kShownStages to kStageCount - 1 (5, 6 and 7) are built here; the shown ones were
    // built in OnCreateControls.
    for (int s = kShownStages; s < kStageCount; ++s) {
        const RECT r = PosRect(keyName(kKeyFirstStage + s).c_str());
        CDpiSettingWnd& row = m_stages[s];
        row.setCaption(text(s < 6 ? kTextFirstStage + s : kTextExtraStage).c_str());
        row.setLayout(RECT{}, RECT{}, RECT{}, RECT{});
        // Made hidden (never shown on this page).
        row.create(r, this, IDC_BASIC_STAGE_1 + s, skins);
        row.ShowWindow(SW_HIDE);
        row.setStateImages(ScreenImages{screens.normal, screens.over, screens.down, screens.normal},
                           r);
        CBitmapCBtn& colour = m_stageColours[s];
        const std::wstring name = keyName(kKeyFirstStageColour + s);
        // A hidden stage's colour button gets its tooltip and hide call only if it was created;
        // otherwise the slot stays windowless and later SetChecked calls skip it.
        if (AddColourButton(colour, name.c_str(), IDC_BASIC_STAGE_COLOUR_1 + s)) {
            colour.ShowWindow(SW_HIDE);
            colour.SetTooltip(SkinPosText(Pos(name.c_str())), TRUE);
        }
    }
    // The values the page gave the rows before they were made, shown by them now.
    if (!m_hWnd) return;
    for (int s = kShownStages; s < kStageCount; ++s) {
        // setEnabled(enabled()) pushes the stored state into the newly created windows, covering
        // refreshBasicPage calls made before the rows existed.
        if (m_stages[s].m_hWnd) m_stages[s].setEnabled(m_stages[s].enabled());
    }
    // Brings the current-stage marks and colour-button ticks up to date for the rows just made.
    if (const ProfileRecord* p = profile()) showDpiStage(p->currentDpiStage);
}

LRESULT CButtonDlg::OnPageDestroy(WPARAM, LPARAM) {
    // The base class handles destruction first; only then is the bitmap released, so a later
    // OnPaintOver sees a null m_mouse and skips the blit.
    const LRESULT result = CSkinPage::OnDestroy(0, 0);
    m_mouse.reset();
    return result;
}

void CButtonDlg::OnPaintOver(HDC buffer) {
    // With no mouse bitmap (failed load or after destroy) only the texts are painted.
    if (m_mouse) {
        MemoryDC source(buffer);
        // The guard selects the bitmap into the memory DC for the copy and restores the DC's
        // previous object when it leaves scope.
        SelectGuard selectSource(source.get(), m_mouse.get());
        ::BitBlt(buffer, m_mouseRect.left, m_mouseRect.top, m_mouseRect.right - m_mouseRect.left,
                 m_mouseRect.bottom - m_mouseRect.top, source.get(), 0, 0, SRCCOPY);
    }
    // Entries with text number 0 paint their literal; the others ask the host through text(),
    // which gives an empty string with no host. Overlong texts are cut with an ellipsis.
    DrawPageTexts(
        buffer, kPageTexts, [this](unsigned id) { return text(id); }, PageTextTrimming::Ellipsis);
}

LRESULT CButtonDlg::OnLButtonDown(WPARAM, LPARAM lParam) {
    // Dragging the page's background moves the main window.
    POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(&p);
    // Posting a caption hit to the parent makes Windows start its usual window-move drag, using
    // the screen point computed above.
    if (HWND parent = GetParentHwnd()) {
        ::PostMessageW(parent, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(p.x, p.y));
    }
    return Default();
}

LRESULT CButtonDlg::OnSysCommand(WPARAM wParam, LPARAM) {
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // the comparison; maximize and minimize are swallowed with 0.
    const UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (command == SC_MAXIMIZE || command == SC_MINIMIZE) return 0;
    return Default();
}

// Slider positions are consumed here and do nothing on this page.
LRESULT CButtonDlg::OnSliderPos(WPARAM, LPARAM) { return 0; }

LRESULT CButtonDlg::OnStageNotification(WPARAM wParam, LPARAM lParam) {
    if (!m_session) return 0;
    // The session decodes the notification; the page repaints marks only when the result says a
    // different stage was selected.
    const DpiStageUpdate update =
        m_session->stageNotification(static_cast<std::uint32_t>(wParam), static_cast<int>(lParam));
    const ProfileRecord* p = profile();
    if (p && update == DpiStageUpdate::StageSelected) showDpiStage(p->currentDpiStage);
    return 0;
}

LRESULT CButtonDlg::OnSkinHover(WPARAM wParam, LPARAM lParam) {
    const LPARAM i = lParam - kLabelItemBase;
    if (i >= 0 && i < kLabelCount) {
        // The highlight window is made and loaded only on hover entry; on leave it is hidden if it
        // exists and never created.
        if (wParam) highlightPicture(static_cast<int>(i));
        if (m_highlights[i].m_hWnd) m_highlights[i].ShowWindow(wParam ? SW_SHOW : SW_HIDE);
    }
    return 0;
}

CLineWnd& CButtonDlg::highlightPicture(int i) {
    CLineWnd& picture = m_highlights[i];
    // Creation needs the page's window. Without it, nothing is made, the picture is not loaded,
    // and the returned object stays windowless.
    if (!picture.m_hWnd && m_hWnd &&
        picture.Create(m_mouseRect.left, m_mouseRect.top, m_mouseRect.right, m_mouseRect.bottom,
                       this, IDC_BASIC_HIGHLIGHT))
        picture.ShowWindow(SW_HIDE);
    // The picture is loaded at most once per highlight; the file comes from the skin's Mouse
    // folder, named by the label's entry in kHighlightFiles.
    if (!picture.GetPicture() && picture.m_hWnd) {
        picture.SetPicture(SkinFile(std::wstring(L"Mouse\\") + kHighlightFiles[i]).c_str());
    }
    return picture;
}

// --- Clicks ----------------------------------------------------------------------------------

bool CButtonDlg::menuMayOpenNow() const {
    return menuMayOpen(::GetTickCount(), m_lastMenuCloseTime);
}

void CButtonDlg::OnResetClicked() {
    // Labels are re-read only when the session reports the reset as done.
    if (m_session && m_session->resetButtons() == SessionEdit::Done) refreshButtonLabels();
}

void CButtonDlg::OnLightEffectClicked() {
    if (m_session && menuMayOpenNow()) openLightEffectMenu();
}

void CButtonDlg::OnLightOptionClicked() {
    if (m_session && menuMayOpenNow()) openLightOptionMenu();
}

void CButtonDlg::OnLightColourClicked() {
    // The lambda stores the session pointer, not this. A non-null profile() already implies
    // m_session is set when the lambda runs.
    Session* session = m_session;
    if (const ProfileRecord* p = profile())
        pickColour(p->lightColor, m_lightColour,
                   [session](Colour c) { return session->setLightColour(c); });
}

void CButtonDlg::OnLabelClicked(UINT id) {
    // The button index is the offset from the first label ID, from 0 to kLabelCount - 1;
    // openFunctionMenu checks the range again.
    if (m_session && menuMayOpenNow()) openFunctionMenu(static_cast<int>(id - IDC_BASIC_LABEL_1));
}

void CButtonDlg::OnSelectorClicked(UINT id) {
    const int j = static_cast<int>(id - IDC_BASIC_SELECTOR_1);
    // The selector ticks change only after the session accepts the selection.
    if (m_session && m_session->selectSelector(j) == SessionEdit::Done) showSelectorIndex(j);
}

void CButtonDlg::OnStageColourClicked(UINT id) {
    Session* session = m_session;
    // s is the offset from the first stage-colour ID, from 0 to kStageCount - 1, and indexes both
    // the profile's colours and the buttons.
    const int s = static_cast<int>(id - IDC_BASIC_STAGE_COLOUR_1);
    if (const ProfileRecord* p = profile())
        pickColour(p->dpiColors[s], m_stageColours[s],
                   [session, s](Colour c) { return session->setDpiColour(s, c); });
}

void CButtonDlg::pickColour(Colour shown, CBitmapCBtn& button,
                            const std::function<SessionEdit(Colour)>& store) {
    if (!m_host) return;
    COLORREF colour = shown;
    // A cancelled dialog or a missing host leaves both the profile and the button untouched.
    if (!m_host->pickColour(colour)) return;
    // The session stores it in the profile active now, which a reload may have replaced while
    // the dialog was open.
    if (store(colour) != SessionEdit::Done) return;
    button.SetColour(colour);
}

// --- Refresh -------------------------------------------------------------------------------

void CButtonDlg::refreshBasicPage() {
    // Without a window there is nothing to update. The profile will be read again the next time
    // this runs.
    if (!m_hWnd) return;
    // Only what differs from the shown profile is redrawn: the buttons paint themselves as they
    // change, the stage rows whatever is left at the end, in one pass.
    refreshButtonLabels();
    refreshLightEffectLabel();
    refreshLightOptionLabel();
    if (const ProfileRecord* p = profile()) {
        showSelectorIndex(p->selectorIndex);
        showColour(m_lightColour, p->lightColor);
        // All eight stages are updated, hidden ones included; rows not yet created keep the values
        // and createHiddenStages applies them later.
        for (int s = 0; s < kStageCount; ++s) {
            showColour(m_stageColours[s], p->dpiColors[s]);
            m_stages[s].setValue(p->dpiValues[s]);
            // A row already showing the state is left alone: switching its children on or off
            // again costs a round trip to the window system each.
            const int enabled = p->dpiEnabled[s] ? 1 : 0;
            if (m_stages[s].enabled() != enabled ||
                m_stages[s].enableButton().GetChecked() != enabled)
                m_stages[s].setEnabled(enabled);
        }
        // Runs after the colour loop so the current stage's colour button ends up ticked.
        showDpiStage(p->currentDpiStage);
    }
    // RDW_UPDATENOW with RDW_ALLCHILDREN paints whatever the calls above invalidated, in the page
    // and every child, before returning.
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CButtonDlg::showColour(CBitmapCBtn& button, COLORREF colour) {
    // Setting only on a difference avoids a repaint of an unchanged button.
    if (button.GetColour() != colour) button.SetColour(colour);
}

void CButtonDlg::showText(CBitmapBtn& button, const std::wstring& caption) {
    // Windowless buttons are skipped; equal captions are skipped to avoid a repaint.
    if (!button.m_hWnd) return;
    if (button.GetText() == caption) return;
    // The button paints the new caption at once.
    button.SetText(caption.c_str());
}

void CButtonDlg::showSelectorIndex(int index) {
    // An index outside 0 to 3 leaves all four selectors unticked.
    for (int j = 0; j < 4; ++j) {
        if (m_selectors[j].m_hWnd) m_selectors[j].SetChecked(j == index ? 1 : 0);
    }
}

void CButtonDlg::showDpiStage(int stage) {
    // Only the first kMarkedStages rows get a current mark; whether a row counts as current is
    // decided by dpiStageIsCurrent.
    for (int s = 0; s < kMarkedStages; ++s) {
        const int current = dpiStageIsCurrent(s, stage) ? 1 : 0;
        if (m_stages[s].m_hWnd && m_stages[s].current() != current) m_stages[s].setCurrent(current);
    }
    for (int s = 0; s < kStageCount; ++s) {
        // Only the colour button whose index equals stage is ticked, so a stage outside 0 to 7
        // unticks all of them.
        if (m_stageColours[s].m_hWnd) m_stageColours[s].SetChecked(s == stage ? 1 : 0);
    }
}

void CButtonDlg::refreshButtonLabels() {
    if (!m_session || !m_host) return;
    const KeyboardLayout& layout = m_host->keyboardLayout();
    for (int j = 0; j < kLabelCount; ++j) {
        const ButtonRecord* record = activeButton(m_session->working(), j);
        // A button with no active record keeps the caption it already shows.
        if (!record) continue;
        showText(m_labels[j], labelText(buttonLabel(*record, layout)));
    }
}

void CButtonDlg::refreshLightEffectLabel() {
    // With no profile the caption stays as it is.
    const ProfileRecord* p = profile();
    if (p) showText(m_lightEffect, labelText(lightEffectLabel(p->lightEffect)));
    m_lastMenuCloseTime = ::GetTickCount();
}

void CButtonDlg::refreshLightOptionLabel() {
    const ProfileRecord* p = profile();
    if (p) showText(m_lightOption, labelText(lightOptionLabel(*p)));
}

// --- Menus and their commands ------------------------------------------------------------

void CButtonDlg::trackMenu(CMenu& menu, CBitmapBtn& button) {
    RECT r;
    // GetWindowRect gives screen coordinates, which TrackPopupMenu expects. The menu opens one
    // pixel in from the button's left edge, just below its bottom.
    button.GetWindowRect(&r);
    // The call returns when the menu closes; its commands go to the page, reaching the
    // command-range handlers.
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, r.left + 1, r.bottom,
                        m_hWnd);
    PostMessage(WM_NULL);
}

MenuText CButtonDlg::menuText() const {
    // The returned function captures this, so it must not outlive the page.
    return [this](unsigned id) { return text(id); };
}

MenuTextWidth CButtonDlg::menuTextWidth() {
    // The texts are the same every time a menu opens: each is measured once.
    return [this](int minimum, const std::wstring& caption) {
        auto found = m_textWidths.find(caption);
        if (found == m_textWidths.end())
            found = m_textWidths.emplace(caption, MeasureTextWidth(0, caption.c_str())).first;
        // The result is never below minimum: a caption measured at 80 with a minimum of 100 gives
        // 100.
        return found->second > minimum ? found->second : minimum;
    };
}

void CButtonDlg::openFunctionMenu(int button) {
    if (button < 0 || button >= kLabelCount) return;
    // Stored before the menu runs; onFunctionCommand reads it to know which button the chosen
    // function is for.
    menuButton = button;
    {
        PopupMenu menu;
        BuildFunctionMenu(menu, menuText(), menuTextWidth());
        trackMenu(menu.top, m_labels[button]);
    }
    // Clears the hover state the button kept while the menu covered it and repaints at once.
    m_labels[button].SetHover(0);
    redrawNow(m_labels[button]);
    SetFocus();
    // This close time is what menuMayOpenNow compares against, so a click that only closed the
    // menu does not reopen it.
    m_lastMenuCloseTime = ::GetTickCount();
}

void CButtonDlg::openLightEffectMenu() {
    {
        PopupMenu menu;
        BuildLightEffectMenu(menu, menuText(), menuTextWidth());
        trackMenu(menu.top, m_lightEffect);
    }
    m_lightEffect.SetHover(0);
    redrawNow(m_lightEffect);
    m_lastMenuCloseTime = ::GetTickCount();
}

void CButtonDlg::openLightOptionMenu() {
    const ProfileRecord* p = profile();
    if (!p) return;
    {
        PopupMenu menu;
        if (!BuildLightOptionMenu(menu, p->lightEffect, menuText(), menuTextWidth())) {
            // Returning here destroys the unused menu and skips the hover reset and close time,
            // since no menu was shown.
            return;  // the effect has no option
        }
        trackMenu(menu.top, m_lightOption);
    }
    m_lightOption.SetHover(0);
    redrawNow(m_lightOption);
    m_lastMenuCloseTime = ::GetTickCount();
}

void CButtonDlg::onFunctionCommand(UINT id) {
    Session* session = m_session;
    if (!session || !m_host) return;
    const int b = menuButton;
    FunctionChoice choice = session->chooseFunction(b, static_cast<int>(id));
    if (choice == FunctionChoice::AskKeyCombination) {
        // The ticket is taken before the modal dialog, during which the session may change, and is
        // handed back with the answer.
        const Session::Ticket ticket = session->ticketFor(b);
        const ButtonRecord* record = activeButton(session->working(), b);
        // With no record the dialog opens with an empty preset.
        ShortcutPreset keys = record ? shortcutPreset(*record) : ShortcutPreset{};
        // Cancelling the dialog leaves the button as it was.
        if (!m_host->askKeyCombination(keys)) return;
        choice = session->finishKeyCombination(ticket, keys);
    } else if (choice == FunctionChoice::AskMacro) {
        const Session::Ticket ticket = session->ticketFor(b);
        const ButtonRecord* record = activeButton(session->working(), b);
        const MacroChoicePreset preset = record ? macroChoicePreset(*record) : MacroChoicePreset{};
        // The current macro name is passed only when the button already carries a macro function;
        // otherwise it is empty.
        const std::u16string carried =
            record && record->functionCode == kFunctionMacro
                ? std::u16string(fieldText(record->macroName, kButtonMacroNameChars))
                : std::u16string();
        int playMode = preset.playMode;
        int index = preset.libraryIndex;
        if (!m_host->askMacro(session->macros(), preset, carried, playMode, index)) return;
        choice = session->finishMacroChoice(ticket, playMode, index);
    }
    // A refused choice gets the host's left-click warning and no label refresh.
    if (choice == FunctionChoice::Refused) {
        m_host->warnLeftClick();
        return;
    }
    // Choices other than Assigned and Refused change nothing shown.
    if (choice == FunctionChoice::Assigned) refreshButtonLabels();
}

void CButtonDlg::onLightEffectCommand(UINT id) {
    if (!m_session || m_session->lightEffectCommand(static_cast<int>(id)) != SessionEdit::Done)
        return;
    // A new effect also refreshes the option caption, because the option label is built from the
    // whole profile, including the effect.
    refreshLightEffectLabel();
    refreshLightOptionLabel();
}

void CButtonDlg::onLightOptionCommand(UINT id) {
    if (!m_session || m_session->lightOptionCommand(static_cast<int>(id)) != SessionEdit::Done)
        return;
    refreshLightOptionLabel();
}
