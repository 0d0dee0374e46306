#pragma once
// CSpinWnd: the skinned up/down control for an integer. Two stacked bitmap buttons step the value;
// a hidden edit holds it as text. Every change of the text (from a button, from SetValue or typed)
// is normalised to the range and the step (SpinModel) and reported to the parent with
// WM_SPIN_VALUE (value, identifier). Hover help goes to the window given with SetHelpTarget.
//
// Creation: Create(rect, parent, id), SetStateImages with the page's screen images, SetRange,
// SetHelpText, then SetValue.
#include <string>

#include "framework/CEdit.h"
#include "framework/CWnd.h"
#include "skin/CBitmapBtn.h"
#include "skin/GdiHandles.h"
#include "skin/SkinMessages.h"
#include "skin/SpinModel.h"
#include "skin/StateImages.h"

class CSpinWnd : public CWnd {
public:
    // Identifier of the hidden value edit inside the control.
    static constexpr int kEditId = 401;
    // Identifiers of the two arrow buttons inside the control.
    static constexpr int kUpId = 402;
    static constexpr int kDownId = 403;
    // Height of the up button; the down button starts one pixel below it.
    static constexpr int kUpButtonHeight = 21;
    static constexpr int kDownButtonTop = 22;

    ~CSpinWnd() override;

    bool Create(const RECT& rect, CWnd* parent, int identifier);
    // Cuts the control's images out of the page's screen images at `rect`'s place, then gives the
    // two buttons theirs, cut from the control's own images.
    void SetStateImages(const ScreenImages& screens, const RECT& rect);
    void SetRange(int minimum, int maximum);
    void SetStep(int step) { m_model.SetStep(step); }
    // Shows `value` (clamped into the range); a changed text is reported back to the parent.
    void SetValue(int value);
    int GetValue() const { return m_model.Value(); }
    void SetHelpText(const wchar_t* text) { m_helpText = text ? text : L""; }
    // The window told (WM_HOVER_HELP) when the mouse brings this control's help text up.
    void SetHelpTarget(HWND target) { m_helpTarget = target; }

    int Identifier() const { return m_identifier; }
    CBitmapBtn& UpButton() { return m_up; }
    CBitmapBtn& DownButton() { return m_down; }
    CEdit& ValueEdit() { return m_edit; }
    // The text the hidden edit holds now.
    std::wstring ValueText() const { return m_edit.GetWindowText(); }

    // Draws what its paint draws.
    bool PaintInto(HDC dc) override;

protected:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnEraseBkgnd(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnTextChanged(WPARAM wParam, LPARAM lParam);
    void OnEditChanged();
    void OnUpClicked();
    void OnDownClicked();
    void FocusLost();

private:
    // Replaces the edit's whole text (select all, scroll, replace), which reports it again.
    void ReplaceText(const std::u16string& text);
    std::u16string EditText() const;
    void Report(int value);

    SpinModel m_model;
    int m_identifier = 0;
    HWND m_parentWnd = nullptr;
    HWND m_helpTarget = nullptr;
    std::wstring m_helpText;
    bool m_tracking = false;
    StateImages m_images;
    CBitmapBtn m_up;
    CBitmapBtn m_down;
    CEdit m_edit;
    DECLARE_MESSAGE_MAP()
};
