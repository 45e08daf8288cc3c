/*
 * Exercises the basic drawing calls on the fixture's canvas: fills, outlines, lines, raster
 * operations, clipping, block transfers, brushes and shapes. Each test draws at known coordinates
 * and reads back pixels on both sides of an expected border, since most mistakes here are off by
 * one. Source supplies a small second bitmap for the transfers and for the pattern brush. Pens and
 * brushes are taken out of the context before they are deleted, except in the test about deleting
 * a selected pen.
 */
#include "tests/platform/gdi/GdiTestSupport.h"

#include <vector>

namespace {

using DrawingTest = CanvasFixture;

TEST_F(DrawingTest, FilledBoxesCoverTheirPixelsAndNotTheirRightAndBottomEdges)
{
    struct Case {
        RECT rect;
        COLORREF color;
    } cases[] = {
        {{10, 10, 20, 15}, RGB(200, 30, 30)},
        {{0, 0, 1, 1}, RGB(0, 128, 0)},
        {{150, 50, 200, 100}, RGB(10, 20, 250)},
        {{60, 60, 61, 90}, RGB(90, 90, 90)},
    };
    for (const Case& c : cases) {
        HBRUSH brush = CreateSolidBrush(c.color);
        ASSERT_EQ(FillRect(dc, &c.rect, brush), 1);
        DeleteObject(brush);
        // For {10, 10, 20, 15} the last filled pixel is (19, 14), while (20, 10), (10, 15) and (9,
        // 10) must still be white.
        EXPECT_EQ(pixel(c.rect.left, c.rect.top), c.color);
        EXPECT_EQ(pixel(c.rect.right - 1, c.rect.bottom - 1), c.color);
        // A box may touch the canvas border, and a neighbour beyond it can't be read, so each
        // neighbour is checked only if it exists.
        if (c.rect.right < kWidth) {
            EXPECT_EQ(pixel(c.rect.right, c.rect.top), kWhite);
        }
        if (c.rect.bottom < kHeight) {
            EXPECT_EQ(pixel(c.rect.left, c.rect.bottom), kWhite);
        }
        if (c.rect.left > 0) {
            EXPECT_EQ(pixel(c.rect.left - 1, c.rect.top), kWhite);
        }
    }
}

TEST_F(DrawingTest, RectanglesOutlineTheBoxAndFillInside)
{
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    // The box runs from 10 up to but not including 20, so the outline lies on rows and columns 10
    // and 19 and the brush fills 11 to 18.
    ASSERT_TRUE(Rectangle(dc, 10, 10, 20, 20));
    for (int32_t i = 10; i < 20; ++i) {
        EXPECT_EQ(pixel(i, 10), kBlack) << i;
        EXPECT_EQ(pixel(i, 19), kBlack) << i;
        EXPECT_EQ(pixel(10, i), kBlack) << i;
        EXPECT_EQ(pixel(19, i), kBlack) << i;
    }
    EXPECT_EQ(pixel(11, 11), RGB(255, 0, 0));
    EXPECT_EQ(pixel(18, 18), RGB(255, 0, 0));
    EXPECT_EQ(pixel(20, 15), kWhite);
    EXPECT_EQ(pixel(15, 20), kWhite);
    // Without a pen the interior is one pixel short of the box.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 30, 10, 40, 20);
    EXPECT_EQ(pixel(30, 10), RGB(255, 0, 0));
    // With the null pen, the box from 30 to 40 is filled in columns 30 to 38 only. Column 39 and
    // row 19 stay untouched.
    EXPECT_EQ(pixel(38, 18), RGB(255, 0, 0));
    EXPECT_EQ(pixel(39, 15), kWhite);
    EXPECT_EQ(pixel(35, 19), kWhite);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
}

TEST_F(DrawingTest, LinesStopBeforeTheirEndPoint)
{
    // The third case runs from right to left: from 60 to 50 it covers 60 down to 51. What is left
    // out is the end point, not the rightmost pixel.
    struct Case {
        POINT from;
        POINT to;
        POINT firstCovered;
        POINT lastCovered;
        POINT notCovered;
    } cases[] = {
        {{5, 50}, {15, 50}, {5, 50}, {14, 50}, {15, 50}},
        {{100, 5}, {100, 25}, {100, 5}, {100, 24}, {100, 25}},
        {{60, 40}, {50, 40}, {60, 40}, {51, 40}, {50, 40}},
    };
    for (const auto& c : cases) {
        MoveToEx(dc, c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(dc, c.to.x, c.to.y));
        EXPECT_EQ(pixel(c.firstCovered.x, c.firstCovered.y), kBlack);
        EXPECT_EQ(pixel(c.lastCovered.x, c.lastCovered.y), kBlack);
        EXPECT_EQ(pixel(c.notCovered.x, c.notCovered.y), kWhite);
        // The current position moves to the end point although that pixel isn't drawn, so a
        // following LineTo would begin there and leave no gap.
        POINT position{};
        GetCurrentPositionEx(dc, &position);
        EXPECT_EQ(position, c.to);
    }
}

TEST_F(DrawingTest, WidePensAreCentredOnTheLine)
{
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 20, 60, nullptr);
    LineTo(dc, 80, 60);
    SelectObject(dc, old);
    DeleteObject(pen);
    // A pen 3 pixels wide on row 60 covers one row on each side of it, 59 to 61.
    for (int32_t y : {59, 60, 61})
        EXPECT_EQ(pixel(50, y), RGB(0, 0, 255)) << y;
    EXPECT_EQ(pixel(50, 58), kWhite);
    EXPECT_EQ(pixel(50, 62), kWhite);
}

