#include "widgets/buttons/CDC16.h"

#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/SystemColors.h"

#include <gtest/gtest.h>

namespace {

// A screen-like canvas the tests draw on and read back, white at first.
class CDC16Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        canvas = CreateCompatibleBitmap(screen, 100, 60);
        ReleaseDC(nullptr, screen);
        previous = SelectObject(dc, canvas);
        PatBlt(dc, 0, 0, 100, 60, WHITENESS);
        for (int i = 0; i < CDC16ColourCount; ++i)
            colours[i] = RGB(static_cast<BYTE>(10 * (i + 1)), 0, 0);
    }
    void TearDown() override
    {
        SelectObject(dc, previous);
        DeleteObject(canvas);
        DeleteDC(dc);
        CWnd::DeleteTempMap();
    }
    // A bitmap of width x height in the face grey with a black pixel at (1, 1) and a red one at (2, 1).
    HBITMAP picture(int32_t width, int32_t height)
    {
        HDC screen = GetDC(nullptr);
        HBITMAP made = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, made);
        HBRUSH face = CreateSolidBrush(RGB(192, 192, 192));
        RECT all{0, 0, width, height};
        FillRect(memory, &all, face);
        DeleteObject(face);
        SetPixelV(memory, 1, 1, RGB(0, 0, 0));
        SetPixelV(memory, 2, 1, RGB(255, 0, 0));
        SelectObject(memory, old);
        DeleteDC(memory);
        return made;
    }

    HDC dc = nullptr;
    HBITMAP canvas = nullptr;
    HGDIOBJ previous = nullptr;
    COLORREF colours[CDC16ColourCount];
};

TEST_F(CDC16Test, TheGeometryPicksTheCellRowByRow)
{
    CDC16 drawing(CDC::FromHandle(dc), colours);
    HBITMAP strip = picture(160, 64); // four columns of 40 x 32, two rows
    RECT rect;
    drawing.getImageRect(strip, &rect, CDC16CellInBitmap);
    EXPECT_EQ(rect.right, 160); // mode 0: the whole bitmap
    drawing.setImageGeometry(1, 40, 32, 5, -1);
    drawing.getImageRect(strip, &rect, CDC16CellAtOrigin);
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 40);
    EXPECT_EQ(rect.bottom, 32);
    drawing.getImageRect(strip, &rect, CDC16CellInBitmap);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 32);
    drawing.getImageRect(strip, &rect, CDC16WholeBitmap);
    EXPECT_EQ(rect.right, 160);
    DeleteObject(strip);
}

TEST_F(CDC16Test, EdgesTakeTheirColoursFromTheTable)
{
    CDC16 drawing(CDC::FromHandle(dc), colours);
    RECT rect{0, 0, 12, 12};
    drawing.drawEdge(&rect, CDC16EdgeRaised, CDC16AllSides | CDC16FillUp);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)); // the rectangle shrinks by 1 first
    EXPECT_EQ(GetPixel(dc, 1, 5), colours[CDC16OuterLight]);
    EXPECT_EQ(GetPixel(dc, 10, 5), colours[CDC16OuterDark]);
    EXPECT_EQ(GetPixel(dc, 2, 5), colours[CDC16InnerLight]);
    EXPECT_EQ(GetPixel(dc, 9, 5), colours[CDC16InnerDark]);
    EXPECT_EQ(GetPixel(dc, 5, 5), colours[CDC16FaceUp]);

    RECT sunken{20, 0, 32, 12};
    drawing.drawEdge(&sunken, CDC16EdgeSunken, CDC16AllSides | CDC16NoCorners | CDC16DarkFrame);
    EXPECT_EQ(GetPixel(dc, 21, 5), colours[CDC16Frame]);
    // Sunken: the outer border dark at the left, the inner one its dark too.
    EXPECT_EQ(GetPixel(dc, 22, 5), colours[CDC16OuterDark]);
    EXPECT_EQ(GetPixel(dc, 23, 5), colours[CDC16InnerDark]);
    EXPECT_EQ(GetPixel(dc, 29, 5), colours[CDC16OuterLight]);
    // The edges leave their corners out, where the frame's second pixel shows.
    EXPECT_EQ(GetPixel(dc, 22, 2), colours[CDC16Frame]);
    EXPECT_EQ(GetPixel(dc, 23, 3), RGB(255, 255, 255));

    RECT system{40, 0, 52, 12};
    drawing.drawEdge(&system, CDC16EdgeBump, CDC16Left | CDC16SystemColours);
    EXPECT_EQ(GetPixel(dc, 41, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, 42, 5), GetSysColor(COLOR_BTNSHADOW)); // bump: the inner border sunken
    EXPECT_EQ(GetPixel(dc, 50, 5), RGB(255, 255, 255));             // only the left side
}

TEST_F(CDC16Test, BitmapsDrawMappedUnchangedAsSilhouettesOrAsStripsOfSixteen)
{
    CDC16 drawing(CDC::FromHandle(dc), colours);
    HBITMAP small = picture(6, 4);
    POINT at{10, 10};
    drawing.drawImage(&at, small, CDC16BitmapMapped);
    EXPECT_EQ(GetPixel(dc, 11, 11), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(GetPixel(dc, 12, 11), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255)); // the transparent grey is left out
    at = POINT{20, 10};
    drawing.drawImage(&at, small, CDC16BitmapUnchanged);
    EXPECT_EQ(GetPixel(dc, 20, 10), RGB(192, 192, 192));
    at = POINT{30, 10};
    drawing.drawImage(&at, small, CDC16BitmapMapped | CDC16Silhouette);
    EXPECT_EQ(GetPixel(dc, 32, 11), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 10), RGB(255, 255, 255));
    at = POINT{40, 10};
    drawing.drawImage(&at, small, CDC16BitmapMapped | CDC16Embossed);
    EXPECT_EQ(GetPixel(dc, 41, 11), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(GetPixel(dc, 43, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    at = POINT{50, 10};
    drawing.drawImage(&at, small, CDC16BitmapUnchanged | CDC16Embossed); // embossing needs mapping
    EXPECT_EQ(GetPixel(dc, 51, 11), RGB(255, 255, 255));
    DeleteObject(small);

    // Past 1024 pixels a bitmap counts as a strip of 16-pixel images.
    HBITMAP wide = picture(2000, 4);
    at = POINT{0, 30};
    drawing.drawImage(&at, wide, CDC16BitmapUnchanged);
    EXPECT_EQ(GetPixel(dc, 15, 30), RGB(192, 192, 192));
    EXPECT_EQ(GetPixel(dc, 16, 30), RGB(255, 255, 255));
    DeleteObject(wide);
}

} // namespace
