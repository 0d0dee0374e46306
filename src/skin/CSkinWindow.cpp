/*
 * Base of skinned dialogs and pages. Creation reads the screen images named in the description
 * file, either all at once or, when deferring, only what the first paint needs, and sizes the
 * window to the normal screen. It fills m_screens only while OnCreateControls builds controls
 * through the Add helpers, which cut their state images from it; afterwards the normal screen
 * stays as the background and a shaped window takes its mask as its region. A paint reuses the
 * kept picture when still valid, else draws the background, alone or under OnPaintOver.
 */
#include "skin/CSkinWindow.h"

#include <algorithm>

#include "framework/LanguageLibrary.h"
#include "skin/CBitmapBtn.h"
#include "skin/CBitmapCBtn.h"
#include "skin/CLineWnd.h"
#include "skin/CRgnButton.h"
#include "skin/CTextLabel.h"
#include "skin/PaintSurface.h"
#include "skin/SkinImage.h"
#include "skin/SkinText.h"

namespace {
// Rows of the background copied to the window at a time by a paint of the background only.
constexpr int kBackgroundBandRows = 64;
}  // namespace

BEGIN_MESSAGE_MAP(CSkinWindow, CDialog)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CSkinWindow::CSkinWindow(UINT templateId, const Skin& skin, CWnd* parent)
    : CDialog(templateId, parent), m_skin(skin) {}

const SkinContext& CSkinWindow::Context() const {
    // With no context set, a shared empty one is used, so every path starts from an empty skins
    // folder.
    static const SkinContext none;
    return m_context ? *m_context : none;
}

LRESULT CSkinWindow::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    m_descriptionPath = SkinFile(m_skin.descriptionFile);
    if (!m_deferUntilIdle) {
        LoadSkinScreen(Context().skinsFolder, m_skin.descriptionFile, m_screen,
                       m_skin.screenSection, m_skin.shaped);
    } else {
        // Only what the first paint shows is read whole; the other screens are read where a
        // picture is cut from them.
        const SkinScreenFiles files = ReadSkinScreenFiles(
            Context().skinsFolder, m_skin.descriptionFile, m_skin.screenSection);
        if (m_skin.shaped && !files.mask.empty()) LoadSkinImage(files.mask.c_str(), m_screen.mask);
        // The normal screen is read now unless the background waits for the first paint.
        if (!m_backgroundWhenPainted && !files.normal.empty()) {
            const SIZE size = LoadSkinImage(files.normal.c_str(), m_screen.normal);
            m_screen.width = size.cx;
            m_screen.height = size.cy;
        }
        // The held list carries the normal screen only when it waits for the paint; otherwise that
        // entry is empty because the normal screen is already loaded.
        const std::wstring deferred[DeferredScreens::kScreens] = {
            m_backgroundWhenPainted ? files.normal : std::wstring(), files.over, files.down,
            files.disable};
        m_screensHeld = std::make_shared<DeferredScreens>(deferred);
        if (m_backgroundWhenPainted) {
            m_backgroundFile = files.normal;
            // The window size comes from the held entry, as the normal screen is not loaded yet.
            const SIZE size = m_screensHeld->Size(StateImages::kNormal);
            m_screen.width = size.cx;
            m_screen.height = size.cy;
        }
        // Marks FinishDeferredWork as due.
        m_deferredPending = true;
    }
    m_width = m_screen.width;
    m_height = m_screen.height;
    // TopLeft windows move to the screen's corner at the skin's size; others keep their place and
    // size.
    if (m_skin.placement == Placement::TopLeft) MoveWindow(0, 0, m_width, m_height, TRUE);

    m_screens = ScreenImages{m_screen.normal.get(), m_screen.over.get(), m_screen.down.get(),
                             m_screen.disable.get()};
    // When deferring, the held list supplies the handles of the screens that were not loaded here.
    if (m_screensHeld) {
        if (m_backgroundWhenPainted)
            m_screens.normal = m_screensHeld->StandIn(StateImages::kNormal);
        m_screens.over = m_screensHeld->StandIn(StateImages::kOver);
        m_screens.down = m_screensHeld->StandIn(StateImages::kDown);
        m_screens.disable = m_screensHeld->StandIn(StateImages::kDisable);
    }
    {
        // Both scopes end before m_screens is cleared, so all cutting happens while it is filled.
        ScreenCutScope cutting(m_hWnd, {m_screen.normal.get(), m_screen.over.get(),
                                        m_screen.down.get(), m_screen.disable.get()});
        StateCutDeferral deferral(m_screensHeld);
        OnCreateControls();
    }
    // Cleared so that an Add helper called outside a control pass cuts from empty handles.
    m_screens = ScreenImages{};
    if (m_screensHeld) m_screensHeld->Rest();
    // The normal screen stays as the background; the other working screens go.
    m_background = std::move(m_screen.normal);
    m_screen.ReleaseWorkingImages();

    // The mask is needed for the shape only.
    if (m_skin.shaped)
        ApplyWindowRegion(m_hWnd, RegionFromMask(m_screen.mask.get(), RGB(255, 255, 255), 0));
    m_screen.mask.reset();
    return 0;
}

