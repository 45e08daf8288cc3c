// The cross-tab as the designer sketches it on a cairo canvas: a grand
// total that the style hides is hatched with backward diagonals in the
// view colour; a group without colour fills nothing.
#include "report/definition/RDDesignerOptions.h"
#include "tests/analysis/crosstabobject/CrossTabTestSupport.h"
#include "tests/foundation/drawing/PortTestSupport.h"

#include <set>

namespace {

using crosstabtest::CrossTabReport;

// 96 pixels per inch: 15 twips a pixel.
constexpr int32_t kSketchTwipsPerPixel = 15;

// Left and top are inside the area, right and bottom just past it, as the loops in greyDiagonals
// read them.
struct SketchPixels {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A band's pixels, two in from every edge, so that no line is among them.
SketchPixels sketchInside(const RDGridGroup& group)
{
    // Group positions are in twips and the division rounds down. A group at x 300 with width 1500
    // gives left 300 / 15 + 2 = 22 and right 1800 / 15 - 2 = 118.
    return {group.getX() / kSketchTwipsPerPixel + 2, group.getY() / kSketchTwipsPerPixel + 2,
        (group.getX() + group.getWidth()) / kSketchTwipsPerPixel - 2,
        (group.getY() + group.getHeight()) / kSketchTwipsPerPixel - 2};
}

class CrossTabDrawingTest : public CrossTabReport {
protected:
    // One row grouping, one column grouping and one summary, laid out at the end so that callers
    // can read sizes and positions. The checks are EXPECT because gtest's ASSERT can only return
    // from a void function.
    RDCrossTabObject* build()
    {
        RDCrossTabObject* object = make();
        RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
        EXPECT_EQ(definition.addRowGrouping(country), Status::Ok);
        EXPECT_EQ(definition.addColumnGrouping(orderDate), Status::Ok);
        EXPECT_EQ(definition.addSummary(amount, 0, nullptr, 0, 0, 0), Status::Ok);
        object->layout();
        return object;
    }
    // The grey pixels of `area` by their diagonal x + y (mod 8), and how
    // many pixels were neither grey nor white.
    static std::set<int32_t> greyDiagonals(porttest::Canvas& canvas, const SketchPixels& area, int32_t& greys,
        int32_t& others)
    {
        const COLORREF grey = GetDesignerOptions().suppressedFieldTextColour;
        std::set<int32_t> diagonals;
        // Both counts start again on each call, so a caller may reuse its variables for another
        // canvas.
        greys = 0;
        others = 0;
        for (int32_t y = area.top; y < area.bottom; ++y)
            for (int32_t x = area.left; x < area.right; ++x) {
                const COLORREF pixel = canvas.pixel(x, y);
                if (pixel == grey) {
                    ++greys;
                    // Since y grows downwards, a step right and up keeps the sum: (10, 5) and (11,
                    // 4) both give 15, which is 7 mod 8. Lines falling to the right would spread
                    // over several values instead.
                    diagonals.insert((x + y) % 8);
                } else if (pixel != porttest::White) {
                    ++others;
                }
            }
        return diagonals;
    }
};

TEST_F(CrossTabDrawingTest, AHiddenColumnGrandTotalIsHatchedWithBackwardDiagonals)
{
    RDCrossTabObject* object = build();
    const RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    const RDGridRow& total = *definition.row(0);
    // More than 16 pixels of width leaves at least 12 after the margins of sketchInside, so each
    // row of the band crosses all 8 diagonals. More than 6 pixels of height leaves at least 2
    // rows.
    ASSERT_GT(total.getWidth(), 16 * kSketchTwipsPerPixel);
    ASSERT_GT(total.getHeight(), 6 * kSketchTwipsPerPixel);
    const int32_t width = (object->getTopLeft().x + object->getWidth()) / kSketchTwipsPerPixel + 8;
    const int32_t height = (object->getTopLeft().y + object->getHeight()) / kSketchTwipsPerPixel + 8;
    porttest::Canvas shown(width, height);
    porttest::Canvas hidden(width, height);
    ASSERT_TRUE(shown.ready() && hidden.ready());
    // The same object is drawn twice with no layout in between, so one band computed from the
    // total's position serves both canvases.
    for (bool suppress : {false, true}) {
        object->getCrossTabStyle()->suppressColumnGrandTotals = suppress ? 1 : 0;
        CSPort port(&(suppress ? hidden : shown).dc());
        object->drawDesignContent(port, 0, 0, RDReportObject::OwnColours);
    }

    const SketchPixels band = sketchInside(total);
    int32_t greys = 0;
    int32_t others = 0;
    const std::set<int32_t> diagonals = greyDiagonals(hidden, band, greys, others);
    // Lines rising from left to right keep x + y: one diagonal of every 8.
    EXPECT_EQ(diagonals.size(), 1u) << "one family of parallel lines";
    const int32_t area = (band.right - band.left) * (band.bottom - band.top);
    // The tolerance is the band's perimeter, as a row whose width is no multiple of 8 holds a
    // little more or less than its share. A band of 20 by 10 has area 200 and edge 60, so 18 to 32
    // grey pixels pass.
    const int32_t edge = 2 * (band.right - band.left + band.bottom - band.top);
    EXPECT_GE(greys * 8, area - edge) << "about one pixel in 8";
    EXPECT_LE(greys * 8, area + edge);
    // Colours are compared exactly, so a blended shade at the edge of a line would be counted here
    // too.
    EXPECT_EQ(others, 0);
    // Shown, the grand total has no colour and fills nothing.
    int32_t shownGreys = 0;
    greyDiagonals(shown, band, shownGreys, others);
    EXPECT_EQ(shownGreys, 0);

}

TEST_F(CrossTabDrawingTest, BandsFillInTheirColourUnlessAnOverrideIsGivenAndHatchingStays)
{
    RDCrossTabObject* object = build();
    const RDCrossTabDefinition& definition = *object->getCrossTabDefinition();
    // Row 0 is the grand total, so the first row grouping's band is row 1, while getRowGroupingAt
    // counts that same grouping as 0.
    definition.row(1)->setColour(RGB(0, 0, 200));
    struct Case {
        const char* what;
        bool suppressSubtotal;
        uint32_t override;
        // As 0 is also RGB(0, 0, 0), a case in this table cannot ask for a black fill.
        COLORREF inside; // porttest::White for none; 0 for hatching
    };
    const Case cases[] = {
        {"own colour", false, RDReportObject::OwnColours, RGB(0, 0, 200)},
        {"an override fills nothing", false, RGB(255, 0, 0), porttest::White},
        {"a suppressed subtotal is hatched", true, RDReportObject::OwnColours, 0},
        {"and hatched under an override too", true, RGB(255, 0, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set in both directions on every round, because the cases share one object and a
        // suppressed subtotal would otherwise stay suppressed.
        definition.getRowGroupingAt(0)->getCrossTabCondition()->setSubtotalSuppressed(c.suppressSubtotal);
        porttest::Canvas canvas((object->getTopLeft().x + object->getWidth()) / kSketchTwipsPerPixel + 8,
            (object->getTopLeft().y + object->getHeight()) / kSketchTwipsPerPixel + 8);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        object->drawDesignContent(port, 0, 0, c.override);
        const SketchPixels band = sketchInside(*definition.row(1));
        // A hatched band is judged by its pattern, since its centre may fall on a line or in a
        // gap. A filled or empty band is uniform, so one pixel in the middle is enough.
        if (c.inside == 0) {
            int32_t greys = 0;
            int32_t others = 0;
            EXPECT_EQ(greyDiagonals(canvas, band, greys, others).size(), 1u);
            EXPECT_GT(greys, 0);
        } else {
            EXPECT_EQ(canvas.pixel((band.left + band.right) / 2, (band.top + band.bottom) / 2), c.inside);
        }
    }
}

TEST_F(CrossTabDrawingTest, TheOuterBordersAreDrawnLastInTheirOwnColourUnlessAnOverrideIsGiven)
{
    RDCrossTabObject* object = build();
    RDCrossTabStyle& style = *object->getCrossTabStyle();
    style.showGridLines = 1;
    // The cells' right border (15) and the column labels' top border (8),
    // 3 pixels wide each.
    for (int32_t line : {8, 15}) {
        style.formattingOptions.setShown(line, true);
        style.formattingOptions.setWidth(line, 3 * kSketchTwipsPerPixel);
    }
    style.formattingOptions.setColour(15, RGB(200, 0, 0));
    style.formattingOptions.setColour(8, RGB(0, 150, 0));
    // build() laid the object out before the grid lines and borders were set, so both steps run
    // again before any edge is read.
    object->layout();
    object->positionGroups();
    const POINT origin = object->getTopLeft();
    const int32_t right = (origin.x + object->getWidth()) / kSketchTwipsPerPixel;
    const int32_t cellsTop = (origin.y + object->getColumnHeadingHeight()) / kSketchTwipsPerPixel;
    const int32_t bottom = (origin.y + object->getHeight()) / kSketchTwipsPerPixel;
    const int32_t cellsLeft = (origin.x + object->getRowHeadingWidth()) / kSketchTwipsPerPixel;
    const int32_t top = origin.y / kSketchTwipsPerPixel;
    struct Case {
        const char* what;
        uint32_t override;
        COLORREF rightBorder;
        COLORREF topBorder;
    };
    const COLORREF grey = GetDesignerOptions().suppressedFieldTextColour;
    // The override's blue is expected nowhere: it only switches both borders from their own
    // colours to the grey.
    const Case cases[] = {
        {"own colours", RDReportObject::OwnColours, RGB(200, 0, 0), RGB(0, 150, 0)},
        {"an override draws the view colour", RGB(0, 0, 255), grey, grey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 8 spare pixels keep the probe at right + 3 on the canvas.
        porttest::Canvas canvas(right + 8, bottom + 8);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        object->drawDesignContent(port, 0, 0, c.override);
        // With right at 220 the probes stand at x 218, within the 3 pixels inside the edge, and at
        // 223, beyond it. Halfway down the cells they are clear of the top border.
        EXPECT_EQ(canvas.pixel(right - 2, (cellsTop + bottom) / 2), c.rightBorder) << "inside the cells' right edge";
        // The x lies halfway between the row headings' end and the right edge, so the probe meets
        // the column labels' border and not the corner above the row headings.
        EXPECT_EQ(canvas.pixel((cellsLeft + right) / 2, top + 1), c.topBorder) << "inside the column labels' top";
        EXPECT_EQ(canvas.pixel(right + 3, (cellsTop + bottom) / 2), porttest::White) << "nothing outside the grid";
    }
}

} // namespace
