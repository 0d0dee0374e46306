#pragma once
// CListBoxEx: the skinned list. Owner-drawn items of one height with a small icon (the low 16
// bits of the item data name a bitmap resource, magenta transparent; 1 reserves the room without
// an icon) and a text, the skin's colours, and an inline editor that opens over an item to name a
// new item, rename one or type a number into one. It posts WM_LIST_ADDED or WM_LIST_RENAMED to
// its notify window when the editor closes with a text, and WM_LIST_RCLICK to its parent.
//
// Owners create it with LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY and a control
// identifier of its own, then call SetListColours and SetListTextColours.
#include <map>
#include <memory>
#include <string>

#include "framework/CListBox.h"
#include "skin/GdiHandles.h"

class CListBoxEx : public CListBox {
public:
    CListBoxEx();
    ~CListBoxEx() override;

    // Appends a text; when the list took it, sets the item's data. Returns the index or LB_ERR.
    int AddItem(DWORD data, const wchar_t* text);
    // Inserts a text at the index and sets its data. Returns the index or LB_ERR.
    int InsertItem(int index, DWORD data, const wchar_t* text);
    void SetListColours(COLORREF background, COLORREF selection);
    void SetListTextColours(COLORREF text, COLORREF selectedText);
    void SetIdentifier(int identifier) { m_identifier = identifier; }
    void SetEditable(int editable) { m_editable = editable ? 1 : 0; }
    void SetNotifyWindow(HWND wnd) { m_notify = wnd; }

    // Opens a digits-only editor over the selected item (nothing happens without a selection).
    void EditSelectedNumber();
    // Appends an empty item and opens the editor over it to name it.
    void AddAndEditNew();
    // The open editor, or nullptr.
    HWND EditWindow() const;
    int EditingIndex() const { return m_editIndex; }
    int HoverIndex() const { return m_hoverIndex; }

    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

    int m_itemHeight = 20;
    int m_iconWidth = 16;
    int m_iconHeight = 16;

protected:
    struct InlineEdit;

    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseLeave(WPARAM wParam, LPARAM lParam);
    LRESULT OnCtlColor(WPARAM wParam, LPARAM lParam);
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);
    void OnReflectDblClk();
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);
    LRESULT OnResetContent(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

    // Sets the font and the colour defaults (at creation or subclassing).
    void InitDefaults();
    // Opens the editor over `index`; false when one is open already or the index is not an item.
    bool OpenEditor(int index, RECT rect, DWORD extraStyle, int limit, bool rename);
    // Closes the editor: `commit` applies the text as Enter does (`select` selects the item);
    // otherwise as Escape does (`dropNew` removes a new item).
    void CloseEditor(bool commit, bool select, bool dropNew);
    // The icon bitmap for a resource number, loaded once per list.
    HBITMAP Icon(unsigned resource);
    HWND NotifyWindow();

    static LRESULT CALLBACK InlineEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_notify = nullptr;
    int m_identifier = 0;
    GdiFont m_font;
    int m_hoverIndex = 0;
    int m_editIndex = -1;
    std::unique_ptr<InlineEdit> m_edit;
    int m_editable = 0;
    int m_tracking = 0;
    COLORREF m_selectedTextColour = 0;
    COLORREF m_textColour = 0;
    COLORREF m_selectionColour = 0;
    GdiBrush m_backBrush;
    std::map<unsigned, GdiBitmap> m_icons;

    DECLARE_MESSAGE_MAP()
};
