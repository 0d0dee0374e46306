#include "skin/CSkinPage.h"

#include "skin/SkinImage.h"
#include "skin/SkinScreen.h"

BEGIN_MESSAGE_MAP(CSkinPage, CDialog)
ON_MESSAGE(WM_CREATE, OnCreate)
ON_MESSAGE(WM_PAINT, OnPaint)
ON_MESSAGE(WM_ERASEBKGND, OnEraseBkgnd)
ON_MESSAGE(WM_DESTROY, OnDestroy)
END_MESSAGE_MAP()

CSkinPage::CSkinPage(const wchar_t* descriptionFile, const wchar_t* screenSection)
    : m_descriptionFile(descriptionFile), m_screenSection(screenSection) {}

bool CSkinPage::CreatePage(CWnd* parent, const std::wstring& skinsFolder) {
    m_skinsFolder = skinsFolder;
    return Create(131, parent);
}

LRESULT CSkinPage::OnCreate(WPARAM, LPARAM) {
    if (Default() == -1) return -1;
    const std::wstring path = m_skinsFolder + m_descriptionFile;
    const wchar_t* section = m_screenSection.c_str();
    const std::wstring normalPath = m_skinsFolder + ReadSkinString(path, section, L"Normal");
    GdiBitmap normal, over, down, disable;
    LoadSkinImage(normalPath.c_str(), normal);
    LoadSkinImage((m_skinsFolder + ReadSkinString(path, section, L"Over")).c_str(), over);
    LoadSkinImage((m_skinsFolder + ReadSkinString(path, section, L"Down")).c_str(), down);
    LoadSkinImage((m_skinsFolder + ReadSkinString(path, section, L"Disable")).c_str(), disable);
    SIZE size = LoadSkinImage(normalPath.c_str(), m_background);
    m_width = size.cx;
    m_height = size.cy;
    OnCreateControls(normal.get(), over.get(), down.get(), disable.get());
    return 0;
}

void CSkinPage::OnCreateControls(HBITMAP, HBITMAP, HBITMAP, HBITMAP) {}

LRESULT CSkinPage::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }

LRESULT CSkinPage::OnPaint(WPARAM, LPARAM) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    MemoryDC memory(dc);
    GdiBitmap buffer(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    {
        SelectGuard selectBuffer(memory.get(), buffer.get());
        ::FillRect(memory.get(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (m_background) {
            MemoryDC source(dc);
            SelectGuard selectSource(source.get(), m_background.get());
            ::BitBlt(memory.get(), 0, 0, m_width, m_height, source.get(), 0, 0, SRCCOPY);
        }
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(m_hWnd, &ps);
    return 0;
}

LRESULT CSkinPage::OnDestroy(WPARAM, LPARAM) {
    Default();
    m_background.reset();
    return 0;
}