TEST_F(DrawingTest, DottedPensLeaveGapsInTheBackgroundColour)
{
    HPEN pen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // The first line is drawn in the opaque mode, where the gaps are filled with this green. The
    // second is drawn after the switch to TRANSPARENT.
    SetBkColor(dc, RGB(0, 255, 0));
    MoveToEx(dc, 0, 5, nullptr);
    LineTo(dc, 30, 5);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 7, nullptr);
    LineTo(dc, 30, 7);
    SelectObject(dc, old);
    DeleteObject(pen);
    int black = 0, green = 0, white = 0;
    for (int32_t x = 0; x < 30; ++x) {
        black += pixel(x, 5) == kBlack;
        green += pixel(x, 5) == RGB(0, 255, 0);
        white += pixel(x, 7) == kWhite;
    }
    EXPECT_GT(black, 10);
    EXPECT_GT(green, 10);
    // On the opaque line every one of the 30 pixels is either pen or background colour, so no
    // white may show through.
    EXPECT_EQ(black + green, 30);
    EXPECT_GT(white, 10); // transparent gaps keep what was there
}

TEST_F(DrawingTest, InvertingTwiceRestoresThePixels)
{
    HBRUSH brush = CreateSolidBrush(RGB(12, 200, 77));
    RECT box{0, 0, 40, 40};
    FillRect(dc, &box, brush);
    DeleteObject(brush);
    // R2_NOT ignores the pen's colour and inverts what is on the canvas: (12, 200, 77) becomes
    // (243, 55, 178). Drawing the same line again brings the first colour back.
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, 0, 20, nullptr);
    LineTo(dc, 40, 20);
    EXPECT_EQ(pixel(10, 20), RGB(255 - 12, 255 - 200, 255 - 77));
    MoveToEx(dc, 0, 20, nullptr);
    LineTo(dc, 40, 20);
    EXPECT_EQ(pixel(10, 20), RGB(12, 200, 77));
    SetROP2(dc, R2_COPYPEN);
    RECT area{0, 0, 10, 10};
    InvertRect(dc, &area);
    EXPECT_EQ(pixel(5, 5), RGB(255 - 12, 255 - 200, 255 - 77));
    // The inverted area ends before column and row 10, so this pixel keeps the brush colour.
    EXPECT_EQ(pixel(10, 10), RGB(12, 200, 77));
}

