/*
 * Paints a two-pixel tile in a memory context, makes a pattern brush from it, deletes the bitmap
 * and then fills a larger image with the brush. The pixels read back show both that the pattern
 * survives and that it repeats.
 */
#include "platform/mfc/gdi/CGdiObject.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/gdi/CDC.h"

#include <gtest/gtest.h>

// What the dialog base's tab backgrounds rely on: a pattern brush keeps its
// own copy of the bitmap, which may go at once.
TEST(CBrushPatternTest, APatternBrushPaintsItsBitmapAfterTheBitmapIsGone)
{
    HDC display = GetDC(nullptr);
    CDC tile;
    ASSERT_TRUE(tile.CreateCompatibleDC(CDC::FromHandle(display)));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(CDC::FromHandle(display), 2, 1));
    CBitmap* previous = tile.SelectObject(&bitmap);
    const COLORREF left = RGB(200, 10, 10);
    const COLORREF right = RGB(10, 10, 200);
    SetPixel(tile, 0, 0, left);
    SetPixel(tile, 1, 0, right);
    // The bitmap has to leave the context before it is made into a brush and deleted.
    tile.SelectObject(previous);

    CBrush brush;
    ASSERT_TRUE(brush.CreatePatternBrush(&bitmap));
    ASSERT_TRUE(bitmap.DeleteObject());

    CDC target;
    ASSERT_TRUE(target.CreateCompatibleDC(CDC::FromHandle(display)));
    CBitmap image;
    ASSERT_TRUE(image.CreateCompatibleBitmap(CDC::FromHandle(display), 4, 2));
    CBitmap* before = target.SelectObject(&image);
    // The area is twice the tile in both directions, so pixel (2, 1) repeats tile pixel (0, 0) and
    // (3, 1) repeats (1, 0).
    RECT all{0, 0, 4, 2};
    FillRect(target, &all, brush);
    EXPECT_EQ(GetPixel(target, 0, 0), left);
    EXPECT_EQ(GetPixel(target, 1, 0), right);
    EXPECT_EQ(GetPixel(target, 2, 1), left);
    EXPECT_EQ(GetPixel(target, 3, 1), right);
    target.SelectObject(before);
    ReleaseDC(nullptr, display);
    // Drops the temporary wrapper that FromHandle made for the display context, whose handle has
    // just been released.
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}
