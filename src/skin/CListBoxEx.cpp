/*
 * A skinned owner-drawn list box. DrawItem paints each row from its data word, whose low 16 bits
 * pick a bitmap resource cached by Icon, and from its text, in the colours set through
 * SetListColours and SetListTextColours. An inline editor is an edit control that OpenEditor
 * creates over a row and InlineEditProc subclasses; the procedure finds its InlineEdit state
 * through a window property. Enter or Escape, focus returning to the list, a reset, destruction
 * and the destructor all go through CloseEditor, which acts only while m_edit holds the editor. A
 * committed text replaces the row and is posted to the notify window.
 */
#include "skin/CListBoxEx.h"

#include <windowsx.h>

#include "resource.h"
#include "skin/SkinMessages.h"
#include "skin/SkinText.h"

namespace {

// The window property that links an editor window to its InlineEdit, so the one static procedure
// can find its list.
const wchar_t kEditStateProp[] = L"ListBoxEx_InlineEdit";
// GdiTransparentBlt leaves pixels of this colour in an icon bitmap undrawn.
const COLORREF kTransparent = RGB(255, 0, 0xFF);
const int kTextIndent = 5;
const int kIconLeft = 5;
const int kIconTop = 2;
// Item data equal to this indents the text as if an icon were there but draws none.
const DWORD kReservedIcon = 1;  // room for an icon without one
// These are the character limits for the editor, set with EM_LIMITTEXT: a number, a new name and a
// rename.
const int kNumberLimit = 20;
const int kNameLimit = 15;
const int kRenameLimit = 20;

// Gives the bitmap resource number of an item: data 0x00030065 gives 0x65, resource 101.
unsigned iconOf(ULONG_PTR data) { return static_cast<unsigned>(data & 0xFFFF); }

}  // namespace

// One open editor: its window, the procedure it had, the list and item it edits, its mode.
struct CListBoxEx::InlineEdit {
    HWND wnd = nullptr;
    WNDPROC previous = nullptr;
    CListBoxEx* list = nullptr;
    // True for a rename. An empty text then keeps the row, and Escape never removes it.
    bool rename = false;
};

BEGIN_MESSAGE_MAP(CListBoxEx, CListBox)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMove)
ON_MESSAGE(WM_MOUSELEAVE, OnMouseLeave)
ON_REFLECT(WM_CTLCOLORLISTBOX, OnCtlColor)
ON_MESSAGE(WM_KILLFOCUS, OnKillFocus)
ON_CONTROL_REFLECT(LBN_DBLCLK, OnReflectDblClk)
ON_MESSAGE(WM_SETFOCUS, OnSetFocus)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDown)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
ON_MESSAGE(LB_RESETCONTENT, OnResetContent)
ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CListBoxEx::CListBoxEx() = default;

CListBoxEx::~CListBoxEx() {
    // Closing without commit posts nothing and keeps every row.
    if (m_edit) CloseEditor(false, false, false);
}

void CListBoxEx::InitDefaults() {
    // The font is made once; later calls only reset the colours and sizes.
    if (!m_font) {
        LOGFONTW lf{};
        lf.lfHeight = 15;
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = FF_SWISS;
        lstrcpynW(lf.lfFaceName, L"Arial", LF_FACESIZE);
        m_font.reset(::CreateFontIndirectW(&lf));
    }
    m_selectedTextColour = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_textColour = ::GetSysColor(COLOR_WINDOWTEXT);
    m_selectionColour = ::GetSysColor(COLOR_HIGHLIGHT);
    // The item and icon sizes go back to 20 and 16 at every call, replacing values set in the
    // public members before creation.
    m_itemHeight = 20;
    m_iconWidth = 16;
    m_iconHeight = 16;
}

void CListBoxEx::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    InitDefaults();
}

LRESULT CListBoxEx::OnCreate(WPARAM, LPARAM) {
    LRESULT r = Default();
    // A failed creation (-1) gets no defaults.
    if (r != -1) InitDefaults();
    return r;
}

LRESULT CListBoxEx::OnDestroy(WPARAM, LPARAM) {
    // The editor is a child of the list: close it before the children go.
    if (m_edit) CloseEditor(false, false, false);
    return Default();
}

int CListBoxEx::AddItem(DWORD data, const wchar_t* text) {
    // A null text is added as an empty row.
    int index = AddString(text ? text : L"");
    if (index >= 0) SetItemData(index, data);
    return index;
}

int CListBoxEx::InsertItem(int index, DWORD data, const wchar_t* text) {
    int at = InsertString(index, text ? text : L"");
    if (at >= 0) SetItemData(at, data);
    return at;
}

