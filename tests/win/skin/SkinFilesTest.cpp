#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <vector>

#include <ole2.h>
#include <olectl.h>

#include "SkinTestSupport.h"
#include "wmsg/GdiHandleCount.h"
#include "skin/SkinImage.h"
#include "skin/SkinScreen.h"
#include "skin/StateImages.h"

namespace {

bool closeColour(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::wstring writeIni(const wchar_t* name, const char* text) {
    const std::wstring path = TestFolder() + name;
    FILE* f = _wfopen(path.c_str(), L"wb");
    fputs(text, f);
    fclose(f);
    return path;
}

TEST(ReadSkinString, ValuesSectionsAndKeysIgnoreCase) {
    const std::wstring ini =
        writeIni(L"read.ini", "[screen]\r\nmask=m.bmp\r\n[ButtonPos]\r\n1=a,1,2,3,4,tip\r\n");
    EXPECT_EQ(ReadSkinString(ini, L"SCREEN", L"Mask"), L"m.bmp");
    EXPECT_EQ(ReadSkinString(ini, L"BUTTONPOS", L"1"), L"a,1,2,3,4,tip");
    EXPECT_EQ(ReadSkinString(ini, L"SCREEN", L"Normal"), L"");
    EXPECT_EQ(ReadSkinString(TestFolder() + L"missing.ini", L"SCREEN", L"Mask"), L"");
}

// The placement cases of the description format, read from a real description file.
TEST(ReadSkinPos, PlacementsFromADescriptionFile) {
    const std::wstring ini = writeIni(L"pos.ini",
                                      "[BUTTONPOS]\r\n"
                                      "1=label,10,20,30,40\r\n"
                                      "2=label,10,20,30,40,   Open the web site   \r\n"
                                      "3=no commas here\r\n");
    SkinPos five = ReadSkinPos(ini, L"1");
    EXPECT_EQ(SkinPosRect(five).left, 10);
    EXPECT_EQ(SkinPosRect(five).top, 20);
    EXPECT_EQ(SkinPosRect(five).right, 40);
    EXPECT_EQ(SkinPosRect(five).bottom, 60);
    EXPECT_STREQ(SkinPosText(five), L"40");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(five.label), L"label");

    SkinPos six = ReadSkinPos(ini, L"2");
    EXPECT_STREQ(SkinPosText(six), L"Open the web site");
    EXPECT_EQ(six.right, 40);

    SkinPos none = ReadSkinPos(ini, L"3");
    EXPECT_STREQ(SkinPosText(none), L"no commas here");
    EXPECT_STREQ(reinterpret_cast<const wchar_t*>(none.label), L"");
    EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);

    SkinPos missing = ReadSkinPos(ini, L"99");
    EXPECT_EQ(missing.right, 0);
    EXPECT_STREQ(SkinPosText(missing), L"");
}

TEST(LoadSkinImage, DecodesBmpAndJpeg) {
    GdiBitmap bmp;
    SIZE size = LoadSkinImage(DataFile(L"solid12x8.bmp").c_str(), bmp);
    ASSERT_TRUE(bmp);
    EXPECT_EQ(size.cx, 12);
    EXPECT_EQ(size.cy, 8);
    EXPECT_EQ(PixelOf(bmp.get(), 5, 5), RGB(20, 140, 60));

    GdiBitmap jpg;
    size = LoadSkinImage(DataFile(L"solid12x8.jpg").c_str(), jpg);
    ASSERT_TRUE(jpg);
    EXPECT_EQ(size.cx, 12);
    EXPECT_EQ(size.cy, 8);
    EXPECT_TRUE(closeColour(PixelOf(jpg.get(), 5, 5), RGB(200, 40, 60), 6));
}

TEST(LoadSkinImage, MissingOrUndecodableFileGivesEmptyBitmapAndZeroSize) {
    const wchar_t* bad[] = {L"no-such-file.bmp", L"garbage.jpg", L""};
    for (const wchar_t* name : bad) {
        SCOPED_TRACE(testing::Message() << name);
        GdiBitmap target = SolidBitmap(4, 4, RGB(1, 2, 3));
        const std::wstring path = *name ? DataFile(name) : std::wstring();
        SIZE size = LoadSkinImage(path.c_str(), target);
        EXPECT_FALSE(target);
        EXPECT_EQ(size.cx, 0);
        EXPECT_EQ(size.cy, 0);
    }
    // A folder (what a missing key names) is no picture either.
    GdiBitmap target;
    SIZE size = LoadSkinImage(TestFolder().c_str(), target);
    EXPECT_FALSE(target);
    EXPECT_EQ(size.cx, 0);
}

