/*
 * Builds a small strip bitmap, adds it to a masked image list and draws from the list onto a blue
 * canvas, where single pixels show whether the mask colour was left out or filled with the list's
 * background.
 */
#include "platform/controls/ImageLists.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"

#include <gtest/gtest.h>

namespace {

// A strip of two 4 x 4 images: the first red with a white corner pixel, the second all white.
HBITMAP imageListsTestStrip()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP strip = CreateBitmap(8, 4, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, strip);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixelV(dc, x, y, x < 4 && (x || y) ? RGB(255, 0, 0) : RGB(255, 255, 255));
    // A bitmap has to be out of the device context before it can be deleted or selected elsewhere;
    // the caller owns the strip and deletes it.
    SelectObject(dc, previous);
    DeleteDC(dc);
    return strip;
}

TEST(ImageListsTest, AMaskedListLeavesTheMaskColourTransparentUnlessItHasABackground)
{
    HIMAGELIST list = ImageList_Create(4, 4, ILC_MASK, 2, 2);
    ASSERT_NE(list, nullptr);
    HBITMAP strip = imageListsTestStrip();
    // The answer is the index of the first image added. Each strip is 8 wide and holds two images,
    // so the calls give 0 and 2, and the second one grows the list past its initial size of 2.
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 255, 255)), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 255, 255)), 2);
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    DeleteObject(strip);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP canvas = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(dc, canvas);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixelV(dc, x, y, RGB(0, 0, 255));
    ASSERT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 255)) << "transparent";
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(ImageList_SetBkColor(list, RGB(0, 255, 0)), CLR_NONE);
    ImageList_Draw(list, 0, dc, 0, 0, ILD_NORMAL);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 0)) << "the background fills it";
    EXPECT_FALSE(ImageList_Draw(list, 4, dc, 0, 0, ILD_NORMAL));
    SelectObject(dc, previous);
    DeleteObject(canvas);
    DeleteDC(dc);
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_Create(0, 4, ILC_MASK, 1, 1), nullptr);
}

} // namespace
