#include "skin/CaptionPainter.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "skin/GdiHandles.h"
#include "skin/PaintSurface.h"
#include "skin/SkinText.h"

namespace {

void drawCaption(HDC dc, const Caption& caption) {
    SkinTextParams text;
    text.dc = dc;
    text.text = caption.text->c_str();
    text.x = caption.x;
    text.y = caption.y;
    text.width = caption.width;
    text.height = caption.height;
    text.size = caption.size;
    text.colour = ArgbFromColour(caption.colour);
    text.style = 0;
    text.hAlign = caption.hAlign;
    text.vAlign = 1;
    text.oneLine = caption.oneLine ? 1 : 0;
    text.ellipsis = 1;
    DrawSkinText(text);
}

// Everything a finished picture is made from: the picture under the caption (a fixed image or a
// fill colour), its size, and the caption. Every finished picture is a paint picture of 32 bits
// per pixel, whatever the target.
struct PictureKey {
    bool filled = false;
    std::uintptr_t background = 0;  // the image handle, or the fill colour
    int width = 0, height = 0;
    std::wstring text;
    float x = 0, y = 0, captionWidth = 0, captionHeight = 0, size = 0;
    COLORREF colour = 0;
    int hAlign = 0;
    bool oneLine = false;

    bool operator<(const PictureKey& o) const {
        return std::tie(filled, background, width, height, text, x, y, captionWidth, captionHeight,
                        size, colour, hAlign, oneLine) <
               std::tie(o.filled, o.background, o.width, o.height, o.text, o.x, o.y, o.captionWidth,
                        o.captionHeight, o.size, o.colour, o.hAlign, o.oneLine);
    }
};

PictureKey makeKey(bool filled, std::uintptr_t background, int width, int height,
                   const Caption& caption) {
    PictureKey key;
    key.filled = filled;
    key.background = background;
    key.width = width;
    key.height = height;
    key.text = *caption.text;
    key.x = caption.x;
    key.y = caption.y;
    key.captionWidth = caption.width;
    key.captionHeight = caption.height;
    key.size = caption.size;
    key.colour = caption.colour;
    key.hAlign = caption.hAlign;
    key.oneLine = caption.oneLine;
    return key;
}

// The finished pictures, most recently used first, within a budget of pixels; and the images
// their owners promised not to change. Bitmaps kept here are never selected into a context
// between paints.
class CaptionPictures {
public:
    // The picture made from `key`, or null.
    HBITMAP find(const PictureKey& key) {
        dropIfTextChanged();
        const auto found = m_index.find(key);
        if (found == m_index.end()) return nullptr;
        m_recent.splice(m_recent.begin(), m_recent, found->second);
        ++m_copied;
        return found->second->second.get();
    }

    // Keeps `picture` (of key.width x key.height pixels), dropping the oldest past the budget.
    void keep(const PictureKey& key, GdiBitmap picture) {
        dropIfTextChanged();
        const std::size_t bytes = pictureBytes(key);
        if (bytes > kBudgetBytes || m_index.count(key)) return;
        m_recent.emplace_front(key, std::move(picture));
        m_index[key] = m_recent.begin();
        m_bytes += bytes;
        while (m_bytes > kBudgetBytes || m_recent.size() > kMaxPictures) dropOldest();
    }

    bool isFixed(HBITMAP image) const { return m_fixed.count(image) != 0; }
    void markFixed(HBITMAP image) { m_fixed.insert(image); }

    void forget(HBITMAP image) {
        if (!m_fixed.erase(image)) return;
        const auto background = reinterpret_cast<std::uintptr_t>(image);
        for (auto it = m_recent.begin(); it != m_recent.end();) {
            if (!it->first.filled && it->first.background == background) {
                it = drop(it);
            } else {
                ++it;
            }
        }
    }

    void clear() {
        m_index.clear();
        m_recent.clear();
        m_bytes = 0;
    }

    CaptionPictureCounts counts() const { return {m_recent.size(), m_copied}; }

private:
    using List = std::list<std::pair<PictureKey, GdiBitmap>>;

    // A few megabytes: every caption of the main window's pages and menus, many times over.
    static constexpr std::size_t kBudgetBytes = 8u << 20;
    static constexpr std::size_t kMaxPictures = 2048;

    static std::size_t pictureBytes(const PictureKey& key) {
        return static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4u;
    }

    void dropIfTextChanged() {
        const unsigned generation = SkinTextGeneration();
        if (generation == m_generation) return;
        clear();
        m_generation = generation;
    }

    List::iterator drop(List::iterator it) {
        m_bytes -= pictureBytes(it->first);
        m_index.erase(it->first);
        return m_recent.erase(it);
    }

    void dropOldest() {
        if (!m_recent.empty()) drop(std::prev(m_recent.end()));
    }