// What the platform picture loader makes of a file, for comparison.
std::vector<COLORREF> pixelsFromPictureLoader(const std::wstring& path, int* w, int* h) {
    std::vector<COLORREF> pixels;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return pixels;
    std::vector<char> bytes;
    char chunk[4096];
    for (size_t n; (n = fread(chunk, 1, sizeof(chunk), f)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(::GlobalLock(block), bytes.data(), bytes.size());
    ::GlobalUnlock(block);
    IStream* stream = nullptr;
    ::CreateStreamOnHGlobal(block, TRUE, &stream);
    IPicture* picture = nullptr;
    if (SUCCEEDED(::OleLoadPicture(stream, static_cast<LONG>(bytes.size()), FALSE, IID_IPicture,
                                   reinterpret_cast<void**>(&picture)))) {
        OLE_HANDLE handle = 0;
        picture->get_Handle(&handle);
        pixels = PixelsOf(reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle)), w, h);
        picture->Release();
    }
    stream->Release();
    return pixels;
}

// Plain BMP files are decoded without the picture loader; the pixels must be the loader's.
TEST(LoadSkinImage, PlainBmpGivesThePictureLoadersPixels) {
    struct Case {
        const wchar_t* name;
        int width, height;
    };
    for (const Case& c :
         {Case{L"odd13x7.bmp", 13, 7}, Case{L"wide301x5.bmp", 301, 5}, Case{L"one1x1.bmp", 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.name);
        const std::wstring path = TestFolder() + c.name;
        ASSERT_TRUE(WriteBmp24(path, c.width, c.height, [](int x, int y) {
            return RGB((x * 37) & 255, (y * 91) & 255, (x * y) & 255);
        }));
        GdiBitmap ours;
        SIZE size = LoadSkinImage(path.c_str(), ours);
        ASSERT_TRUE(ours);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
        int w = 0, h = 0, lw = 0, lh = 0;
        std::vector<COLORREF> mine = PixelsOf(ours.get(), &w, &h);
        std::vector<COLORREF> theirs = pixelsFromPictureLoader(path, &lw, &lh);
        EXPECT_EQ(w, lw);
        EXPECT_EQ(h, lh);
        EXPECT_EQ(mine, theirs);
    }
}

// A BMP whose pixel data is cut short, by much or by a single byte, gives no picture: neither
// the direct reader nor the picture loader makes one of a file that lacks pixels.
TEST(LoadSkinImage, TruncatedBmpGivesNoPicture) {
    const std::wstring path = TestFolder() + L"cut.bmp";
    const LONG whole = 54 + 64 * 64 * 3;
    for (const LONG length : {LONG{54 + 100}, LONG{whole - 1}, whole}) {
        SCOPED_TRACE(length);
        ASSERT_TRUE(WriteBmp24(path, 64, 64, [](int, int) { return RGB(1, 2, 3); }));
        HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ::SetFilePointer(file, length, nullptr, FILE_BEGIN);
        ::SetEndOfFile(file);
        ::CloseHandle(file);
        GdiBitmap target;
        const SIZE size = LoadSkinImage(path.c_str(), target);
        if (length == whole) {
            // The same file whole is a picture.
            ASSERT_TRUE(target);
            EXPECT_EQ(size.cx, 64);
            EXPECT_EQ(size.cy, 64);
            EXPECT_EQ(PixelsOf(target.get()), std::vector<COLORREF>(64 * 64, RGB(1, 2, 3)));
        } else {
            EXPECT_FALSE(target);
            EXPECT_EQ(size.cx, 0);
            EXPECT_EQ(size.cy, 0);
        }
    }
}

TEST(CopyBitmapRect, CopiesTheRectangleOneToOne) {
    GdiBitmap source = MakeDib32(40, 30, [](int x, int y) { return RGB(x * 5, y * 7, 99); });
    WindowDC screen(nullptr);
    GdiBitmap target;
    CopyBitmapRect(screen.get(), target, source.get(), 10, 5, 30, 25);
    ASSERT_TRUE(target);
    BITMAP bm{};
    ::GetObjectW(target.get(), sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 20);
    EXPECT_EQ(bm.bmHeight, 20);
    for (int y : {0, 7, 19})
        for (int x : {0, 11, 19})
            EXPECT_EQ(PixelOf(target.get(), x, y), RGB((x + 10) * 5, (y + 5) * 7, 99));
}

TEST(CopyBitmapRect, EmptySourceLeavesTargetUntouched) {
    WindowDC screen(nullptr);
    GdiBitmap target = SolidBitmap(3, 3, RGB(9, 8, 7));
    const HBITMAP before = target.get();
    CopyBitmapRect(screen.get(), target, nullptr, 0, 0, 3, 3);
    EXPECT_EQ(target.get(), before);
    EXPECT_EQ(PixelOf(target.get(), 1, 1), RGB(9, 8, 7));
}

// Files written by hand: a BMP file's header, then rows of `bits` bits per pixel (bottom-up, or
// top-down with a negative height), each pixel's blue, green, red (and unused) bytes.
bool writeBmpFile(const std::wstring& path, int width, int height, int bits, const PixelFn& pixel) {
    const int rows = height < 0 ? -height : height;
    const int stride = (width * bits + 31) / 32 * 4;
    std::vector<BYTE> data(54 + static_cast<size_t>(stride) * rows, 0);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfSize = static_cast<DWORD>(data.size());
    file.bfOffBits = 54;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bits);
    info.biCompression = BI_RGB;
    memcpy(data.data(), &file, sizeof(file));
    memcpy(data.data() + sizeof(file), &info, sizeof(info));
    for (int y = 0; y < rows; ++y) {
        const int stored = height < 0 ? y : rows - 1 - y;
        BYTE* row = data.data() + 54 + static_cast<size_t>(stride) * stored;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            BYTE* p = row + x * (bits / 8);
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return false;
    const bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
    fclose(f);
    return ok;
}

// Plain files in each layout the direct reader takes: every pixel where the picture loader puts it.
TEST(LoadSkinImage, PlainBmpLayoutsReadStraightFromTheFile) {
    struct Case {
        const wchar_t* name;
        int height, bits;
    };
    const PixelFn pattern = [](int x, int y) { return RGB((x * 29) & 255, (y * 53) & 255, x ^ y); };
    for (const Case& c : {Case{L"up24.bmp", 9, 24}, Case{L"down24.bmp", -9, 24},
                          Case{L"up32.bmp", 9, 32}, Case{L"down32.bmp", -9, 32}}) {
        SCOPED_TRACE(testing::Message() << c.name);
        const std::wstring path = TestFolder() + c.name;
        ASSERT_TRUE(writeBmpFile(path, 11, c.height, c.bits, pattern));
        GdiBitmap ours;
        const SIZE size = LoadSkinImage(path.c_str(), ours);
        ASSERT_TRUE(ours);
        EXPECT_EQ(size.cx, 11);
        EXPECT_EQ(size.cy, 9);
        for (int y : {0, 4, 8})
            for (int x : {0, 5, 10}) EXPECT_EQ(PixelOf(ours.get(), x, y), pattern(x, y));
        int w = 0, h = 0, lw = 0, lh = 0;
        EXPECT_EQ(PixelsOf(ours.get(), &w, &h), pixelsFromPictureLoader(path, &lw, &lh));
    }
}

// A file whose header promises more pixels than it holds gives no picture, and an earlier
// picture in the target is let go: the picture loader would make one of it, inventing the missing
// rows from whatever lies past the file's bytes in its memory.
TEST(LoadSkinImage, ShortPixelDataGivesNoPictureWhereThePictureLoaderWouldInventRows) {
    const std::wstring path = TestFolder() + L"short.bmp";
    ASSERT_TRUE(writeBmpFile(path, 8, 8, 24, [](int, int) { return RGB(5, 6, 7); }));
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    ::SetFilePointer(file, 54 + 3 * 24, nullptr, FILE_BEGIN);
    ::SetEndOfFile(file);
    ::CloseHandle(file);
    GdiBitmap target = SolidBitmap(2, 2, RGB(1, 1, 1));
    const SIZE size = LoadSkinImage(path.c_str(), target);
    EXPECT_FALSE(target);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);
    int lw = 0, lh = 0;
    if (!pixelsFromPictureLoader(path, &lw, &lh).empty())
        std::printf("note: the platform's picture loader made an %dx%d picture of it\n", lw, lh);
}

