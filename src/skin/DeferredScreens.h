#pragma once
// The screens of a window that are not read whole: the over, down and disabled screens of a window
// whose state pictures wait until they are first needed (StateImages.h), and the normal one of a
// window whose background waits for its first paint. Each has a stand-in handle (an empty 1 x 1
// bitmap) that takes its place among the screens the window's controls are given, and a picture
// cut from a stand-in reads just its rows from the screen's file (SkinImageFile.h). A stand-in is
// never drawn from: every cut goes through CutScreen. User-interface thread only.
#include <windows.h>

#include <memory>
#include <string>

#include "skin/GdiHandles.h"
#include "skin/SkinImageFile.h"

class DeferredScreens {
public:
    static constexpr int kScreens = 4;  // normal, over, down, disable (StateImages::Image)

    // The screens' files in that order; an empty name gives no screen (and no stand-in).
    explicit DeferredScreens(const std::wstring (&files)[kScreens]);
    ~DeferredScreens();
    DeferredScreens(const DeferredScreens&) = delete;
    DeferredScreens& operator=(const DeferredScreens&) = delete;

    // The stand-in of screen `index`; nullptr without a file.
    HBITMAP StandIn(int index) const;
    // The size of screen `index` (0 x 0 without a file or when it cannot be read).
    SIZE Size(int index);
    // Closes the files and frees what the cuts kept, until the next cut (see SkinImageFile::Rest).
    void Rest();

private:
    friend GdiBitmap CutScreen(HBITMAP source, const RECT& rect);
    // The screens whose stand-in `source` is, and its index there; nullptr when none of this
    // thread's holds it.
    static DeferredScreens* Owner(HBITMAP source, int& index);

    std::unique_ptr<SkinImageFile> m_files[kScreens];
    GdiBitmap m_standIns[kScreens];
    DeferredScreens* m_next = nullptr;  // the thread's list of live screens
};

// The rectangle of `source` as a new paint picture: read from the file when `source` is a
// stand-in of live DeferredScreens, copied from `source` itself otherwise.
GdiBitmap CutScreen(HBITMAP source, const RECT& rect);