    List m_recent;
    std::map<PictureKey, List::iterator> m_index;
    std::set<HBITMAP> m_fixed;
    std::size_t m_bytes = 0;
    std::size_t m_copied = 0;
    unsigned m_generation = SkinTextGeneration();
};

// Made on first use; its pictures are freed by ReleaseCaptionPictures (never by a static
// destructor, which may run after the display is gone).
CaptionPictures*& picturesSlot() {
    static CaptionPictures* pictures = nullptr;
    return pictures;
}

CaptionPictures& pictures() {
    if (!picturesSlot()) picturesSlot() = new CaptionPictures;
    return *picturesSlot();
}

std::mutex& picturesLock() {
    static std::mutex lock;
    return lock;
}

void copyPicture(HDC dc, int x, int y, int width, int height, HBITMAP picture) {
    KeptMemoryDC source;
    if (!source) return;
    SelectGuard select(source.get(), picture);
    ::BitBlt(dc, x, y, width, height, source.get(), 0, 0, SRCCOPY);
}

// Copies the kept picture of `key` to `dc` at (x, y); without one, paints the picture into an
// off-screen bitmap, draws the caption there, copies the result and keeps it (when there is a
// key: pictures over an image that may change are not kept).
//
// The caption is drawn into a bitmap compatible with the target, as text always was: text
// rendering may differ between such a bitmap and a DIB section. The finished picture is kept as
// a paint picture, which is copied faster.
template <class PaintPicture>
void paintBuffered(HDC dc, int x, int y, const PictureKey* key, int width, int height,
                   const Caption& caption, PaintPicture&& picture) {
    if (key) {
        std::lock_guard<std::mutex> hold(picturesLock());
        if (const HBITMAP kept = pictures().find(*key)) {
            copyPicture(dc, x, y, width, height, kept);
            return;
        }
    }
    GdiBitmap buffer(::CreateCompatibleBitmap(dc, width, height));
    if (!buffer) return;
    {
        KeptMemoryDC bufferDC;
        if (!bufferDC) return;
        SelectGuard selectBuffer(bufferDC.get(), buffer.get());
        picture(bufferDC.get());
        if (caption.text) drawCaption(bufferDC.get(), caption);
        ::BitBlt(dc, x, y, width, height, bufferDC.get(), 0, 0, SRCCOPY);
    }
    if (key) {
        GdiBitmap finished = CopyToPaintBitmap(buffer.get(), RECT{0, 0, width, height});
        if (!finished) return;
        std::lock_guard<std::mutex> hold(picturesLock());
        pictures().keep(*key, std::move(finished));
    }
}

bool hasText(const Caption& caption) { return caption.text && !caption.text->empty(); }

}  // namespace

void PaintCaptioned(HDC dc, int width, int height, HBITMAP image, const Caption& caption) {
    if (!dc || !image || width <= 0 || height <= 0) return;
    if (!hasText(caption)) {
        copyPicture(dc, 0, 0, width, height, image);
        return;
    }
    bool fixed;
    {
        std::lock_guard<std::mutex> hold(picturesLock());
        fixed = pictures().isFixed(image);
    }
    const PictureKey key =
        makeKey(false, reinterpret_cast<std::uintptr_t>(image), width, height, caption);
    paintBuffered(dc, 0, 0, fixed ? &key : nullptr, width, height, caption, [&](HDC buffer) {
        KeptMemoryDC imageDC;
        SelectGuard selectImage(imageDC.get(), image);
        ::BitBlt(buffer, 0, 0, width, height, imageDC.get(), 0, 0, SRCCOPY);
    });
}

void PaintCaptionedAt(HDC dc, int x, int y, int width, int height, COLORREF fill,
                      const Caption& caption) {
    if (!dc || width <= 0 || height <= 0) return;
    const auto paintFill = [&](HDC target, int left, int top) {
        GdiBrush brush(::CreateSolidBrush(fill));
        RECT area{left, top, left + width, top + height};
        ::FillRect(target, &area, brush.get());
    };
    if (!hasText(caption)) {
        paintFill(dc, x, y);
        return;
    }
    const PictureKey key = makeKey(true, fill, width, height, caption);
    paintBuffered(dc, x, y, &key, width, height, caption,
                  [&](HDC buffer) { paintFill(buffer, 0, 0); });
}

void PaintCaptioned(HDC dc, int width, int height, COLORREF fill, const Caption& caption) {
    PaintCaptionedAt(dc, 0, 0, width, height, fill, caption);
}

void MarkFixedPicture(HBITMAP image) {
    if (!image) return;
    std::lock_guard<std::mutex> hold(picturesLock());
    pictures().markFixed(image);
}

void ForgetFixedPicture(HBITMAP image) {
    if (!image) return;
    std::lock_guard<std::mutex> hold(picturesLock());
    if (picturesSlot()) picturesSlot()->forget(image);
}

void ReleaseCaptionPictures() {
    std::lock_guard<std::mutex> hold(picturesLock());
    if (picturesSlot()) picturesSlot()->clear();
    ReleaseKeptMemoryDCs();
}

CaptionPictureCounts CaptionPictureStatistics() {
    std::lock_guard<std::mutex> hold(picturesLock());
    return picturesSlot() ? picturesSlot()->counts() : CaptionPictureCounts{};
}