// Cuts made while a window holds its screens are the cuts made without: same size, same pixels,
// also for rectangles reaching past the screen's edges; a screen the scope does not hold is cut
// the ordinary way, and the screens are free again (selectable elsewhere) once the scope ends.
TEST(ScreenCutScope, CutsTheSamePicturesAsWithoutAndLetsTheScreensGo) {
    const PixelFn first = [](int x, int y) { return RGB(x * 3, y * 5, 40); };
    const PixelFn second = [](int x, int y) { return RGB(200 - x, 17, y * 2); };
    GdiBitmap held = MakeDib32(60, 40, first);
    GdiBitmap other = MakeDib32(60, 40, second);
    const std::wstring filePath = TestFolder() + L"cutscreen.bmp";
    ASSERT_TRUE(WriteBmp24(filePath, 60, 40, second));
    GdiBitmap fromFile;
    ASSERT_TRUE(LoadSkinImage(filePath.c_str(), fromFile).cx == 60);
    const RECT rects[] = {{0, 0, 60, 40}, {7, 3, 31, 19}, {50, 30, 70, 48}, {-4, -2, 6, 5}};

    WindowDC screen(nullptr);
    auto cutAll = [&](std::vector<std::vector<COLORREF>>& out) {
        for (HBITMAP source : {held.get(), other.get(), fromFile.get()}) {
            for (const RECT& r : rects) {
                GdiBitmap target;
                CopyBitmapRect(screen.get(), target, source, r.left, r.top, r.right, r.bottom);
                out.push_back(PixelsOf(target.get()));
            }
        }
    };
    std::vector<std::vector<COLORREF>> without, within;
    cutAll(without);
    {
        const HWND window = ::GetDesktopWindow();
        ScreenCutScope outer(window, {held.get(), nullptr, fromFile.get()});
        ScreenCutScope inner(window, {fromFile.get()});  // held by the outer scope already
        EXPECT_NE(ScreenCutScope::CompatibleDC(), nullptr);
        cutAll(within);
    }
    EXPECT_EQ(ScreenCutScope::CompatibleDC(), nullptr);
    ASSERT_EQ(within.size(), without.size());
    for (size_t i = 0; i < within.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cut " << i);
        EXPECT_FALSE(within[i].empty());
        EXPECT_EQ(within[i], without[i]);
    }
    for (HBITMAP screenImage : {held.get(), fromFile.get()}) {
        MemoryDC dc(nullptr);
        const HGDIOBJ previous = ::SelectObject(dc.get(), screenImage);
        EXPECT_NE(previous, nullptr);
        ::SelectObject(dc.get(), previous);
    }
}

