/*
 * Draws bitmaps, prefixed text and a callback's output through DrawStateW, and checks how each
 * state flag recolours them. Each call draws at its own place on the canvas, so nothing is wiped
 * between checks. Results are read back either as single pixels or as a count of one exact colour
 * within an area, which also shows stray pixels.
 */
#include "platform/gdi/DrawState.h"

#include "platform/user/SystemColors.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

class DrawStateTest : public CanvasFixture {
protected:
    // A 6 x 4 bitmap: white with a black 2 x 2 square at (2, 1).
    HBITMAP squareBitmap()
    {
        // The memory context lives only for this call. The bitmap is handed to the caller, who
        // must delete it.
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP made = CreateCompatibleBitmap(dc, 6, 4);
        HGDIOBJ previous = SelectObject(memory, made);
        PatBlt(memory, 0, 0, 6, 4, WHITENESS);
        PatBlt(memory, 2, 1, 2, 2, BLACKNESS);
        // The bitmap has to leave this context before the context goes, because it can be selected
        // into only one at a time.
        SelectObject(memory, previous);
        DeleteDC(memory);
        return made;
    }
    // Right and bottom are outside the area, and only exact matches count, so blended pixels at
    // glyph edges are left out.
    int countOf(COLORREF colour, const RECT& area) const
    {
        int count = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x)
                count += pixel(x, y) == colour ? 1 : 0;
        return count;
    }
};

// Draws a vertical line one pixel wide at half the width. With cx = 9 it lies in column 4.
BOOL drawStateOwnerCross(HDC target, LPARAM, WPARAM, int32_t cx, int32_t cy)
{
    PatBlt(target, cx / 2, 0, 1, cy, BLACKNESS);
    return TRUE;
}

TEST_F(DrawStateTest, ABitmapIsCopiedAsItIsOrEmbossedWhenDisabled)
{
    HBITMAP square = squareBitmap();
    // Width and height are 0 here, and the bitmap is still drawn at its own size. Its square lands
    // on columns 12 and 13, rows 11 and 12.
    ASSERT_TRUE(DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(square), 0, 10, 10, 0, 0,
                           DST_BITMAP | DSS_NORMAL));
    EXPECT_EQ(pixel(12, 11), RGB(0, 0, 0));
    EXPECT_EQ(pixel(15, 13), RGB(255, 255, 255));

    ASSERT_TRUE(DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(square), 0, 30, 10, 0, 0,
                           DST_BITMAP | DSS_DISABLED));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The shadow square covers (32, 11) to (33, 12) and the highlight copy (33, 12) to (34, 13).
    // They share (33, 12), which must be shadow, so the shadow lies on top and its count below is
    // a full 4.
    EXPECT_EQ(pixel(32, 11), shadow);
    EXPECT_EQ(pixel(33, 12), shadow);
    EXPECT_EQ(pixel(34, 13), light); // the highlight shows one pixel right and down
    EXPECT_EQ(pixel(34, 12), light);
    EXPECT_EQ(countOf(shadow, RECT{28, 8, 40, 18}), 4);
    EXPECT_EQ(countOf(RGB(0, 0, 0), RECT{28, 8, 40, 18}), 0);

    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    ASSERT_TRUE(DrawStateW(dc, red, nullptr, reinterpret_cast<LPARAM>(square), 0, 50, 10, 0, 0,
                           DST_BITMAP | DSS_MONO));
    // DSS_MONO paints the black pixels with the brush passed in, so all 4 pixels of the square
    // turn red.
    EXPECT_EQ(countOf(RGB(255, 0, 0), RECT{50, 10, 56, 14}), 4);
    ASSERT_TRUE(DrawStateW(dc, red, nullptr, reinterpret_cast<LPARAM>(square), 0, 70, 10, 0, 0,
                           DST_BITMAP | DSS_UNION));
    // DSS_UNION dithers the image, so only half of the square's 4 pixels take the brush.
    EXPECT_EQ(countOf(RGB(255, 0, 0), RECT{70, 10, 76, 14}), 2);
    DeleteObject(red);
    DeleteObject(square);
}

TEST_F(DrawStateTest, PrefixTextIsUnderlinedAndTheOwnersDrawingTakesTheState)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    SIZE plain{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"Paste", 5, &plain));
    ASSERT_TRUE(DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(u"&Paste"), 0, 10, 40, 0, 0,
                           DST_PREFIXTEXT));
    TEXTMETRICW metrics{};
    ASSERT_TRUE(GetTextMetricsW(dc, &metrics));
    SIZE first{};
    ASSERT_TRUE(GetTextExtentPoint32W(dc, u"P", 1, &first));
    // The underline runs under the P alone.
    const int32_t underline = 40 + metrics.tmAscent + 1;
    EXPECT_EQ(pixel(10, underline), RGB(0, 0, 0));
    EXPECT_EQ(pixel(10 + first.cx + 1, underline), RGB(255, 255, 255));
    // The width was measured without the ampersand, as it isn't drawn.
    EXPECT_GT(countOf(RGB(0, 0, 0), RECT{10, 40, 10 + plain.cx, 40 + metrics.tmHeight}), 0);

    ASSERT_TRUE(DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(u"&Paste"), 0, 100, 40, 0, 0,
                           DST_PREFIXTEXT | DSS_HIDEPREFIX));
    EXPECT_EQ(pixel(100, underline), RGB(255, 255, 255));

    ASSERT_TRUE(DrawStateW(dc, nullptr, &drawStateOwnerCross, 0, 0, 150, 10, 9, 9, DST_COMPLEX | DSS_DISABLED));
    // The callback draws in black at 150 + 4 = 154. DSS_DISABLED turns that into shadow, with the
    // highlight one column to the right.
    EXPECT_EQ(pixel(154, 12), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(155, 12), GetSysColor(COLOR_BTNHIGHLIGHT));
    // DST_ICON without an icon and DST_COMPLEX without a callback must both be refused.
    EXPECT_FALSE(DrawStateW(dc, nullptr, nullptr, 0, 0, 0, 0, 9, 9, DST_ICON));
    EXPECT_FALSE(DrawStateW(dc, nullptr, nullptr, 0, 0, 0, 0, 9, 9, DST_COMPLEX));
}

} // namespace
