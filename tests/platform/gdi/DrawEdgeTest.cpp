/*
 * Draws bordered rectangles on the fixture's canvas and compares single pixels with the system
 * colours they should have. The first test runs a table of edge kinds through one loop, which
 * wipes the canvas before each row, so a row can't pass on pixels left by the one before. The
 * second test draws one side only, then a border one pixel thick, and checks how the caller's
 * rectangle shrinks. It ends with the calls that must fail.
 */
#include "platform/gdi/DrawEdge.h"

#include "platform/user/SystemColors.h"
#include "tests/platform/gdi/GdiTestSupport.h"

namespace {

class DrawEdgeTest : public CanvasFixture {};

struct DrawEdgeCase {
    const char* name;
    UINT edge;
    UINT flags;
    // The system colours of the outer top-left, outer bottom-right, inner top-left and inner bottom-right pixels.
    int outerTopLeft;
    int outerBottomRight;
    int innerTopLeft;
    int innerBottomRight;
};

// A border has two rings, each with a lit and a dark half. For "raised", pixel (10, 10) must be
// COLOR_3DLIGHT and (29, 24) COLOR_3DDKSHADOW, while one pixel further in (11, 11) is
// COLOR_BTNHIGHLIGHT and (28, 23) COLOR_BTNSHADOW. BF_FLAT has one colour for each whole ring.
const DrawEdgeCase drawEdgeCases[] = {
    {"raised", EDGE_RAISED, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    {"sunken", EDGE_SUNKEN, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    {"etched", EDGE_ETCHED, BF_RECT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
    {"bump", EDGE_BUMP, BF_RECT, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    {"soft raised", EDGE_RAISED, BF_RECT | BF_SOFT, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT,
        COLOR_BTNSHADOW},
    {"flat", EDGE_SUNKEN, BF_RECT | BF_FLAT, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNFACE, COLOR_BTNFACE},
};

TEST_F(DrawEdgeTest, EachEdgeKindLightsItsBordersFromTheTopLeft)
{
    for (const DrawEdgeCase& edgeCase : drawEdgeCases) {
        SCOPED_TRACE(edgeCase.name);
        RECT all{0, 0, kWidth, kHeight};
        // The check that the middle stays white depends on this fill.
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        RECT rect{10, 10, 30, 25};
        ASSERT_TRUE(DrawEdge(dc, &rect, edgeCase.edge, edgeCase.flags));
        EXPECT_EQ(pixel(10, 10), GetSysColor(edgeCase.outerTopLeft));
        EXPECT_EQ(pixel(20, 10), GetSysColor(edgeCase.outerTopLeft));
        EXPECT_EQ(pixel(10, 20), GetSysColor(edgeCase.outerTopLeft));
        EXPECT_EQ(pixel(29, 24), GetSysColor(edgeCase.outerBottomRight));
        EXPECT_EQ(pixel(29, 10), GetSysColor(edgeCase.outerBottomRight)); // the top-right corner is the dark side's
        EXPECT_EQ(pixel(10, 24), GetSysColor(edgeCase.outerBottomRight));
        EXPECT_EQ(pixel(11, 11), GetSysColor(edgeCase.innerTopLeft));
        EXPECT_EQ(pixel(28, 23), GetSysColor(edgeCase.innerBottomRight));
        EXPECT_EQ(pixel(20, 18), RGB(255, 255, 255)); // no middle asked for
        EXPECT_EQ(pixel(30, 25), RGB(255, 255, 255)); // right and bottom are outside
        EXPECT_EQ(rect.left, 10);                     // no BF_ADJUST
    }
}

TEST_F(DrawEdgeTest, OnlyTheNamedSidesAreDrawnAndAdjustLeavesTheInside)
{
    RECT rect{10, 10, 30, 30};
    ASSERT_TRUE(DrawEdge(dc, &rect, EDGE_ETCHED, BF_TOP | BF_ADJUST | BF_MIDDLE));
    // The etched top takes two rows, 10 and 11, so BF_ADJUST moves top from 10 to 12 and leaves
    // the three sides that weren't named.
    EXPECT_EQ(pixel(15, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(15, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(pixel(10, 20), GetSysColor(COLOR_BTNFACE)); // the left side is the middle's
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 12);
    EXPECT_EQ(rect.right, 30);
    EXPECT_EQ(rect.bottom, 30);

    RECT outerOnly{40, 10, 60, 30};
    ASSERT_TRUE(DrawEdge(dc, &outerOnly, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST));
    // BDR_SUNKENOUTER is a single ring: left goes from 40 to 41 and bottom from 30 to 29, and (41,
    // 11) is already inside it.
    EXPECT_EQ(pixel(40, 10), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(pixel(41, 11), RGB(255, 255, 255));
    EXPECT_EQ(outerOnly.left, 41);
    EXPECT_EQ(outerOnly.bottom, 29);
    EXPECT_FALSE(DrawEdge(nullptr, &outerOnly, EDGE_RAISED, BF_RECT));
    EXPECT_FALSE(DrawEdge(dc, nullptr, EDGE_RAISED, BF_RECT));
}

} // namespace
