// CBitmap's system pictures.
#include "platform/mfc/gdi/CGdiObject.h"

#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/SystemBitmaps.h"
#include "platform/kernel/BinaryResources.h"

BOOL CBitmap::LoadOEMBitmap(UINT id)
{
    // An object that already has a handle is refused before anything is loaded.
    if (m_hObject)
        return FALSE;
    // Only the low 16 bits of `id` count: 0x10005 loads 5.
    HBITMAP bitmap = ::LoadBitmapW(nullptr, MAKEINTRESOURCEW(static_cast<WORD>(id)));
    if (!bitmap)
        return FALSE;
    if (!Attach(bitmap)) {
        ::DeleteObject(bitmap);
        return FALSE;
    }
    return TRUE;
}