void CListBoxEx::SetListColours(COLORREF background, COLORREF selection) {
    m_selectionColour = selection;
    // The same brush also answers WM_CTLCOLORLISTBOX through OnCtlColor.
    m_backBrush.reset(::CreateSolidBrush(background));
    if (m_hWnd) Invalidate();
}

void CListBoxEx::SetListTextColours(COLORREF text, COLORREF selectedText) {
    m_textColour = text;
    m_selectedTextColour = selectedText;
    if (m_hWnd) Invalidate();
}

HWND CListBoxEx::EditWindow() const { return m_edit ? m_edit->wnd : nullptr; }

HWND CListBoxEx::NotifyWindow() {
    // Without SetNotifyWindow, the parent at first use becomes the notify window and is kept.
    if (!m_notify) m_notify = ::GetParent(m_hWnd);
    return m_notify;
}

HBITMAP CListBoxEx::Icon(unsigned resource) {
    auto it = m_icons.find(resource);
    if (it == m_icons.end()) {
        // Loaded by resource number from the executable's own module.
        HBITMAP loaded = static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                           MAKEINTRESOURCEW(resource), IMAGE_BITMAP,
                                                           0, 0, LR_DEFAULTCOLOR));
        // A missing resource is remembered as empty, so it is not looked up at every repaint.
        it = m_icons.emplace(resource, GdiBitmap(loaded)).first;
    }
    return it->second.get();
}

void CListBoxEx::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    // Every row gets the same height, m_itemHeight.
    mis->itemHeight = static_cast<UINT>(m_itemHeight);
}

void CListBoxEx::DrawItem(LPDRAWITEMSTRUCT dis) {
    // An empty list draws with itemID -1 for its focus rectangle; nothing is painted then.
    if (static_cast<int>(dis->itemID) < 0) return;
    HDC dc = dis->hDC;
    SelectGuard font(dc, m_font.get());
    const std::wstring text = GetText(static_cast<int>(dis->itemID));
    const RECT item = dis->rcItem;
    RECT inner = item;
    ::InflateRect(&inner, -2, -1);
    // Text starts after the icon room when the data is nonzero: with a 16-pixel icon and a row at
    // left 0 it starts at 21, otherwise at 5.
    const int textLeft = item.left + (dis->itemData ? m_iconWidth + kTextIndent : kTextIndent);

    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    const bool selectChange = (dis->itemAction & ODA_SELECT) != 0;
    const bool focusChange = (dis->itemAction & ODA_FOCUS) != 0;
    const bool focused = (dis->itemState & ODS_FOCUS) != 0;
    // Unselected rows are repainted with the background brush; without one they are not cleared.
    if (!selected && m_backBrush) ::FillRect(dc, &item, m_backBrush.get());
    if (selected || selectChange) {
        if (selected) {
            GdiBrush selection(::CreateSolidBrush(m_selectionColour));
            ::FillRect(dc, &inner, selection.get());
        }
    }
    COLORREF colour = m_textColour;
    // Only a focus-change draw of a selected row uses the selected text colour; other draws use
    // the normal colour.
    if (focusChange && selected) {
        colour = m_selectedTextColour;
        if (!focused) {
            GdiBrush selection(::CreateSolidBrush(m_selectionColour));
            ::FillRect(dc, &inner, selection.get());
        }
    }
    // Disabled rows use the button shadow colour whatever their other state.
    if (dis->itemState & ODS_DISABLED) colour = ::GetSysColor(COLOR_BTNSHADOW);

    // Data 1 reserves the room only. A resource that fails to load draws nothing.
    if (dis->itemData && dis->itemData != kReservedIcon) {
        if (HBITMAP icon = Icon(iconOf(dis->itemData))) {
            BITMAP bm{};
            ::GetObjectW(icon, sizeof(bm), &bm);
            // The icon is drawn at its own bitmap size, 5 pixels right of and 2 below the row's
            // corner, not at m_iconWidth by m_iconHeight.
            MemoryDC mem(dc);
            SelectGuard select(mem.get(), icon);
            ::GdiTransparentBlt(dc, item.left + kIconLeft, item.top + kIconTop, bm.bmWidth,
                                bm.bmHeight, mem.get(), 0, 0, bm.bmWidth, bm.bmHeight,
                                kTransparent);
        }
    }

    // The text box runs from textLeft to the row's right edge over the full row height.
    SkinTextParams p;
    p.dc = dc;
    p.text = text.c_str();
    p.x = static_cast<float>(textLeft);
    p.y = static_cast<float>(item.top);
    p.width = static_cast<float>(item.right - textLeft);
    p.height = static_cast<float>(item.bottom - item.top);
    p.size = 12;
    p.colour = ArgbFromColour(colour);
    p.hAlign = 0;
    p.vAlign = 1;
    p.oneLine = 1;
    p.ellipsis = 1;
    DrawSkinText(p);
}

