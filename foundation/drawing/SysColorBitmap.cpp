/*
 * Finds a bitmap resource by name or integer id and passes it to one common loader; the two entry
 * points differ only in how the colours are treated.
 */
#include "foundation/drawing/SysColorBitmap.h"

#include "platform/mfc/gdi/AfxSysColorBitmap.h"

HBITMAP LoadBitmapResource(HINSTANCE module, LPCWSTR resource)
{
    return LoadBitmapResourceColours(module, FindResourceW(module, resource, RT_BITMAP),
                                     BitmapResourceColours::AsStored);
}

HBITMAP LoadSysColorBitmap(HINSTANCE module, LPCWSTR resource, bool disabled)
{
    return LoadBitmapResourceColours(module, FindResourceW(module, resource, RT_BITMAP),
                                     disabled ? BitmapResourceColours::Monochrome : BitmapResourceColours::System);
}