TEST_F(DrawingTest, PixelsReadBackWhatWasSet)
{
    EXPECT_EQ(SetPixel(dc, 3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(1, 2, 3));
    EXPECT_EQ(pixel(3, 4), RGB(1, 2, 3));
    // Coordinates outside the bitmap give CLR_INVALID on reading.
    EXPECT_EQ(GetPixel(dc, kWidth, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    // The clip leaves only columns and rows 0 and 1, so the SetPixel at (5, 5) must report failure
    // and change nothing.
    IntersectClipRect(dc, 0, 0, 2, 2);
    EXPECT_EQ(SetPixel(dc, 5, 5, kBlack), CLR_INVALID);
    EXPECT_EQ(pixel(5, 5), kWhite);
}

TEST_F(DrawingTest, ClipsBoundEveryKindOfDrawing)
{
    HRGN region = CreateRectRgn(10, 10, 30, 30);
    SelectClipRgn(dc, region);
    // The context keeps its own copy of the region, so the handle can go at once while the clip
    // stays in force.
    DeleteObject(region);
    RECT everything{0, 0, kWidth, kHeight};
    HBRUSH brush = CreateSolidBrush(kBlack);
    FillRect(dc, &everything, brush);
    DeleteObject(brush);
    EXPECT_EQ(pixel(10, 10), kBlack);
    EXPECT_EQ(pixel(29, 29), kBlack);
    EXPECT_EQ(pixel(30, 29), kWhite);
    EXPECT_EQ(pixel(9, 10), kWhite);
    // The clipped box is black by now, so white at (15, 15) shows that PatBlt still draws inside
    // the clip.
    PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    EXPECT_EQ(pixel(15, 15), kWhite);
    // Row 50 lies wholly below the clip, which ends at row 30, so no part of the line may appear.
    MoveToEx(dc, 0, 50, nullptr);
    LineTo(dc, 100, 50);
    EXPECT_EQ(pixel(50, 50), kWhite);
}

// A second memory context with a 2 x 2 colour bitmap of known pixels.
struct Source {
    // The bitmap is made compatible with the context passed in, not with the new memory context,
    // which would give a monochrome one.
    Source(HDC like, std::initializer_list<COLORREF> colors)
    {
        dc = CreateCompatibleDC(like);
        bitmap = CreateCompatibleBitmap(like, 2, 2);
        old = SelectObject(dc, bitmap);
        int i = 0;
        for (COLORREF color : colors) {
            // Colours are laid out row by row: {a, b, c, d} puts a and b in the top row and c and
            // d in the bottom row. More than four would fall outside the bitmap.
            SetPixel(dc, i % 2, i / 2, color);
            ++i;
        }
    }
    ~Source()
    {
        // The bitmap must be deselected before it is deleted, and the context is released last.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
};

TEST_F(DrawingTest, BlockTransfersCombineSourceAndDestinationBitwise)
{
    // The bit patterns overlap in part, so the operations give different results. For red, 0xF0
    // and 0x3C give 0x30 with and, 0xFC with or, and 0xCC with exclusive or.
    const COLORREF source = RGB(0xF0, 0x0F, 0x55);
    const COLORREF destination = RGB(0x3C, 0xAA, 0x0F);
    const COLORREF brushColor = RGB(0x81, 0x42, 0x24);
    // Applies op to each channel on its own. The operators work on int, so ~0xF0 comes out
    // negative, and the mask cuts it back to 0x0F.
    auto bitwise = [](COLORREF a, COLORREF b, auto op) {
        return RGB(op(GetRValue(a), GetRValue(b)) & 0xFF, op(GetGValue(a), GetGValue(b)) & 0xFF,
                   op(GetBValue(a), GetBValue(b)) & 0xFF);
    };
    struct Case {
        const char* name;
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {"SRCCOPY", SRCCOPY, source},
        {"SRCAND", SRCAND, bitwise(source, destination, [](int s, int d) { return s & d; })},
        {"SRCPAINT", SRCPAINT, bitwise(source, destination, [](int s, int d) { return s | d; })},
        {"SRCINVERT", SRCINVERT, bitwise(source, destination, [](int s, int d) { return s ^ d; })},
        {"NOTSRCCOPY", NOTSRCCOPY, bitwise(source, destination, [](int s, int) { return ~s; })},
        {"SRCERASE", SRCERASE, bitwise(source, destination, [](int s, int d) { return s & ~d; })},
        {"DSTINVERT", DSTINVERT, bitwise(source, destination, [](int, int d) { return ~d; })},
        {"BLACKNESS", BLACKNESS, kBlack},
        {"WHITENESS", WHITENESS, kWhite},
        {"PATCOPY", PATCOPY, brushColor},
        {"PATINVERT", PATINVERT, bitwise(brushColor, destination, [](int p, int d) { return p ^ d; })},
        {"MERGECOPY", MERGECOPY, bitwise(brushColor, source, [](int p, int s) { return p & s; })},
    };
    // All four pixels are the same, so any pixel of the target can be checked against one expected
    // colour.
    Source image(dc, {source, source, source, source});
    HBRUSH brush = CreateSolidBrush(brushColor);
    // PATCOPY, PATINVERT and MERGECOPY take their pattern from the selected brush, so it has to
    // stay selected through the loop.
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HBRUSH fill = CreateSolidBrush(destination);
    for (const Case& c : cases) {
        RECT area{50, 50, 52, 52};
        // The operations read the target, so it is reset each time. Otherwise one case's result
        // would be the next one's input.
        FillRect(dc, &area, fill);
        ASSERT_TRUE(BitBlt(dc, 50, 50, 2, 2, image.dc, 0, 0, c.rop)) << c.name;
        EXPECT_EQ(pixel(50, 50), c.expected) << c.name;
        EXPECT_EQ(pixel(51, 51), c.expected) << c.name;
        EXPECT_EQ(pixel(52, 52), kWhite) << c.name;
    }
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    DeleteObject(fill);
}

TEST_F(DrawingTest, StretchingRepeatsAndMirrorsSourcePixels)
{
    const COLORREF a = RGB(255, 0, 0), b = RGB(0, 255, 0), c = RGB(0, 0, 255), d = RGB(9, 9, 9);
    Source image(dc, {a, b, c, d});
    ASSERT_TRUE(StretchBlt(dc, 0, 0, 4, 4, image.dc, 0, 0, 2, 2, SRCCOPY));
    // Each source pixel becomes a 2 x 2 block: a fills columns and rows 0 and 1, and d fills 2 and
    // 3.
    EXPECT_EQ(pixel(0, 0), a);
    EXPECT_EQ(pixel(1, 1), a);
    EXPECT_EQ(pixel(2, 0), b);
    EXPECT_EQ(pixel(3, 3), d);
    EXPECT_EQ(pixel(0, 3), c);
    // A negative destination width mirrors left and right.
    ASSERT_TRUE(StretchBlt(dc, 12, 0, -2, 2, image.dc, 0, 0, 2, 2, SRCCOPY));
    // Starting at 12 with width -2 covers columns 11 and 10. The source's left pixel a lands on 11
    // and its right pixel b on 10.
    EXPECT_EQ(pixel(10, 0), b);
    EXPECT_EQ(pixel(11, 0), a);
    EXPECT_EQ(pixel(10, 1), d);
    // Overlapping copies within one bitmap read the pixels as they were.
    ASSERT_TRUE(BitBlt(dc, 1, 0, 4, 4, dc, 0, 0, SRCCOPY));
    // Row 0 held a, a, b, b and moves right by one. A plain copy from left to right would read
    // pixels it had just written and spread a into column 3, where b is expected.
    EXPECT_EQ(pixel(1, 0), a);
    EXPECT_EQ(pixel(2, 0), a);
    EXPECT_EQ(pixel(3, 0), b);
}

TEST_F(DrawingTest, MonochromeBitmapsMapColoursThroughTheBackground)
{
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP maskBitmap = CreateCompatibleBitmap(mono, 2, 1); // a fresh memory context is monochrome
    BITMAP described{};
    GetObjectW(maskBitmap, sizeof described, &described);
    EXPECT_EQ(described.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mono, maskBitmap);
    // Colour to monochrome: the source's background colour becomes white.
    SetPixel(dc, 0, 0, RGB(255, 0, 255));
    SetPixel(dc, 1, 0, RGB(10, 10, 10));
    SetBkColor(dc, RGB(255, 0, 255));
    // Pixel 0 equals the background colour and turns white. Pixel 1 differs from it and turns
    // black.
    ASSERT_TRUE(BitBlt(mono, 0, 0, 2, 1, dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(mono, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mono, 1, 0), kBlack);
    // Monochrome to colour: black draws in the text colour, white in the
    // background colour.
    SetTextColor(dc, RGB(200, 0, 0));
    SetBkColor(dc, RGB(0, 0, 200));
    // The mask now holds white then black, so the copy gives the background colour at (10, 10) and
    // the text colour at (11, 10).
    ASSERT_TRUE(BitBlt(dc, 10, 10, 2, 1, mono, 0, 0, SRCCOPY));
    EXPECT_EQ(pixel(10, 10), RGB(0, 0, 200));
    EXPECT_EQ(pixel(11, 10), RGB(200, 0, 0));
    SelectObject(mono, old);
    DeleteObject(maskBitmap);
    DeleteDC(mono);
}

TEST_F(DrawingTest, HatchAndPatternBrushesRepeatFromTheBrushOrigin)
{
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 0));
    RECT area{0, 0, 16, 16};
    FillRect(dc, &area, hatch);
    DeleteObject(hatch);
    // The hatch repeats every 8 pixels, so the vertical line in column 7 comes back in column 15.
    // Between the lines the background colour is painted.
    EXPECT_EQ(pixel(7, 3), RGB(0, 0, 255));
    EXPECT_EQ(pixel(15, 3), RGB(0, 0, 255));
    EXPECT_EQ(pixel(3, 3), RGB(255, 255, 0));

    const COLORREF a = RGB(1, 2, 3), b = RGB(4, 5, 6), c = RGB(7, 8, 9), d = RGB(10, 11, 12);
    Source tile(dc, {a, b, c, d});
    HBRUSH pattern = CreatePatternBrush(tile.bitmap);
    RECT patterned{20, 20, 24, 24};
    FillRect(dc, &patterned, pattern);
    DeleteObject(pattern);
    // The 2 x 2 tile is counted from the origin at (0, 0), not from the filled box. (22, 21) has
    // an even column and an odd row, so it takes c, the lower left pixel.
    EXPECT_EQ(pixel(20, 20), a);
    EXPECT_EQ(pixel(21, 20), b);
    EXPECT_EQ(pixel(22, 21), c);
    EXPECT_EQ(pixel(23, 23), d);
}

TEST_F(DrawingTest, SelectedObjectsOutliveTheirDeletion)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 200, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    // The handle stops being valid at once, but the context goes on drawing with the pen until
    // another one is selected.
    EXPECT_FALSE(IsGdiObject(pen));
    MoveToEx(dc, 0, 90, nullptr);
    LineTo(dc, 10, 90);
    EXPECT_EQ(pixel(5, 90), RGB(0, 200, 0));
    // Selecting the old pen still returns the deleted handle. After that the pen is really gone:
    // selecting it again fails and leaves the old pen in place.
    EXPECT_EQ(SelectObject(dc, old), static_cast<HGDIOBJ>(pen));
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), old);
    // A bitmap stays with one memory context at a time.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    DeleteDC(other);
}