// State images cut while a window holds its screens are those cut without, and the scope's
// contexts are all given back: a thousand scopes leave the process's GDI objects where they were.
TEST(ScreenCutScope, StateImagesAreTheSameAndNothingIsLeftBehind) {
    GdiBitmap normal = MakeDib32(30, 20, [](int x, int y) { return RGB(x, y, 1); });
    GdiBitmap over = MakeDib32(30, 20, [](int x, int y) { return RGB(x, 2, y); });
    const HWND window = ::GetDesktopWindow();
    const ScreenImages screens{normal.get(), over.get(), nullptr, normal.get()};
    const RECT rect{4, 3, 24, 15};
    StateImages plain;
    plain.Cut(window, screens, rect);
    // Counted in the process's own GDI handle table (Wine's GetGuiResources answers 0).
    GdiHandleCount before, after;
    ASSERT_TRUE(before.read(::GetCurrentProcessId()));
    for (int round = 0; round < 1000; ++round) {
        ScreenCutScope scope(window, {normal.get(), over.get(), nullptr, normal.get()});
        if (round == 0) {
            StateImages scoped;
            scoped.Cut(window, screens, rect);
            for (auto which : {StateImages::kNormal, StateImages::kOver, StateImages::kDisable})
                EXPECT_EQ(PixelsOf(scoped.Get(which)), PixelsOf(plain.Get(which)));
            EXPECT_EQ(scoped.Get(StateImages::kDown), nullptr);
        }
    }
    ASSERT_TRUE(after.read(::GetCurrentProcessId()));
    EXPECT_EQ(after.total, before.total) << "before: " << testing::PrintToString(before.byType)
                                         << " after: " << testing::PrintToString(after.byType);
    // Every screen can be selected again: no scope kept it.
    MemoryDC dc(nullptr);
    for (HBITMAP screenImage : {normal.get(), over.get()}) {
        const HGDIOBJ previous = ::SelectObject(dc.get(), screenImage);
        EXPECT_NE(previous, nullptr);
        ::SelectObject(dc.get(), previous);
    }
}

bool sameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!::EqualRect(&a[i], &b[i])) return false;
    return true;
}

