#include "skin/SkinText.h"

#include <objidl.h>
#include <gdiplus.h>

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>

#include "settings/DataFiles.h"
#include "settings/Utf16Text.h"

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
    static const std::wstring program = thrymax::toWide(thrymax::programFolder());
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

// What every draw would otherwise build again: the family text is drawn in, its fonts by size
// and style, and the layouts. Fonts are made for one family and dropped when it changes. Like
// the private font it is freed only by ReleaseSkinFonts, before GDI+ is shut down.
class TextCache {
public:
    struct FormatKey {
        int oneLine, ellipsis, hAlign, vAlign;
        bool operator<(const FormatKey& o) const {
            return std::tie(oneLine, ellipsis, hAlign, vAlign) <
                   std::tie(o.oneLine, o.ellipsis, o.hAlign, o.vAlign);
        }
    };

    // The installed "Arial", looked up once (null when none is installed).
    const Gdiplus::FontFamily* installedArial() {
        if (!m_installedChecked) {
            m_installedChecked = true;
            if (IsFontInstalled(L"Arial")) {
                auto family = std::make_unique<Gdiplus::FontFamily>(L"Arial");
                if (family->GetLastStatus() == Gdiplus::Ok) m_installed = std::move(family);
            }
        }
        return m_installed.get();
    }

    // The font of this family, size and style; null when GDI+ cannot make it.
    const Gdiplus::Font* font(const Gdiplus::FontFamily* family, float size, int style) {
        if (family != m_fontsFamily) {
            m_fonts.clear();
            m_fontsFamily = family;
        }
        const auto key = std::make_pair(size, style);
        const auto found = m_fonts.find(key);
        if (found != m_fonts.end()) return found->second.get();
        auto made = std::make_unique<Gdiplus::Font>(family, size, style, Gdiplus::UnitPixel);
        if (made->GetLastStatus() != Gdiplus::Ok) return nullptr;
        if (m_fonts.size() >= kMaxFonts) m_fonts.clear();
        return (m_fonts[key] = std::move(made)).get();
    }

    const Gdiplus::StringFormat* format(const FormatKey& key) {
        auto& slot = m_formats[key];
        if (!slot) {
            slot = std::make_unique<Gdiplus::StringFormat>(0);
            if (key.oneLine) slot->SetFormatFlags(Gdiplus::StringFormatFlagsNoWrap);
            if (key.ellipsis) slot->SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
            slot->SetAlignment(static_cast<Gdiplus::StringAlignment>(key.hAlign));
            slot->SetLineAlignment(static_cast<Gdiplus::StringAlignment>(key.vAlign));
        }
        return slot.get();
    }

    // The layout widths are measured in: one line, centred both ways.
    const Gdiplus::StringFormat* measureFormat() {
        if (!m_measure) {
            m_measure = std::make_unique<Gdiplus::StringFormat>(Gdiplus::StringFormatFlagsNoWrap);
            m_measure->SetTrimming(Gdiplus::StringTrimmingEllipsisWord);
            m_measure->SetAlignment(Gdiplus::StringAlignmentCenter);
            m_measure->SetLineAlignment(Gdiplus::StringAlignmentCenter);
        }
        return m_measure.get();
    }

    // Drops the fonts (before the family they were made for goes away).
    void dropFonts() {
        m_fonts.clear();
        m_fontsFamily = nullptr;
    }

private:
    // Skins use a handful of sizes; a runaway set is started afresh rather than kept.
    static constexpr std::size_t kMaxFonts = 64;

    bool m_installedChecked = false;
    std::unique_ptr<Gdiplus::FontFamily> m_installed;
    const Gdiplus::FontFamily* m_fontsFamily = nullptr;
    std::map<std::pair<float, int>, std::unique_ptr<Gdiplus::Font>> m_fonts;
    std::map<FormatKey, std::unique_ptr<Gdiplus::StringFormat>> m_formats;
    std::unique_ptr<Gdiplus::StringFormat> m_measure;
};

TextCache*& textCacheSlot() {
    static TextCache* cache = nullptr;
    return cache;
}

TextCache& textCache() {
    if (!textCacheSlot()) textCacheSlot() = new TextCache;
    return *textCacheSlot();
}

// Text is drawn from one thread at a time: GDI+ objects are not to be shared between threads
// while in use.
std::mutex& textLock() {
    static std::mutex lock;
    return lock;
}

void releasePrivateFont() {
    if (textCacheSlot()) textCacheSlot()->dropFonts();
    delete privateFont();
    privateFont() = nullptr;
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
    releasePrivateFont();
    privateFont() = loaded.release();
    return privateFont()->family.get();
}

// The family text is drawn and measured with: the installed "Arial", else the first family of
// the private font file "Font\Arial.ttf" under the program folder. Call with textLock() held.
const Gdiplus::FontFamily* textFamily() {
    if (const Gdiplus::FontFamily* installed = textCache().installedArial()) return installed;
    return privateFamily();
}

}  // namespace

namespace {
std::atomic<unsigned> textGeneration{0};
}  // namespace

void SetSkinFontFolder(const std::wstring& folder) {
    givenFontFolder() = folder;
    ++textGeneration;
}

unsigned SkinTextGeneration() { return textGeneration.load(); }

std::wstring SkinFontFolder() { return fontFolder(); }

void ReleaseSkinFonts() {
    std::lock_guard<std::mutex> hold(textLock());
    delete textCacheSlot();  // its fonts before the family they use
    textCacheSlot() = nullptr;
    releasePrivateFont();
    ++textGeneration;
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
    std::lock_guard<std::mutex> hold(textLock());
    const Gdiplus::FontFamily* family = textFamily();
    if (!family) return;
    const Gdiplus::Font* font = textCache().font(family, p.size, p.style);
    if (!font) return;
    const Gdiplus::StringFormat* format =
        textCache().format({p.oneLine ? 1 : 0, p.ellipsis ? 1 : 0, p.hAlign, p.vAlign});

    Gdiplus::Graphics graphics(p.dc);
    graphics.SetTextRenderingHint(Gdiplus::TextRenderingHintSystemDefault);
    Gdiplus::SolidBrush brush(Gdiplus::Color(p.colour));
    graphics.DrawString(p.text, -1, font, Gdiplus::RectF(p.x, p.y, p.width, p.height), format,
                        &brush);
}

int MeasureTextWidth(int minimum, const wchar_t* text) {
    if (!text || !*text) return minimum;
    std::lock_guard<std::mutex> hold(textLock());
    const Gdiplus::FontFamily* family = textFamily();
    if (!family) return minimum;
    Gdiplus::GraphicsPath path;
    path.AddString(text, -1, family, Gdiplus::FontStyleRegular, 13.0f, Gdiplus::RectF(0, 0, 0, 0),
                   textCache().measureFormat());
    Gdiplus::RectF bounds;
    if (path.GetBounds(&bounds) != Gdiplus::Ok) return minimum;
    const int width = static_cast<int>(bounds.Width);
    return width > minimum ? width : minimum;
}