LRESULT CListBoxEx::OnCtlColor(WPARAM, LPARAM) {
    // Returning the background brush lets the list paint its empty area with it; before
    // SetListColours there is no brush.
    return reinterpret_cast<LRESULT>(m_backBrush.get());
}

LRESULT CListBoxEx::OnKillFocus(WPARAM, LPARAM) { return 0; }

LRESULT CListBoxEx::OnMouseMove(WPARAM, LPARAM lParam) {
    // Resolves the notify window on the first mouse move.
    NotifyWindow();
    LRESULT r = Default();
    // Leave tracking is requested once per entry. OnMouseLeave clears the flag so the next move
    // asks again.
    if (!m_tracking) {
        TrackMouseLeave();
        m_tracking = 1;
    }
    // Hover changes are ignored while an editor is open.
    if (!m_edit) {
        BOOL outside = FALSE;
        int index = ItemFromPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
        // Points outside every row, or at an index past the last, count as no hover.
        if (outside || index >= GetCount()) index = -1;
        if (index != m_hoverIndex) {
            RECT r1{};
            // Only the old and new hover rows are repainted, without erase.
            if (m_hoverIndex >= 0 && GetItemRect(m_hoverIndex, &r1) != LB_ERR)
                InvalidateRect(&r1, FALSE);
            if (index >= 0 && GetItemRect(index, &r1) != LB_ERR) InvalidateRect(&r1, FALSE);
            m_hoverIndex = index;
        }
    }
    return r;
}

LRESULT CListBoxEx::OnMouseLeave(WPARAM, LPARAM) {
    m_tracking = 0;
    return 0;
}

LRESULT CListBoxEx::OnMouseWheel(WPARAM wParam, LPARAM) {
    const short delta = GET_WHEEL_DELTA_WPARAM(wParam);
    // Each wheel message scrolls one line whatever its delta; a zero delta scrolls down.
    SendMessage(WM_VSCROLL, delta <= 0 ? SB_LINEDOWN : SB_LINEUP, 0);
    return 0;
}

LRESULT CListBoxEx::OnRButtonDown(WPARAM, LPARAM) {
    // Posted to the parent, not to the notify window, with the list's identifier.
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageW(parent, WM_LIST_RCLICK, 0, static_cast<LPARAM>(m_identifier));
    return Default();
}

LRESULT CListBoxEx::OnResetContent(WPARAM, LPARAM) {
    // The rows are about to go: an open editor would commit into a row that no longer exists.
    if (m_edit) CloseEditor(false, false, false);
    // The hover index resets because the rows it named are gone.
    m_hoverIndex = -1;
    return Default();
}

LRESULT CListBoxEx::OnSetFocus(WPARAM, LPARAM) {
    // Focus came back to the list, for example by a click on it, while an editor was open. Its
    // text is committed without selecting the row.
    if (m_edit && m_editIndex >= 0) {
        NotifyWindow();
        CloseEditor(true, false, false);
    }
    return Default();
}

void CListBoxEx::OnReflectDblClk() {
    if (!m_editable || GetCount() <= 0) return;
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    BOOL outside = FALSE;
    const int index = ItemFromPoint(p, &outside);
    RECT r{};
    if (index < 0 || index >= GetCount() || GetItemRect(index, &r) == LB_ERR) return;
    // A double-click opens a rename editor of at most 20 characters over the full row.
    OpenEditor(index, r, 0, kRenameLimit, true);
}

void CListBoxEx::EditSelectedNumber() {
    const int index = GetCurSel();
    RECT r{};
    if (index < 0 || GetItemRect(index, &r) == LB_ERR) return;
    // Rows whose data has nonzero low 16 bits, data 1 included, keep the icon visible. With a
    // 16-pixel icon the editor starts 21 pixels further right.
    if (iconOf(GetItemData(index)) != 0) r.left += m_iconWidth + kTextIndent;
    // Digits only. It counts as a rename only when the list is editable, and that decides whether
    // Escape removes the row.
    OpenEditor(index, r, ES_NUMBER, kNumberLimit, m_editable != 0);
}

void CListBoxEx::AddAndEditNew() {
    if (m_edit) return;
    // The new row has data 0, so it gets no icon room.
    const int index = AddItem(0, L"");
    RECT r{};
    if (index < 0 || GetItemRect(index, &r) == LB_ERR) return;
    // The editor sits one pixel in from the row's left edge and two from its right.
    r.left += 1;
    r.right -= 2;
    // Not a rename, so Escape or an empty Enter removes the new row.
    OpenEditor(index, r, 0, kNameLimit, false);
}