bool CSkinWindow::FinishDeferredWork() {
    // Runs once: the flag is cleared first, so later calls return false, as do calls after
    // destruction.
    if (!m_deferredPending || !m_hWnd) return false;
    m_deferredPending = false;
    // The normal handle is the background when loaded, else the held entry, as when the background
    // waits for the first paint.
    m_screens = ScreenImages{
        m_background ? m_background.get() : m_screensHeld->StandIn(StateImages::kNormal),
        m_screensHeld->StandIn(StateImages::kOver), m_screensHeld->StandIn(StateImages::kDown),
        m_screensHeld->StandIn(StateImages::kDisable)};
    {
        ScreenCutScope cutting(m_hWnd, {m_background.get()});
        StateCutDeferral deferral(m_screensHeld);
        OnCreateDeferredControls();
    }
    m_screens = ScreenImages{};
    m_screensHeld->Rest();
    return true;
}

// Nothing is erased: every paint covers its update area, so the class background never shows
// first.
LRESULT CSkinWindow::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }

bool CSkinWindow::PaintInto(HDC dc) {
    // The kept picture serves only at the same client size and skin text generation; a window
    // grown from 400 to 420 pixels wide is drawn again.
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
    // Read once: the name is cleared even when loading fails, which leaves a black window.
    if (!m_background && !m_backgroundFile.empty()) {
        // A window made hidden reads its background when it is first painted.
        LoadSkinImage(m_backgroundFile.c_str(), m_background);
        m_backgroundFile.clear();
    }
    if (m_backgroundOnly) {
        // Nothing is drawn over the background: it is copied straight to the window, with no
        // picture of the window's size in between, a band of rows at a time (a copy between
        // two formats goes through a converted copy of what it copies).
        const RECT& area = paint.area();
        KeptMemoryDC source;
        if (m_background && source) {
            SelectGuard selectSource(source.get(), m_background.get());
            // Bands of 64 rows: an update area 150 rows high is copied as 64, 64 and 22 rows.
            for (int top = area.top; top < area.bottom; top += kBackgroundBandRows) {
                const int rows = std::min(kBackgroundBandRows, static_cast<int>(area.bottom) - top);
                ::BitBlt(dc, area.left, top, area.right - area.left, rows, source.get(), area.left,
                         top, SRCCOPY);
            }
        }
        // Black where the background does not reach.
        if (area.right > m_width || area.bottom > m_height || !m_background) {
            GdiRegion rest(::CreateRectRgnIndirect(&area));
            GdiRegion covered(
                ::CreateRectRgn(0, 0, m_background ? m_width : 0, m_background ? m_height : 0));
            if (rest && covered &&
                ::CombineRgn(rest.get(), rest.get(), covered.get(), RGN_DIFF) != NULLREGION)
                ::FillRgn(dc, rest.get(), static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        }
        return 0;
    }
    KeptMemoryDC memory;
    // Compatible with the screen, not a DIB section: the texts are drawn as they always were.
    GdiBitmap buffer(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    // A failed buffer or memory DC leaves the window unpainted for this paint.
    if (!memory || !buffer) return 0;
    {
        SelectGuard selectBuffer(memory.get(), buffer.get());
        ::FillRect(memory.get(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (m_background) {
            KeptMemoryDC source;
            SelectGuard selectSource(source.get(), m_background.get());
            ::BitBlt(memory.get(), 0, 0, m_width, m_height, source.get(), 0, 0, SRCCOPY);
        }
        // Derived windows draw their texts and pictures over the background inside the buffer.
        OnPaintOver(memory.get());
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    if (m_keepPicture) {
        // The buffer itself is kept: no second picture of the window's size.
        m_painted = std::move(buffer);
        // Size and text generation are stored with the picture so PaintInto can tell when it is
        // out of date.
        m_paintedSize = SIZE{client.right, client.bottom};
        m_paintedGeneration = SkinTextGeneration();
    }
    return 0;
}

LRESULT CSkinWindow::OnDestroy(WPARAM, LPARAM) {
    // Default runs first, before the pictures go.
    const LRESULT result = Default();
    // State pictures never cut are given up before the background they may come from goes.
    DropStatePictures(m_screensHeld);
    m_screensHeld.reset();
    m_backgroundFile.clear();
    // Cleared so that a later FinishDeferredWork does nothing.
    m_deferredPending = false;
    m_background.reset();
    m_painted.reset();
    return result;
}

// ---------------------------------------------------------------------------------------------
// The control factory

SkinPos CSkinWindow::Pos(const wchar_t* key) const { return ReadSkinPos(m_descriptionPath, key); }

RECT CSkinWindow::PosRect(const wchar_t* key) const { return SkinPosRect(Pos(key)); }

std::wstring CSkinWindow::SkinString(const wchar_t* section, const wchar_t* key) const {
    return ReadSkinString(m_descriptionPath, section, key);
}

// Plain concatenation: the skins folder must end with a path separator.
std::wstring CSkinWindow::SkinFile(const std::wstring& name) const {
    return Context().skinsFolder + name;
}

std::wstring CSkinWindow::Text(UINT id) { return LanguageLibrary::text(id); }

bool CSkinWindow::AddBitmapButton(CBitmapBtn& button, const wchar_t* key, UINT id, UINT textId) {
    const SkinPos pos = Pos(key);
    const RECT rect = SkinPosRect(pos);
    // The button is created at its description rectangle; on failure no images or tooltip are set.
    if (!button.Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, this, id)) return false;
    // Cuts from m_screens, so this must be called during a control pass.
    button.SetStateImages(m_screens, rect);
    button.SetTooltip(SkinPosText(pos), TRUE);
    // A zero textId leaves the button without text.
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
    // The mask path is set before Create because the window's creation reads it to shape itself.
    button.SetMaskPath(SkinFile(maskFile).c_str());
    if (!button.Create(rect, this, id)) return false;
    button.SetStateImages(m_screens, rect);
    button.SetCaption(Text(textId).c_str());
    return true;
}

bool CSkinWindow::AddLabel(CTextLabel& label, const wchar_t* key, UINT id) {
    if (!label.Create(PosRect(key), this, id)) return false;
    // The label gets the context's help window.
    label.SetHelpWindow(Context().helpWindow);
    return true;
}

bool CSkinWindow::AddLine(CLineWnd& line, const wchar_t* key, const wchar_t* pictureFile, UINT id) {
    const RECT rect = PosRect(key);
    if (!line.Create(rect.left, rect.top, rect.right, rect.bottom, this, id)) return false;
    line.SetPicture(SkinFile(pictureFile).c_str());
    return true;
}
