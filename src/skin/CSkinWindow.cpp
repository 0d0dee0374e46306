#include "skin/CSkinWindow.h"

#include "framework/LanguageLibrary.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBitmapCBtn.h"
#include "skin/CLineWnd.h"
#include "skin/CRgnButton.h"
#include "skin/CTextLabel.h"
#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"
#include "skin/SkinText.h"

BEGIN_MESSAGE_MAP(CSkinWindow, CDialog)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CSkinWindow::CSkinWindow(UINT templateId, const Skin& skin, CWnd* parent)
    : CDialog(templateId, parent), m_skin(skin) {}

const SkinContext& CSkinWindow::Context() const {
    static const SkinContext none;
    return m_context ? *m_context : none;
}

LRESULT CSkinWindow::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    m_descriptionPath = SkinFile(m_skin.descriptionFile);
    LoadSkinScreen(Context().skinsFolder, m_skin.descriptionFile, m_screen, m_skin.screenSection,
                   m_skin.shaped);
    m_width = m_screen.width;
    m_height = m_screen.height;
    if (m_skin.placement == Placement::TopLeft) MoveWindow(0, 0, m_width, m_height, TRUE);

    m_screens = ScreenImages{m_screen.normal.get(), m_screen.over.get(), m_screen.down.get(),
                             m_screen.disable.get()};
    if (m_deferUntilIdle) {
        // The screens move to a holder of their own that every state picture still to cut
        // shares; the normal one stays the window's background as well.
        auto held = std::make_shared<SkinScreen>();
        held->over = std::move(m_screen.over);
        held->down = std::move(m_screen.down);
        held->disable = std::move(m_screen.disable);
        m_screensHeld = held;
        m_deferredPending = true;
    }
    {
        ScreenCutScope cutting(
            m_hWnd, {m_screens.normal, m_screens.over, m_screens.down, m_screens.disable});
        StateCutDeferral deferral(m_deferUntilIdle ? m_screensHeld : nullptr);
        OnCreateControls();
    }
    m_screens = ScreenImages{};
    // The normal screen stays as the background; the other working screens go.
    m_background = std::move(m_screen.normal);
    m_screen.ReleaseWorkingImages();

    if (m_skin.shaped)
        ApplyWindowRegion(m_hWnd, RegionFromMask(m_screen.mask.get(), RGB(255, 255, 255), 0));
    return 0;
}

bool CSkinWindow::FinishDeferredWork() {
    if (!m_deferredPending || !m_hWnd) return false;
    m_deferredPending = false;
    const auto* held = static_cast<const SkinScreen*>(m_screensHeld.get());
    m_screens =
        ScreenImages{m_background.get(), held->over.get(), held->down.get(), held->disable.get()};
    {
        ScreenCutScope cutting(
            m_hWnd, {m_screens.normal, m_screens.over, m_screens.down, m_screens.disable});
        OnCreateDeferredControls();
        FinishStatePictures(m_screensHeld);
    }
    m_screens = ScreenImages{};
    m_screensHeld.reset();
    return true;
}

LRESULT CSkinWindow::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }

bool CSkinWindow::PaintInto(HDC dc) {
    if (!m_painted) return false;
    RECT client;
    GetClientRect(&client);
    if (m_paintedSize.cx != client.right || m_paintedSize.cy != client.bottom ||
        m_paintedGeneration != SkinTextGeneration())
        return false;
    KeptMemoryDC source;
    SelectGuard selectSource(source.get(), m_painted.get());
    return ::BitBlt(dc, 0, 0, client.right, client.bottom, source.get(), 0, 0, SRCCOPY) != FALSE;
}

LRESULT CSkinWindow::OnPaint(WPARAM, LPARAM) {
    PaintDC paint(m_hWnd);
    const HDC dc = paint.get();
    if (!dc) return 0;
    if (PaintInto(dc)) return 0;
    RECT client;
    GetClientRect(&client);
    KeptMemoryDC memory;
    // Compatible with the screen, not a DIB section: the texts are drawn as they always were.
    GdiBitmap buffer(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    if (!memory || !buffer) return 0;
    {
        SelectGuard selectBuffer(memory.get(), buffer.get());
        ::FillRect(memory.get(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (m_background) {
            KeptMemoryDC source;
            SelectGuard selectSource(source.get(), m_background.get());
            ::BitBlt(memory.get(), 0, 0, m_width, m_height, source.get(), 0, 0, SRCCOPY);
        }
        OnPaintOver(memory.get());
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    if (m_keepPicture) {
        m_painted = CopyToPaintBitmap(buffer.get(), client);
        m_paintedSize = SIZE{client.right, client.bottom};
        m_paintedGeneration = SkinTextGeneration();
    }
    return 0;
}

LRESULT CSkinWindow::OnDestroy(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // State pictures still to cut are cut before the background they may come from goes.
    if (m_screensHeld) FinishStatePictures(m_screensHeld);
    m_screensHeld.reset();
    m_deferredPending = false;
    m_background.reset();
    m_painted.reset();
    m_screen.mask.reset();
    return result;
}

// ---------------------------------------------------------------------------------------------
// The control factory

SkinPos CSkinWindow::Pos(const wchar_t* key) const { return ReadSkinPos(m_descriptionPath, key); }

RECT CSkinWindow::PosRect(const wchar_t* key) const { return SkinPosRect(Pos(key)); }

std::wstring CSkinWindow::SkinString(const wchar_t* section, const wchar_t* key) const {
    return ReadSkinString(m_descriptionPath, section, key);
}

std::wstring CSkinWindow::SkinFile(const std::wstring& name) const {
    return Context().skinsFolder + name;
}

std::wstring CSkinWindow::Text(UINT id) { return LanguageLibrary::text(id); }

bool CSkinWindow::AddBitmapButton(CBitmapBtn& button, const wchar_t* key, UINT id, UINT textId) {
    const SkinPos pos = Pos(key);
    const RECT rect = SkinPosRect(pos);
    if (!button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, id)) return false;
    button.SetStateImages(m_screens, rect);
    button.SetTooltip(SkinPosText(pos), TRUE);
    if (textId) button.SetText(Text(textId).c_str());
    return true;
}

bool CSkinWindow::AddColourButton(CBitmapCBtn& button, const wchar_t* key, UINT id) {
    const SkinPos pos = Pos(key);
    const RECT rect = SkinPosRect(pos);
    if (!button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, id)) return false;
    button.SetStateImages(m_screens, rect);
    button.SetTooltip(SkinPosText(pos), FALSE);
    return true;
}

bool CSkinWindow::AddRegionButton(CRgnButton& button, const wchar_t* key, const wchar_t* maskFile,
                                  UINT textId, UINT id) {
    const RECT rect = PosRect(key);
    button.SetMaskPath(SkinFile(maskFile).c_str());
    if (!button.Create(rect, this, id)) return false;
    button.SetStateImages(m_screens, rect);
    button.SetCaption(Text(textId).c_str());
    return true;
}

bool CSkinWindow::AddLabel(CTextLabel& label, const wchar_t* key, UINT id) {
    if (!label.Create(PosRect(key), this, id)) return false;
    label.SetHelpWindow(Context().helpWindow);
    return true;
}

bool CSkinWindow::AddLine(CLineWnd& line, const wchar_t* key, const wchar_t* pictureFile, UINT id) {
    const RECT rect = PosRect(key);
    if (!line.Create(rect.left, rect.top, rect.right, rect.bottom, this, id)) return false;
    line.SetPicture(SkinFile(pictureFile).c_str());
    return true;
}
