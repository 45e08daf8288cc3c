/*
 * Answers a request for a predefined bitmap by painting it pixel by pixel into a new one. The size
 * grip is the one picture known, and nothing is cached, so each successful call makes a separate
 * bitmap.
 */
#include "platform/gdi/SystemBitmaps.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/SystemColors.h"

namespace {

// Three grooves across the lower right half, each a highlight line over two
// shadow lines, on the face colour: the grip reads as ridges lit from the top left.
HBITMAP drawSizeGrip()
{
    const int32_t side = SystemSizeGripSide;
    HDC dc = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
    // compatible with it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, side, side);
    ReleaseDC(nullptr, screen);
    if (!dc || !bitmap) {
        if (bitmap)
            DeleteObject(bitmap);
        if (dc)
            DeleteDC(dc);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(dc, bitmap);
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            // Counts the diagonals past the one from bottom left to top right. With side 13, (12,
            // 0) gives 0, a highlight, (12, 3) gives 3, a face gap, and the corner (12, 12) gives
            // 12 and stays face.
            int32_t beyond = x + y - (side - 1);
            COLORREF colour = face;
            if (beyond >= 0 && beyond < 12)
                colour = beyond % 4 == 0 ? light : beyond % 4 == 3 ? face : shadow;
            SetPixelV(dc, x, y, colour);
        }
    SelectObject(dc, previous);
    DeleteDC(dc);
    return bitmap;
}

} // namespace

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    switch (static_cast<UINT>(reinterpret_cast<uintptr_t>(name))) {
    case OBM_SIZE:
        return drawSizeGrip();
    default:
        return nullptr;
    }
}