bool CListBoxEx::OpenEditor(int index, RECT rect, DWORD extraStyle, int limit, bool rename) {
    // Only one editor per list at a time.
    if (m_edit || index < 0 || index >= GetCount()) return false;
    RECT item{};
    // The row under the editor is repainted with erase.
    if (GetItemRect(index, &item) != LB_ERR) InvalidateRect(&item, TRUE);
    const std::wstring text = GetText(index);
    HWND wnd = ::CreateWindowExW(
        0, L"edit", text.c_str(),
        WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_WANTRETURN | extraStyle, rect.left,
        rect.top, rect.right - rect.left, rect.bottom - rect.top, m_hWnd, nullptr,
        ::GetModuleHandleW(nullptr), nullptr);
    if (!wnd) return false;
    m_editIndex = index;
    m_edit = std::make_unique<InlineEdit>();
    m_edit->wnd = wnd;
    m_edit->list = this;
    m_edit->rename = rename;
    ::SendMessageW(wnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.get()), TRUE);
    ::SendMessageW(wnd, EM_SETSEL, 0, -1);
    ::SendMessageW(wnd, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    ::SetPropW(wnd, kEditStateProp, m_edit.get());
    m_edit->previous = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListBoxEx::InlineEditProc)));
    ::SetFocus(wnd);
    return true;
}

void CListBoxEx::CloseEditor(bool commit, bool select, bool dropNew) {
    if (!m_edit) return;
    // Take the editor first: destroying it moves the focus to the list, which must not find
    // an editor to close a second time.
    std::unique_ptr<InlineEdit> edit = std::move(m_edit);
    const int index = m_editIndex;
    m_editIndex = -1;
    // The row may have gone meanwhile; then nothing is committed or removed.
    const bool valid = index >= 0 && index < GetCount();
    int inserted = -1;
    if (commit && valid) {
        const int length = ::GetWindowTextLengthW(edit->wnd);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(edit->wnd, text.data(), length + 1)));
        // The row's data is carried over to its replacement.
        const DWORD data = static_cast<DWORD>(GetItemData(index));
        // Renaming row 3 to an empty text keeps row 3 as it was. A non-rename with an empty text
        // deletes the row and inserts nothing.
        if (!edit->rename || !text.empty()) DeleteString(index);
        if (!text.empty()) inserted = InsertItem(index, data, text.c_str());
        // Selects by the old index, which a reinserted row takes again; if the row was only
        // deleted, whatever row now sits there is selected.
        if (select) SetCurSel(index);
    } else if (!commit && dropNew && valid && !edit->rename) {
        DeleteString(index);
    }
    ::DestroyWindow(edit->wnd);
    Invalidate();
    // Only a committed, non-empty text is posted, with the row index and the list's identifier.
    if (inserted >= 0) {
        ::PostMessageW(NotifyWindow(), edit->rename ? WM_LIST_RENAMED : WM_LIST_ADDED,
                       static_cast<WPARAM>(inserted), static_cast<LPARAM>(m_identifier));
    }
}

LRESULT CALLBACK CListBoxEx::InlineEditProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* edit = static_cast<InlineEdit*>(::GetPropW(hWnd, kEditStateProp));
    // Without state, for example after WM_NCDESTROY removed it, the message gets default
    // processing.
    if (!edit) return ::DefWindowProcW(hWnd, message, wParam, lParam);
    // Copied now because CloseEditor below frees the state.
    WNDPROC previous = edit->previous;
    switch (message) {
        case WM_GETDLGCODE:
            // Enter and Escape belong to the editor, not to a dialog around the list.
            return ::CallWindowProcW(previous, hWnd, message, wParam, lParam) | DLGC_WANTALLKEYS;
        case WM_KEYUP:
            // Acts on key release: Enter commits and selects, and Escape cancels and removes a new
            // row.
            if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
                CListBoxEx* list = edit->list;
                // Only the list's current editor is closed; for any other, the key passes on.
                if (list->m_edit.get() == edit) {
                    // The editor is destroyed here: nothing of it may be touched afterwards.
                    list->CloseEditor(wParam == VK_RETURN, wParam == VK_RETURN, true);
                    return 0;
                }
            }
            break;
        case WM_NCDESTROY:
            ::SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
            ::RemovePropW(hWnd, kEditStateProp);
            break;
        default:
            break;
    }
    return ::CallWindowProcW(previous, hWnd, message, wParam, lParam);
}
