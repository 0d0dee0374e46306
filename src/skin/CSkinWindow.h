#pragma once
// CSkinWindow: the base of every skinned window: the main window, its pages and the skinned
// dialogs. From the window's description file it loads the screens (and, for a shaped window,
// the mask), places and sizes the window, lets the window make its controls at the places the
// file gives, paints the normal screen as background double-buffered, and shapes the window by
// its mask.
//
// A skinned window is mostly its description file and its handlers. A page:
//
//   class CMyPage : public CSkinPage {
//   public:
//       CMyPage() : CSkinPage(L"skin_my_page.ini") {}
//   protected:
//       void OnCreateControls() override {
//           AddBitmapButton(m_reset, L"3", IDC_MY_RESET, IDS_RESET);
//           AddLabel(m_value, L"4", IDC_MY_VALUE);
//       }
//       void OnReset();                     // ON_COMMAND(IDC_MY_RESET, OnReset)
//       CBitmapBtn m_reset;
//       CTextLabel m_value;
//       DECLARE_MESSAGE_MAP()
//   };
//
// A modal dialog derives from CSkinDialog the same way (see there). Controls are made in
// OnCreateControls only: the screens their state images are cut from are freed when it returns.
// A window that calls DeferUntilIdle before it is created reads only its normal screen whole: its
// controls get their normal picture at once and each other state picture, read from its screen's
// file, when first drawn in that state; once the window has been painted its owner calls
// FinishDeferredWork, and OnCreateDeferredControls makes the controls the first paint does not
// show.
#include <memory>
#include <string>

#include "framework/CDialog.h"
#include "skin/GdiHandles.h"
#include "skin/SkinContext.h"
#include "skin/SkinPos.h"
#include "skin/SkinScreen.h"
#include "skin/StateImages.h"

class CBitmapBtn;
class CBitmapCBtn;
class CLineWnd;
class CRgnButton;
class CTextLabel;

class CSkinWindow : public CDialog {
public:
    // Where the window goes when it is created.
    enum class Placement {
        Keep,     // where its template and parent put it (pages: the parent moves them)
        TopLeft,  // the screen's top-left corner, at the size of the skin's normal screen
    };
    struct Skin {
        const wchar_t* descriptionFile = L"";  // in the skins folder
        const wchar_t* screenSection = L"SCREEN";
        bool shaped = false;  // the mask gives the window its shape
        Placement placement = Placement::Keep;
    };

    CSkinWindow(UINT templateId, const Skin& skin, CWnd* parent = nullptr);

    // Where the skin files are and where hover help goes; set before the window is created.
    // The context must outlive the window.
    void SetSkinContext(const SkinContext* context) { m_context = context; }
    const SkinContext& Context() const;

    // Size of the skin's normal screen (0 x 0 without one).
    int SkinWidth() const { return m_width; }
    int SkinHeight() const { return m_height; }
    HBITMAP Background() const { return m_background.get(); }

