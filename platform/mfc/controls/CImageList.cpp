/*
 * Owns at most one image list handle and passes adding, drawing and colour calls to the ImageList_
 * functions. Both Create overloads refuse while a handle is held; DeleteImageList, also run by the
 * destructor, frees it and makes the object ready for another Create.
 */
#include "platform/mfc/controls/CImageList.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/AfxSysColorBitmap.h"
#include "platform/mfc/gdi/CGdiObject.h"

IMPLEMENT_DYNAMIC(CImageList, CObject)

CImageList::~CImageList()
{
    DeleteImageList();
}

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    if (m_hImageList)
        return FALSE;
    m_hImageList = ImageList_Create(cx, cy, flags, initial, grow);
    return m_hImageList ? TRUE : FALSE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    if (m_hImageList)
        return FALSE;
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)), RT_BITMAP);
    HBITMAP bitmap = found ? LoadBitmapResourceColours(module, found, BitmapResourceColours::AsStored) : nullptr;
    BITMAP facts{};
    // The order matters: the bitmap must load and give its height before the list is made, since
    // that height becomes the image height. A bitmap of 64 by 16 with cx 16 holds four images of
    // 16 by 16.
    if (!bitmap || !GetObjectW(bitmap, sizeof facts, &facts) || !Create(cx, facts.bmHeight, ILC_MASK, 0, grow)) {
        if (bitmap)
            DeleteObject(bitmap);
        return FALSE;
    }
    ImageList_AddMasked(m_hImageList, bitmap, mask);
    // The list works on its own copy of the pixels, so the bitmap is no longer needed.
    DeleteObject(bitmap);
    return TRUE;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    // Cleared so that the destructor cannot destroy the same list twice.
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    return bitmap ? ImageList_AddMasked(m_hImageList, static_cast<HBITMAP>(*bitmap), mask) : -1;
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    if (!bitmap)
        return -1;
    return ImageList_Add(m_hImageList, static_cast<HBITMAP>(*bitmap), mask ? static_cast<HBITMAP>(*mask) : nullptr);
}

int CImageList::GetImageCount() const
{
    return ImageList_GetImageCount(m_hImageList);
}

COLORREF CImageList::SetBkColor(COLORREF colour)
{
    return ImageList_SetBkColor(m_hImageList, colour);
}

COLORREF CImageList::GetBkColor() const
{
    return ImageList_GetBkColor(m_hImageList);
}

BOOL CImageList::Draw(HDC dc, int index, POINT at, UINT style) const
{
    return ImageList_Draw(m_hImageList, index, dc, at.x, at.y, style);
}
