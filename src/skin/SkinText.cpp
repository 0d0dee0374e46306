#include "skin/SkinText.h"

#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "settings/DataFiles.h"

std::wstring HoverHelpText;

namespace {

// The folder given by SetSkinFontFolder; empty: the program folder.
std::wstring& givenFontFolder() {
    static std::wstring folder;
    return folder;
}

// The folder "Font\Arial.ttf" is found under.
std::wstring fontFolder() {
    if (!givenFontFolder().empty()) return givenFontFolder();
    static const std::wstring program = [] {
        const std::u16string folder = thrymax::programFolder();
        return std::wstring(folder.begin(), folder.end());
    }();
    return program;
}

// The private font, loaded once per font file: loading it into a new collection on every draw
// costs milliseconds and, on some GDI+ implementations, keeps the whole file in memory each
// time. Never destroyed implicitly (GDI+ may be shut down before static destructors run);
// ReleaseSkinFonts frees it.
struct PrivateFont {
    std::wstring path;
    std::unique_ptr<Gdiplus::PrivateFontCollection> collection;
    std::unique_ptr<Gdiplus::FontFamily> family;  // of the collection, destroyed first
};

PrivateFont*& privateFont() {
    static PrivateFont* font = nullptr;
    return font;
}

const Gdiplus::FontFamily* privateFamily() {
    const std::wstring path = fontFolder() + L"Font\\Arial.ttf";
    if (privateFont() && privateFont()->path == path) return privateFont()->family.get();
    auto loaded = std::make_unique<PrivateFont>();
    loaded->path = path;
    loaded->collection = std::make_unique<Gdiplus::PrivateFontCollection>();
    if (loaded->collection->AddFontFile(path.c_str()) != Gdiplus::Ok ||
        loaded->collection->GetFamilyCount() <= 0)
        return nullptr;
    Gdiplus::FontFamily first;
    INT found = 0;
    if (loaded->collection->GetFamilies(1, &first, &found) != Gdiplus::Ok || found != 1)
        return nullptr;
    WCHAR name[LF_FACESIZE] = L"";
    first.GetFamilyName(name);
    loaded->family = std::make_unique<Gdiplus::FontFamily>(name, loaded->collection.get());
    if (loaded->family->GetLastStatus() != Gdiplus::Ok) return nullptr;
    ReleaseSkinFonts();
    privateFont() = loaded.release();
    return privateFont()->family.get();
}

// The family text is drawn and measured with: the installed "Arial", else the first family of
// the private font file "Font\Arial.ttf" under the program folder.
class TextFamily {
public:
    TextFamily() {
        if (IsFontInstalled(L"Arial")) {
            m_installed = std::make_unique<Gdiplus::FontFamily>(L"Arial");
            if (m_installed->GetLastStatus() == Gdiplus::Ok) m_family = m_installed.get();
        } else {
            m_family = privateFamily();
        }
    }

    const Gdiplus::FontFamily* family() const { return m_family; }

private:
    std::unique_ptr<Gdiplus::FontFamily> m_installed;
    const Gdiplus::FontFamily* m_family = nullptr;
};

}  // namespace

void SetSkinFontFolder(const std::wstring& folder) { givenFontFolder() = folder; }

std::wstring SkinFontFolder() { return fontFolder(); }

void ReleaseSkinFonts() {
    delete privateFont();
    privateFont() = nullptr;
}

bool IsFontInstalled(const wchar_t* name) {
    if (!name) return false;
    Gdiplus::InstalledFontCollection installed;
    const INT count = installed.GetFamilyCount();
    if (count <= 0) return false;
    std::unique_ptr<Gdiplus::FontFamily[]> families(new Gdiplus::FontFamily[count]);
    INT found = 0;
    if (installed.GetFamilies(count, families.get(), &found) != Gdiplus::Ok) return false;
    for (INT i = 0; i < found; ++i) {
        WCHAR familyName[LF_FACESIZE] = L"";
        if (families[i].GetFamilyName(familyName) != Gdiplus::Ok) continue;
        if (::CompareStringOrdinal(familyName, -1, name, -1, TRUE) == CSTR_EQUAL) return true;
    }
    return false;
}

void DrawSkinText(const SkinTextParams& p) {
    if (!p.dc || !p.text) return;
    TextFamily textFamily;
    const Gdiplus::FontFamily* family = textFamily.family();
    if (!family) return;
    Gdiplus::Font font(family, p.size, p.style, Gdiplus::UnitPixel);
    if (font.GetLastStatus() != Gdiplus::Ok) return;

    Gdiplus::StringFormat format(0);
    if (p.oneLine) format.SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
    if (p.ellipsis) format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    format.SetAlignment(static_cast<Gdiplus::StringAlignment>(p.hAlign));
    format.SetLineAlignment(static_cast<Gdiplus::StringAlignment>(p.vAlign));

    Gdiplus::Graphics graphics(p.dc);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault);
    Gdiplus::SolidBrush brush(Gdiplus::Color(p.colour));
    graphics.DrawString(p.text, -1, &font, Gdiplus::RectF(p.x, p.y, p.width, p.height), &format,
                        &brush);
}

int MeasureTextWidth(int minimum, const wchar_t* text) {
    if (!text || !*text) return minimum;
    TextFamily textFamily;
    const Gdiplus::FontFamily* family = textFamily.family();
    if (!family) return minimum;
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    format.SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
    format.SetAlignment(Gdiplus::StringAlignmentCenter);
    format.SetLineAlignment(Gdiplus::StringAlignmentCenter);
    Gdiplus::GraphicsPath path;
    path.AddString(text, -1, family, Gdiplus::FontStyleRegular, 13.0f, Gdiplus::RectF(0, 0, 0, 0),
                   &format);
    Gdiplus::RectF bounds;
    if (path.GetBounds(&bounds) != Gdiplus::Ok) return minimum;
    const int width = static_cast<int>(bounds.Width);
    return width > minimum ? width : minimum;
}
