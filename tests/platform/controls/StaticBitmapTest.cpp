/*
 * Tests the system size grip bitmap and the static control that displays a bitmap. The fixture
 * swaps in a headless renderer, so a painted window can be read back pixel by pixel, and loads the
 * grip as the picture for the tests. Colours are checked first in the bitmap itself, then in the
 * parent's rendered image at the control's offset, and last come the styles under which a static
 * keeps its size.
 */
#include "platform/controls/StaticBitmap.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/gdi/SystemBitmaps.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

// The colour of a pixel of a bitmap, through a memory context.
COLORREF staticBitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // The former object is selected back before the context is deleted, so the bitmap is free to
    // be selected again by the next call.
    HGDIOBJ previous = SelectObject(dc, bitmap);
    COLORREF colour = GetPixel(dc, x, y);
    SelectObject(dc, previous);
    DeleteDC(dc);
    return colour;
}

class StaticBitmapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        previous = SetWindowRenderer(&renderer);
        parent = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 80, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(parent, nullptr);
        grip = LoadBitmapW(nullptr, MAKEINTRESOURCEW(OBM_SIZE));
        ASSERT_NE(grip, nullptr);
    }
    // The window goes first, while the renderer it was shown with is still installed and the
    // bitmap its children may show still exists. The former renderer returns last, before the
    // fixture's own is destroyed.
    void TearDown() override
    {
        DestroyWindow(parent);
        DeleteObject(grip);
        SetWindowRenderer(previous);
    }
    HeadlessRenderer renderer;
    WindowRenderer* previous = nullptr;
    HWND parent = nullptr;
    HBITMAP grip = nullptr;
};

TEST_F(StaticBitmapTest, TheSizeGripIsThreeLitRidgesInTheLowerRightHalf)
{
    BITMAP size{};
    ASSERT_TRUE(GetObjectW(grip, sizeof size, &size));
    EXPECT_EQ(size.bmWidth, SystemSizeGripSide);
    EXPECT_EQ(size.bmHeight, SystemSizeGripSide);
    // Keeps only the red, green and blue bytes, so the top byte can't upset the comparison with a
    // pixel.
    const COLORREF face = GetSysColor(COLOR_3DFACE) & 0xFFFFFF;
    const COLORREF light = GetSysColor(COLOR_3DHIGHLIGHT) & 0xFFFFFF;
    const COLORREF shadow = GetSysColor(COLOR_3DSHADOW) & 0xFFFFFF;
    // The expected colours follow the diagonals, by x + y: up to 11 is face, 12 light, 13 and 14
    // shadow, 15 face, then 16 light again. The corner at 24 is face.
    EXPECT_EQ(staticBitmapPixel(grip, 0, 0), face);
    EXPECT_EQ(staticBitmapPixel(grip, 11, 0), face);
    EXPECT_EQ(staticBitmapPixel(grip, 12, 0), light);
    EXPECT_EQ(staticBitmapPixel(grip, 12, 1), shadow);
    EXPECT_EQ(staticBitmapPixel(grip, 11, 3), shadow);
    EXPECT_EQ(staticBitmapPixel(grip, 12, 3), face);
    EXPECT_EQ(staticBitmapPixel(grip, 8, 8), light);
    EXPECT_EQ(staticBitmapPixel(grip, 12, 12), face);

    // An unknown id gives null, and so does the grip's own id when asked of a module instead of
    // the system.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_EQ(LoadBitmapW(reinterpret_cast<HINSTANCE>(1), MAKEINTRESOURCEW(OBM_SIZE)), nullptr);
}

TEST_F(StaticBitmapTest, APictureStaticTakesTheBitmapsSizeAndShowsIt)
{
    // Starts at 4 by 4, so the later size can only come from the bitmap.
    HWND picture = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 40, 30, 4, 4, parent,
                                   nullptr, nullptr, nullptr);
    ASSERT_NE(picture, nullptr);
    // The message returns the image held before, none at first.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(grip)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), grip);
    RECT rect;
    GetWindowRect(picture, &rect);
    // The parent is a popup at 0, 0 without a border, so screen coordinates equal the child's
    // position in it; the corner stays at 40, 30 while the size changes.
    EXPECT_EQ(rect, (RECT{40, 30, 40 + SystemSizeGripSide, 30 + SystemSizeGripSide}));
    // Another kind of image changes nothing.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, 1, 0), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0)), grip);

    // Paints now what is already waiting to be painted, children included; without RDW_INVALIDATE
    // it marks nothing itself, so setting the image must have done so.
    RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC image = renderer.imageOf(parent);
    ASSERT_NE(image, nullptr);
    // Samples light, shadow, face and light again. Grip pixel 12, 0 is looked for at 52, 30 in the
    // parent's image.
    for (POINT at : {POINT{12, 0}, POINT{12, 1}, POINT{0, 0}, POINT{8, 8}})
        EXPECT_EQ(GetPixel(image, 40 + at.x, 30 + at.y), staticBitmapPixel(grip, at.x, at.y)) << at.x << "," << at.y;
}

TEST_F(StaticBitmapTest, AStaticThatKeepsItsOwnSizeOrIsNoPictureIsNotResized)
{
    // The first two are picture statics whose style fixes their size; the last, 0, is a plain text
    // static. All must stay 50 by 20 after being sent the bitmap.
    for (DWORD style : {DWORD{SS_BITMAP | SS_REALSIZECONTROL}, DWORD{SS_BITMAP | SS_CENTERIMAGE}, DWORD{0}}) {
        HWND control = CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 50, 20, parent,
                                       nullptr, nullptr, nullptr);
        SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(grip));
        RECT rect;
        GetClientRect(control, &rect);
        EXPECT_EQ(rect, (RECT{0, 0, 50, 20})) << style;
        DestroyWindow(control);
    }
}

} // namespace