    // For a window that called DeferUntilIdle: makes the controls of OnCreateDeferredControls.
    // Call once the window has been painted; later calls do nothing. True when it did something.
    bool FinishDeferredWork();
    // Leaves the state pictures other than the normal one until they are needed, and the controls
    // of OnCreateDeferredControls until FinishDeferredWork. Call before the window is created.
    void DeferUntilIdle() { m_deferUntilIdle = true; }
    // For a window made hidden that called DeferUntilIdle: its background is read when it is
    // first painted, and its controls' normal pictures are read from the normal screen's file.
    // Call before the window is created.
    void DeferBackgroundUntilPainted() { m_backgroundWhenPainted = true; }
    // For a window that draws nothing over its background (no OnPaintOver): a paint copies the
    // background straight to the window instead of through a picture of the window's size.
    void PaintBackgroundOnly() { m_backgroundOnly = true; }

protected:
    // Called during creation with the screens loaded and the window placed: make the controls
    // here, with the Add functions below.
    virtual void OnCreateControls() {}
    // Called by FinishDeferredWork with the screens held as during OnCreateControls: make the
    // controls here that the window does not show at first.
    virtual void OnCreateDeferredControls() {}
    // Draws over the background in the off-screen picture of a paint (page and dialog texts).
    virtual void OnPaintOver(HDC buffer) { (void)buffer; }
    // For a window whose picture (background and OnPaintOver) never changes while it lives:
    // the first paint's picture is kept, and later paints copy it instead of drawing its texts
    // again. Call before the window is first painted.
    void KeepPaintedPicture() { m_keepPicture = true; }

public:
    // Copies the kept picture (KeepPaintedPicture) while it still shows the window; false
    // otherwise, and then a paint draws the picture.
    bool PaintInto(HDC dc) override;

protected:
    // The control factory. Each reads the placement `key` of section BUTTONPOS, makes the
    // control as a visible child with identifier `id` at that rectangle and gives it its four
    // state images cut from the screens. Returns false when the control could not be made.
    //
    // A bitmap button also gets the placement's text as its active tooltip and, when `textId`
    // is not 0, that text of the language library as its caption.
    bool AddBitmapButton(CBitmapBtn& button, const wchar_t* key, UINT id, UINT textId = 0);
    // A colour-swatch button; its tooltip text is the placement's text (kept inactive).
    bool AddColourButton(CBitmapCBtn& button, const wchar_t* key, UINT id);
    // A region button shaped by `maskFile` of the skins folder, captioned with text `textId`.
    bool AddRegionButton(CRgnButton& button, const wchar_t* key, const wchar_t* maskFile,
                         UINT textId, UINT id);
    // A text label whose hover help goes to the context's help window.
    bool AddLabel(CTextLabel& label, const wchar_t* key, UINT id);
    // A window showing the picture `pictureFile` of the skins folder.
    bool AddLine(CLineWnd& line, const wchar_t* key, const wchar_t* pictureFile, UINT id);

    // The placement `key` of section BUTTONPOS, and its rectangle.
    SkinPos Pos(const wchar_t* key) const;
    RECT PosRect(const wchar_t* key) const;
    // A value of the description file; a file of the skins folder.
    std::wstring SkinString(const wchar_t* section, const wchar_t* key) const;
    std::wstring SkinFile(const std::wstring& name) const;
    // Text number `id` of the language library (empty without one).
    static std::wstring Text(UINT id);
    // DeferUntilIdle was called.
    bool Deferring() const { return m_deferUntilIdle; }
    // The four screens, while OnCreateControls or OnCreateDeferredControls runs (all empty
    // otherwise).
    const ScreenImages& Screens() const { return m_screens; }

    LRESULT OnCreate(WPARAM, LPARAM);
    LRESULT OnPaint(WPARAM, LPARAM);
    LRESULT OnEraseBkgnd(WPARAM, LPARAM);
    LRESULT OnDestroy(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    Skin m_skin;
    const SkinContext* m_context = nullptr;
    std::wstring m_descriptionPath;
    SkinScreen m_screen;     // mask and working screens while the window is made
    ScreenImages m_screens;  // views of the working screens during creation
    GdiBitmap m_background;
    int m_width = 0;
    int m_height = 0;
    // The picture kept by KeepPaintedPicture, with the client size and text generation it was
    // painted for.
    bool m_keepPicture = false;
    // DeferUntilIdle was called; FinishDeferredWork has not run yet.
    bool m_deferUntilIdle = false;
    bool m_deferredPending = false;
    // The screens not read whole that state pictures are cut from as they are needed (they stay
    // alive while held, by the window and by every picture still to cut).
    std::shared_ptr<DeferredScreens> m_screensHeld;
    bool m_backgroundWhenPainted = false;
    bool m_backgroundOnly = false;
    std::wstring m_backgroundFile;  // the background to read at the first paint
    GdiBitmap m_painted;
    SIZE m_paintedSize{};
    unsigned m_paintedGeneration = 0;
};