// Windows sharing a mask file get the rectangles the mask itself gives, each in a region of its
// own; the shape is built once while uses are held, freed with the last, and read anew after.
TEST(MaskShapeUse, CopiesTheMasksRegionAndFreesItWithTheLastUse) {
    const std::wstring path = TestFolder() + L"shared_mask.bmp";
    const PixelFn notched = [](int x, int y) {
        return (x > 40 && (y < 3 || y > 12)) || (x + y < 4) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    };
    ASSERT_TRUE(WriteBmp24(path, 47, 16, notched));
    GdiBitmap mask;
    LoadSkinImage(path.c_str(), mask);
    const GdiRegion direct = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
    const std::vector<RECT> expected = RegionRects(direct.get());
    ASSERT_FALSE(expected.empty());

    GdiHandleCount before, during, after;
    ASSERT_TRUE(before.read(::GetCurrentProcessId()));
    {
        MaskShapeUse first(path);
        MaskShapeUse second(path);
        GdiRegion a = first.Copy(), b = second.Copy();
        ASSERT_TRUE(a);
        ASSERT_TRUE(b);
        EXPECT_NE(a.get(), b.get());
        EXPECT_TRUE(sameRects(RegionRects(a.get()), expected));
        EXPECT_TRUE(sameRects(RegionRects(b.get()), expected));
        // A window owns its copy: changing one leaves the other and the shared shape alone.
        ::OffsetRgn(a.get(), 5, 5);
        EXPECT_TRUE(sameRects(RegionRects(second.Copy().get()), expected));
        ASSERT_TRUE(during.read(::GetCurrentProcessId()));
    }
    ASSERT_TRUE(after.read(::GetCurrentProcessId()));
    EXPECT_EQ(after.total, before.total);
    EXPECT_GT(during.total, before.total);

    // Once no use is left, the file is read again: a changed mask gives its new shape.
    ASSERT_TRUE(WriteBmp24(path, 47, 16,
                           [](int x, int) { return x < 10 ? RGB(255, 255, 255) : RGB(0, 0, 0); }));
    MaskShapeUse again(path);
    const std::vector<RECT> rects = RegionRects(again.Copy().get());
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].left, 10);
    EXPECT_EQ(rects[0].right, 47);
}

// A mask that is missing, undecodable or all white shapes nothing, as RegionFromMask says.
TEST(MaskShapeUse, MissingOrUnusableMaskGivesWhatRegionFromMaskGives) {
    const std::wstring white = TestFolder() + L"white_mask.bmp";
    ASSERT_TRUE(WriteBmp24(white, 9, 9, [](int, int) { return RGB(255, 255, 255); }));
    for (const std::wstring& path :
         {TestFolder() + L"no_such_mask.bmp", DataFile(L"garbage.jpg"), white}) {
        SCOPED_TRACE(testing::Message() << path.c_str());
        GdiBitmap mask;
        LoadSkinImage(path.c_str(), mask);
        const GdiRegion direct = RegionFromMask(mask.get(), RGB(255, 255, 255), 0);
        MaskShapeUse use(path);
        const GdiRegion copy = use.Copy();
        EXPECT_EQ(static_cast<bool>(copy), static_cast<bool>(direct));
        EXPECT_TRUE(sameRects(RegionRects(copy.get()), RegionRects(direct.get())));
    }
}

TEST(LoadSkinScreen, LoadsTheFiveImagesOfADescriptionFile) {
    const std::wstring folder = TestFolder();
    WriteBmp24(folder + L"scr_mask.bmp", 30, 20, [](int, int) { return RGB(0, 0, 0); });
    WriteBmp24(folder + L"scr_normal.bmp", 30, 20, [](int, int) { return RGB(10, 0, 0); });
    WriteBmp24(folder + L"scr_over.bmp", 30, 20, [](int, int) { return RGB(20, 0, 0); });
    WriteBmp24(folder + L"scr_down.bmp", 30, 20, [](int, int) { return RGB(30, 0, 0); });
    writeIni(L"skin_screen_test.ini",
             "[SCREEN]\r\nMask=scr_mask.bmp\r\nNormal=scr_normal.bmp\r\nOver=scr_over.bmp\r\n"
             "Down=scr_down.bmp\r\nDisable=scr_missing.bmp\r\n");
    SkinScreen screen;
    ASSERT_TRUE(LoadSkinScreen(folder, L"skin_screen_test.ini", screen));
    EXPECT_EQ(screen.width, 30);
    EXPECT_EQ(screen.height, 20);
    EXPECT_EQ(PixelOf(screen.normal.get(), 1, 1), RGB(10, 0, 0));
    EXPECT_EQ(PixelOf(screen.over.get(), 1, 1), RGB(20, 0, 0));
    EXPECT_EQ(PixelOf(screen.down.get(), 1, 1), RGB(30, 0, 0));
    EXPECT_TRUE(screen.mask);
    EXPECT_FALSE(screen.disable);
    screen.ReleaseWorkingImages();
    EXPECT_FALSE(screen.normal);
    EXPECT_TRUE(screen.mask);

    SkinScreen none;
    EXPECT_FALSE(LoadSkinScreen(folder, L"no_such_skin.ini", none));
    EXPECT_EQ(none.width, 0);
}

}  // namespace
