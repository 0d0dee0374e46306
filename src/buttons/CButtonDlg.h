#pragma once
// CButtonDlg: the basic page (mouse buttons, DPI stages, selector and light), placed in the main
// window's page area. It keeps no settings: every handler reads the active profile of the session
// it was given, at the moment it runs, and edits it through the session's checked operations;
// with no active profile the session refuses and the page shows nothing new.
#include <functional>
#include <string>
#include <unordered_map>

#include "buttons/BasicPageMenus.h"
#include "dpi/CDpiSettingWnd.h"
#include "settings/Session.h"
#include "skin/PageHost.h"
#include "skin/CSkinPage.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBitmapCBtn.h"
#include "skin/CLineWnd.h"

class CButtonDlg : public CSkinPage {
public:
    static constexpr int kLabelCount = 20;
    static constexpr int kStageCount = 8;
    // Stage rows and colour buttons the page shows; the others are kept for their data.
    static constexpr int kShownStages = 5;
    // Stage rows that showDpiStage marks.
    static constexpr int kMarkedStages = 6;
    static constexpr int kLabelItemBase = 200;

    CButtonDlg();
    ~CButtonDlg() override;
    // The session the page edits and the host it asks for texts and dialogs; both outlive the
    // page. Given before the page is created.
    void connect(thrymax::Session& session, PageHost& host);

    // Shows the active profile again (start-up, profile switch, import, reload).
    void refreshBasicPage();
    // The device changed its selector index or DPI stage.
    void showSelectorIndex(int index);
    void showDpiStage(int stage);

    // Button functions and the light menus.
    void openFunctionMenu(int button);
    void onFunctionCommand(UINT id);
    void refreshButtonLabels();
    void openLightEffectMenu();
    void onLightEffectCommand(UINT id);
    void refreshLightEffectLabel();
    void openLightOptionMenu();
    void onLightOptionCommand(UINT id);
    void refreshLightOptionLabel();

    // The button whose function menu was opened last.
    int menuButton = 0;

    // The page's controls, for the window that owns it and for tests.
    CBitmapBtn& label(int i) { return m_labels[i]; }
    CBitmapBtn& resetButton() { return m_reset; }
    CBitmapBtn& selector(int j) { return m_selectors[j]; }
    CBitmapBtn& lightEffectButton() { return m_lightEffect; }
    CBitmapBtn& lightOptionButton() { return m_lightOption; }
    CBitmapCBtn& stageColour(int s) { return m_stageColours[s]; }
    CBitmapCBtn& lightColourButton() { return m_lightColour; }
    CDpiSettingWnd& stage(int s) { return m_stages[s]; }
    CLineWnd& highlight(int i) { return m_highlights[i]; }
    // Highlight picture i, its window made and its picture loaded on first use.
    CLineWnd& highlightPicture(int i);
    const RECT& mouseRect() const { return m_mouseRect; }
    HBITMAP mousePicture() const { return m_mouse.get(); }

protected:
    void OnCreateControls() override;
    // The stage rows and colour buttons the page keeps hidden, made after the first paint when
    // the page's owner defers them (DeferUntilIdle).
    void OnCreateDeferredControls() override;
    void createHiddenStages();
    bool m_hiddenStagesMade = false;
    // The mouse picture and the page's texts.
    void OnPaintOver(HDC buffer) override;
    LRESULT OnPageDestroy(WPARAM, LPARAM);
    LRESULT OnLButtonDown(WPARAM, LPARAM);
    LRESULT OnSysCommand(WPARAM, LPARAM);
    LRESULT OnStageNotification(WPARAM, LPARAM);
    LRESULT OnSkinHover(WPARAM, LPARAM);
    LRESULT OnSliderPos(WPARAM, LPARAM);
    void OnFunctionRange(UINT id) { onFunctionCommand(id); }
    void OnLightEffectRange(UINT id) { onLightEffectCommand(id); }
    void OnLightOptionRange(UINT id) { onLightOptionCommand(id); }
    // The controls' clicks.
    void OnResetClicked();
    void OnLightEffectClicked();
    void OnLightOptionClicked();
    void OnLightColourClicked();
    void OnLabelClicked(UINT id);
    void OnSelectorClicked(UINT id);
    void OnStageColourClicked(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    const thrymax::ProfileRecord* profile() const;
    // A click on a menu button opens its menu unless it closes the menu that button just opened.
    bool menuMayOpenNow() const;
    std::wstring text(unsigned id) const;
    std::wstring labelText(const thrymax::LabelText& label) const;
    // Shows a popup under `button`, owned by the page; returns when it has closed.
    void trackMenu(CMenu& menu, CBitmapBtn& button);
    MenuText menuText() const;
    MenuTextWidth menuTextWidth();
    // The colour dialog for a colour button; on OK the session stores the colour through
    // `store` and the button shows it.
    void pickColour(thrymax::Colour shown, CBitmapCBtn& button,
                    const std::function<thrymax::SessionEdit(thrymax::Colour)>& store);
    // Give a control what it shows when that differs (it then paints itself at once).
    static void showColour(CBitmapCBtn& button, COLORREF colour);
    void showText(CBitmapBtn& button, const std::wstring& caption);

    thrymax::Session* m_session = nullptr;
    PageHost* m_host = nullptr;
    int m_listening = 0;  // the page's listener of the session
    DWORD m_lastMenuCloseTime = 0;
    std::unordered_map<std::wstring, int> m_textWidths;  // menu texts measured so far
    CBitmapBtn m_labels[kLabelCount];
    CBitmapBtn m_reset;
    CBitmapBtn m_selectors[4];
    CBitmapBtn m_lightEffect;
    CBitmapBtn m_lightOption;
    CDpiSettingWnd m_stages[kStageCount];
    CBitmapCBtn m_stageColours[kStageCount];
    CBitmapCBtn m_lightColour;
    CLineWnd m_highlights[kLabelCount];
    GdiBitmap m_mouse;
    RECT m_mouseRect{};
};
