// Drawing a layout: alignment with the right-to-left swap, justification and
// the quarter turns, read back from the pixels of a 96-dpi canvas (15 twips
// a pixel) with the layout measured at 1440 dpi.
#include "formatting/textlayout/RDUniscribeRenderer.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/formatting/textlayout/TextLayoutTestSupport.h"

using namespace layouttest;

namespace {

// Tests work from the bounds of the ink and not from exact glyph shapes, so the limits below leave
// a few pixels of room.
class LayoutDrawing : public LayoutTest {
protected:
    // The ink of the layout drawn into the twips rectangle, in pixels.
    RECT drawn(RDUniscribeTextLayout& layout, const RECT& twips, int32_t rotation, uint32_t colour = 0,
               int32_t* reddish = nullptr, int32_t* other = nullptr)
    {
        // 400 pixels are 6000 twips at 15 a pixel, so the largest test rectangle, 4500 twips or
        // 300 pixels, fits with room to show ink that runs over.
        porttest::Canvas canvas(400, 400);
        EXPECT_TRUE(canvas.ready());
        CSPort screen(&canvas.dc());
        RDUniscribeRenderer renderer(&layout, nullptr, 0, colour);
        EXPECT_EQ(renderer.drawRotated(screen, twips.left, twips.top, twips.right, twips.bottom, rotation), 0u);
        if (reddish && other) {
            *reddish = 0;
            *other = 0;
            for (int32_t y = 0; y < 400; ++y)
                for (int32_t x = 0; x < 400; ++x) {
                    const COLORREF pixel = canvas.pixel(x, y);
                    if (pixel == porttest::White)
                        continue;
                    // Half-covered edge pixels of red text, such as (255, 150, 150), still count
                    // as reddish. Very pale ones count as neither, and only a red part below 150
                    // counts as dark, so smoothing alone does not upset the counts.
                    if (GetRValue(pixel) >= 200 && GetGValue(pixel) < 200)
                        ++*reddish;
                    else if (GetRValue(pixel) < 150)
                        ++*other;
                }
        }
        return canvas.inkBounds(RECT{0, 0, 400, 400});
    }
};

// The same Hebrew text is drawn twice with left alignment and only the reading order changes. At
// 4500 twips the right edge is pixel 300: read right to left the ink has to end beyond 292, read
// left to right it starts before 4 and ends before 260.
TEST_F(LayoutDrawing, LeftTextStartsLeftAndRightToLeftLeftAlignedTextEndsRight)
{
    paragraph(u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD").setReadingOrder(1);
    RDUniscribeTextLayout& rightToLeft = layOut(4500);
    RECT ink = drawn(rightToLeft, RECT{0, 0, 4500, 1500}, 0);
    ASSERT_LT(ink.left, ink.right) << "something is drawn";
    EXPECT_GT(ink.right, 4500 / 15 - 8) << "flush right";
    EXPECT_GT(ink.left, 40);

    m_definition->getParagraph(0)->setReadingOrder(0);
    // A new layout is needed after the change of reading order, and the call releases the one that
    // rightToLeft refers to.
    RDUniscribeTextLayout& leftToRight = layOut(4500);
    ink = drawn(leftToRight, RECT{0, 0, 4500, 1500}, 0);
    EXPECT_LT(ink.left, 4);
    EXPECT_LT(ink.right, 4500 / 15 - 40);
}

TEST_F(LayoutDrawing, CentredTextSitsInTheMiddle)
{
    paragraph(u"mid").setHorAlignment(RDParagraph::AlignCentre);
    RECT ink = drawn(layOut(4500), RECT{0, 0, 4500, 1500}, 0);
    ASSERT_LT(ink.left, ink.right);
    // The middle of the 300 pixel box is 150; the tolerance covers rounding and the space around
    // the letters.
    const int32_t centre = (ink.left + ink.right) / 2;
    EXPECT_NEAR(centre, 4500 / 15 / 2, 4);
}

TEST_F(LayoutDrawing, JustifiedLinesButTheLastFillTheWidth)
{
    RDParagraph& justified = paragraph(u"aa bb cc dd ee ff gg hh ii jj kk ll");
    justified.setHorAlignment(RDParagraph::AlignJustified);
    RDUniscribeTextLayout& layout = layOut(2000);
    ASSERT_GE(layout.paragraphs[0]->lines.size(), 2u);
    // Copied out because the second call of layOut releases this layout. The height limits the
    // drawing to the first line; further lines, above all the last one, which is not stretched,
    // would change the bounds.
    const int32_t firstHeight = layout.paragraphs[0]->lines[0]->height;
    // Only the first line: its ink reaches the right edge.
    RECT first = drawn(layout, RECT{0, 0, 2000, firstHeight}, 0);
    // 2000 twips are 133 pixels, so the justified line has to reach at least pixel 130.
    EXPECT_GE(first.right, 2000 / 15 - 3);
    justified.setHorAlignment(RDParagraph::AlignLeft);
    RECT plain = drawn(layOut(2000), RECT{0, 0, 2000, firstHeight}, 0);
    EXPECT_LT(plain.right, first.right) << "without justification the line stops short";
}

// The box is 100 pixels wide and 300 high. At 90 degrees the ink has to lie in the left half and
// reach down below pixel 290; at 270 it starts in the right half's column and within 10 pixels of
// the top. In both cases it has to be more than twice as high as wide, which an unturned line
// would not be.
TEST_F(LayoutDrawing, QuarterTurnsRunAlongTheSides)
{
    paragraph(u"upwards text");
    RDUniscribeTextLayout& layout = layOut(4500);
    const RECT box{0, 0, 1500, 4500};
    RECT up = drawn(layout, box, 90);
    ASSERT_LT(up.left, up.right);
    EXPECT_GT(up.bottom - up.top, 2 * (up.right - up.left)) << "the line runs up the page";
    EXPECT_LT(up.left, 1500 / 15 / 2) << "along the left edge";
    EXPECT_GT(up.bottom, 4500 / 15 - 10) << "starting at the bottom";
    RECT down = drawn(layout, box, 270);
    ASSERT_LT(down.left, down.right);
    EXPECT_GT(down.bottom - down.top, 2 * (down.right - down.left));
    EXPECT_GT(down.right, 1500 / 15 / 2) << "along the right edge";
    EXPECT_LT(down.top, 10) << "starting at the top";
}

// Latin and Hebrew letters give runs that are drawn in different ways, from character codes and
// from glyphs, and both have to take the override. 0xFFFFFFFF means no override, while 0 is a real
// colour, black.
TEST_F(LayoutDrawing, TheColourOverrideColoursEveryRun)
{
    paragraph(u"red ink \u05E9\u05DC\u05D5\u05DD");
    RDUniscribeTextLayout& layout = layOut(4500);
    int32_t reddish = 0;
    int32_t other = 0;
    drawn(layout, RECT{0, 0, 4500, 1500}, 0, RGB(255, 0, 0), &reddish, &other);
    EXPECT_GT(reddish, 20);
    EXPECT_EQ(other, 0) << "no dark pixel: every run took the override";
    drawn(layout, RECT{0, 0, 4500, 1500}, 0, 0xFFFFFFFF, &reddish, &other);
    EXPECT_EQ(reddish, 0) << "without it the element's black";
    EXPECT_GT(other, 20);
}

TEST_F(LayoutDrawing, AStartOutsideTheLayoutIsRefused)
{
    paragraph(u"one");
    RDUniscribeTextLayout& layout = layOut(4500);
    // The layout has a single paragraph, so this position lies beyond its end. The renderer is
    // still constructed, and the refusal comes as the status of the drawing call.
    const uint32_t start = MakeTextPosition(3, 0);
    RDUniscribeRenderer renderer(&layout, &start, 0, 0);
    porttest::Canvas canvas(10, 10);
    CSPort screen(&canvas.dc());
    EXPECT_EQ(renderer.drawRotated(screen, 0, 0, 100, 100, 0), 14596u);
}

} // namespace
