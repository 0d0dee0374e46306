/*
 * Gives the warning dialogs their common behaviour. OnCreateControls adds the OK, Cancel and close
 * buttons. OnPaintOver draws the fixed title and the dialog's own message over the skin. The
 * message map ends the dialog with IDOK or IDCANCEL.
 */
#include "dialogs/CWarnBase.h"

#include "resource.h"
#include "skin/SkinText.h"

namespace {
// The title and the message: rectangle, size, colour and alignment of each.
constexpr float kTitleX = 20, kTitleY = 1, kTitleWidth = 180, kTitleHeight = 48, kTitleSize = 15;
constexpr uint32_t kTitleColour = 0xFFFF0000;
constexpr float kMessageX = 40, kMessageY = 80, kMessageWidth = 320, kMessageHeight = 120;
constexpr float kMessageSize = 12;
constexpr uint32_t kMessageColour = 0xFFFFFFFF;
constexpr int kAlignNear = 0, kAlignCentre = 1;

void drawText(HDC dc, const std::wstring& text, float x, float y, float width, float height,
              float size, uint32_t colour, int hAlign) {
    // Every text is vertically centred in its rectangle and has ellipsis set.
    SkinTextParams params;
    params.dc = dc;
    params.text = text.c_str();
    params.x = x;
    params.y = y;
    params.width = width;
    params.height = height;
    params.size = size;
    params.colour = colour;
    params.hAlign = hAlign;
    params.vAlign = kAlignCentre;
    params.ellipsis = 1;
    DrawSkinText(params);
}
}  // namespace

// The close button shares Cancel's handler, so closing the dialog counts as cancelling it.
BEGIN_MESSAGE_MAP(CWarnBase, CSkinDialog)
ON_COMMAND(IDC_WARN_OK, OnAnswerOk)
ON_COMMAND(IDC_WARN_CANCEL, OnAnswerCancel)
ON_COMMAND(IDC_WARN_CLOSE, OnAnswerCancel)
END_MESSAGE_MAP()

CWarnBase::CWarnBase(CWnd* owner, const SkinContext& skin, UINT templateId, UINT messageId,
                     bool centred)
    : CSkinDialog(templateId, L"skin_warn.ini", owner, &skin),
      m_messageId(messageId),
      m_centred(centred) {}

void CWarnBase::OnCreateControls() {
    AddRegionButton(m_ok, L"1", L"ok_mask.bmp", IDS_OK, IDC_WARN_OK);
    AddRegionButton(m_cancel, L"2", L"cancel_mask.bmp", IDS_CANCEL, IDC_WARN_CANCEL);
    AddBitmapButton(m_close, L"3", IDC_WARN_CLOSE);
}

BOOL CWarnBase::OnInitDialog() {
    // The base runs first, so the window exists before CentreOnOwner moves it.
    const BOOL result = CSkinDialog::OnInitDialog();
    if (m_centred) CentreOnOwner();
    return result;
}

void CWarnBase::OnPaintOver(HDC buffer) {
    // The title is the same text in every warning; only the message below it changes, through
    // m_messageId.
    drawText(buffer, Text(IDS_WARN_TITLE), kTitleX, kTitleY, kTitleWidth, kTitleHeight, kTitleSize,
             kTitleColour, kAlignNear);
    drawText(buffer, Text(m_messageId), kMessageX, kMessageY, kMessageWidth, kMessageHeight,
             kMessageSize, kMessageColour, kAlignCentre);
}

// These two handlers are the only ways the message map ends the dialog.
void CWarnBase::OnAnswerOk() { EndDialog(IDOK); }

void CWarnBase::OnAnswerCancel() { EndDialog(IDCANCEL); }
