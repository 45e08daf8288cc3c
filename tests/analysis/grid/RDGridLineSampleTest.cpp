/*
 * Checks the miniature grid that shows the line options: which line a point hits, and which pixels
 * drawing leaves on a canvas. Both kinds of test give positions in twips inside the miniature and
 * add its shift of 600 and 300 themselves; the drawing tests then turn them into pixels with px.
 * The hit tests look only at the returned line number, the drawing tests only at the canvas.
 */
#include "analysis/grid/RDGridObjectFormattingOptions.h"
#include "tests/foundation/drawing/PortTestSupport.h"

using porttest::Canvas;

namespace {

// The sample is drawn at 96 pixels per inch: 15 twips a pixel. Its
// miniature starts 600 twips right and 300 down of the sample's corner.
constexpr int32_t kTwipsPerPixel = 15;
// In pixels this is 7200 / 15 = 480 by 3600 / 15 = 240, the size of the canvases the drawing tests
// make.
constexpr RECT kSample{0, 0, 7200, 3600};

// The pixel a position in twips falls on, to the nearest.
int32_t px(int32_t twips)
{
    // Half a pixel is added before dividing, so 7 twips give pixel 0 and 8 give pixel 1. This
    // holds for positions of 0 and more, since the division truncates towards zero.
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

struct HitCase {
    const char* name;
    std::function<void(RDGridObjectFormattingOptions&)> setUp;
    POINT point; // twips inside the miniature, before its shift
    int32_t line;
};

class GridLineHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(GridLineHitTest, APointNearASegmentFindsItsLine)
{
    // A tiny canvas will do, as the port is only passed along and no pixel is read.
    Canvas canvas(10, 10);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    RDGridObjectFormattingOptions options;
    GetParam().setUp(options);
    const POINT point{GetParam().point.x + 600, GetParam().point.y + 300};
    EXPECT_EQ(options.hitTestSample(port, kSample, point), GetParam().line);
}

void nothing(RDGridObjectFormattingOptions&) {}

INSTANTIATE_TEST_SUITE_P(Points, GridLineHitTest,
    ::testing::Values(HitCase{"rowLabelsVertical", nothing, {750, 1800}, 0},
        HitCase{"withinTolerance", nothing, {750 + 75, 1800}, 0},
        HitCase{"beyondTolerance", nothing, {750 + 90, 1800}, -1},
        HitCase{"grandTotalRowLabel", nothing, {300, 2500}, 1},
        HitCase{"rowLabelLineVariant", nothing, {1000, 2000}, 1},
        HitCase{"columnLabelsTopBorder", nothing, {3000, 0}, 8},
        HitCase{"startMovedByTheLeftBorder", nothing, {1500, 500}, 10},
        HitCase{"cellsVerticalVariant", nothing, {3500, 1200}, 12},
        HitCase{"cellsHorizontalGrandTotal", nothing, {5000, 2500}, 13},
        HitCase{"cellsBottom", nothing, {3000, 3000}, 14},
        HitCase{"thickLineInside", [](auto& o) { o.setWidth(14, 150); }, {3000, 3000 + 140}, 14},
        HitCase{"thickLineBelow", [](auto& o) { o.setWidth(14, 150); }, {3000, 3000 + 150}, -1},
        HitCase{"thinLineOnlyNearItsTop", nothing, {3000, 3000 + 140}, -1},
        HitCase{"outside", nothing, {6500, 3500}, -1}),
    [](const auto& info) { return info.param.name; });

TEST(GridLineSampleTest, TheSampleDrawsEachLineWhereItsSegmentLies)
{
    Canvas canvas(480, 240);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    RDGridObjectFormattingOptions options;
    options.setWidth(8, 60);
    options.setColour(8, RGB(200, 0, 0));
    options.setColour(4, RGB(0, 0, 200));
    options.setShown(14, false);
    options.setShown(0, false); // with line 1
    options.drawSample(port, kSample, -1, {false, false, false, false});

    // Line 8: y 0 to 60 twips (4 pixels), x from 1500 + line 10's pixel.
    const int32_t top8 = px(300);
    // The width of 60 twips makes 4 pixels, so rows 20 to 23 are red and row 24 is white again.
    for (int32_t y = top8; y < top8 + 4; ++y)
        EXPECT_EQ(canvas.pixel(px(600 + 3000), y), RGB(200, 0, 0)) << "row " << y;
    EXPECT_EQ(canvas.pixel(px(600 + 3000), top8 + 4), porttest::White);
    EXPECT_EQ(canvas.pixel(px(600 + 1500), top8), RGB(0, 0, 0)) << "line 10's pixel comes first";
    EXPECT_EQ(canvas.pixel(px(600 + 1500) + 1, top8), RGB(200, 0, 0));
    // Line 4, a hairline: one pixel column at x 0.
    EXPECT_EQ(canvas.pixel(px(600), px(300 + 2000)), RGB(0, 0, 200));
    EXPECT_EQ(canvas.pixel(px(600) + 1, px(300 + 2000)), porttest::White);
    // Hidden lines are dotted in light grey, never in their colour.
    int32_t grey = 0;
    int32_t black = 0;
    // A dotted line does not colour each pixel, so the grey ones are counted along a stretch
    // instead of testing one spot.
    for (int32_t x = px(600 + 1600); x < px(600 + 5400); ++x) {
        grey += canvas.pixel(x, px(300 + 3000)) == RGB(0xE6, 0xE6, 0xE6) ? 1 : 0;
        black += canvas.pixel(x, px(300 + 3000)) == RGB(0, 0, 0) ? 1 : 0;
    }
    EXPECT_GT(grey, 10);
    EXPECT_EQ(black, 0);
    // The spot may fall on a dot or a gap, so the test can only rule out black.
    EXPECT_NE(canvas.pixel(px(600 + 750), px(300 + 1800)), RGB(0, 0, 0)) << "line 0 hidden with line 1";
    // A shown hairline in black: line 13 at y 2000.
    EXPECT_EQ(canvas.pixel(px(600 + 3000), px(300 + 2000)), RGB(0, 0, 0));
}

TEST(GridLineSampleTest, AGrandTotalOnlyFlagDrawsTheHiddenBorderOfTheGrandTotals)
{
    Canvas canvas(480, 240);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    RDGridObjectFormattingOptions options;
    options.setShown(13, false);
    options.drawSample(port, kSample, -1, {false, false, true, false});
    EXPECT_EQ(canvas.pixel(px(600 + 3000), px(300 + 2500)), RGB(0, 0, 0)) << "variant 2 forced by line 18's flag";
    EXPECT_NE(canvas.pixel(px(600 + 3000), px(300 + 2000)), RGB(0, 0, 0)) << "variant 1 stays hidden";
}

TEST(GridLineSampleTest, TheSelectedLineIsFramed)
{
    Canvas canvas(480, 240);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    RDGridObjectFormattingOptions options;
    options.drawSample(port, kSample, -1, {false, false, false, false});
    const RECT around{px(600 + 3000), px(300) - 4, px(600 + 3000) + 1, px(300) - 1};
    EXPECT_EQ(canvas.inkCount(around), 0);
    canvas.clear();
    options.drawSample(port, kSample, 8, {false, false, false, false});
    EXPECT_GT(canvas.inkCount(RECT{px(600 + 1600), px(300) - 2, px(600 + 5400), px(300) - 1}), 10)
        << "the frame two pixels above line 8";
}

} // namespace
