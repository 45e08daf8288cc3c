/*
 * Loads a tree picture from the resources into the caller's bitmap object, which then owns the
 * handle, or creates a plain white one instead.
 */
#include "designer/database/TreeBitmapImages.h"

#include "foundation/drawing/SysColorBitmap.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/gdi/CGdiObject.h"

void LoadTreeBitmap(int32_t bitmapId, CBitmap& bitmap)
{
    if (HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)))) {
        bitmap.Attach(loaded);
        return;
    }
    // At one bit per pixel a row of 16 takes 2 bytes, so 16 rows need 32.
    const BYTE white[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    bitmap.CreateBitmap(16, 16, 1, 1, white);
}
