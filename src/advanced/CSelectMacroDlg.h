#pragma once
// CSelectMacroDlg: the macro selection dialog the basic page opens: it chooses the macro a mouse
// button plays and its play mode (0 play the set number of times, 1 repeat while held, 2 toggle).
// It only shows the library and returns the choice; OK ends it with IDOK, Cancel and the close
// button with IDCANCEL; Enter, Escape and Space do nothing.
//
//   CSelectMacroDlg dialog(this, Context(), library, record.macroPlayMode, record.macroName,
//                          record.macroIndex);
//   if (dialog.DoModal() == IDOK) use(dialog.SelectedMacroIndex(), dialog.PlayMode());
#include <string>

#include "settings/MacroLibrary.h"
#include "skin/CBitmapBtn.h"
#include "skin/CListBoxEx.h"
#include "skin/CRgnButton.h"
#include "skin/CSkinDialog.h"

class CSelectMacroDlg : public CSkinDialog {
public:
    static constexpr int kModes = 3;

    // `buttonMacroName` and `storedIndex` are the macro the button carries (empty and -1 for
    // none): the row preselected is the macro of that name, else the stored index.
    CSelectMacroDlg(CWnd* owner, const SkinContext& skin, const thrymax::MacroLibrary& library,
                    int playMode, std::u16string buttonMacroName, int storedIndex);

    // The chosen play mode and library index (-1: none; always -1 for an empty library).
    int PlayMode() const { return m_playMode; }
    int SelectedMacroIndex() const { return m_selectedIndex; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnCreateControls() override;
    void OnPaintOver(HDC buffer) override;
    BOOL OnInitDialog() override;
    void OnAnswerOk();
    void OnAnswerCancel();
    void OnMode(UINT id);
    void OnListSelection();
    DECLARE_MESSAGE_MAP()

private:
    void ShowMode();

    const thrymax::MacroLibrary& m_library;
    int m_playMode;
    std::u16string m_buttonMacroName;
    int m_selectedIndex;
    CRgnButton m_ok, m_cancel;
    CBitmapBtn m_close;
    CListBoxEx m_list;
    CBitmapBtn m_modes[kModes];
};