TEST_F(DrawingTest, ShapesFillWithTheBrushAndOutlineWithThePen)
{
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 200));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Ellipse(dc, 100, 10, 140, 50);
    EXPECT_EQ(pixel(120, 30), RGB(0, 0, 200));
    EXPECT_EQ(pixel(100, 10), kWhite); // corner of the box, outside the ellipse
    EXPECT_EQ(pixel(100, 30), kBlack); // left-most point of the outline
    POINT triangle[] = {{150, 60}, {190, 60}, {150, 95}};
    // Polygon joins the last point to the first by itself. The long side runs from (190, 60) to
    // (150, 95), so (185, 90) lies beyond it.
    Polygon(dc, triangle, 3);
    EXPECT_EQ(pixel(155, 65), RGB(0, 0, 200));
    EXPECT_EQ(pixel(185, 90), kWhite);
    RoundRect(dc, 10, 60, 60, 95, 20, 20);
    EXPECT_EQ(pixel(35, 77), RGB(0, 0, 200));
    // The corner is rounded off and stays white, while (35, 60) lies on the straight part of the
    // top edge.
    EXPECT_EQ(pixel(10, 60), kWhite);
    EXPECT_EQ(pixel(35, 60), kBlack);
    // The circle is centred on (80, 80). The slice runs counterclockwise from the ray through
    // (100, 80) to the ray through (80, 60), so (88, 72) is filled and (70, 90), in the opposite
    // quarter, isn't.
    Pie(dc, 60, 60, 100, 100, 100, 80, 80, 60); // the upper right quarter
    EXPECT_EQ(pixel(88, 72), RGB(0, 0, 200));
    EXPECT_EQ(pixel(70, 90), kWhite);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

} // namespace
