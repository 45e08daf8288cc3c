// The grid object's layout with fixed-size objects: the heading band sizes
// worked out by hand in the standard and the indented row-label modes,
// the order rows and columns are placed in, what a point hits, and the
// resizing of a contained object the designer dragged.
#include "tests/analysis/gridobject/GridObjectTestSupport.h"

using namespace gridobjecttest;

namespace {

// The expected sizes are sums of bands and lines: with lines of 20 the standard grid is 1840 + (2
// * 980 + 20) + 20 = 3840 wide and 400 + (3 * 260 + 2 * 20) + 20 = 1240 high, the last 20 being
// the far border.
TEST(GridObjectLayoutTest, HeadingBandsComeOutAsWorkedOutByHand)
{
    // Cells 980 by 260 (a 900 by 220 summary, insets 40 and 20); row
    // headings 880 wide with their insets, the column heading 340 high.
    struct Case {
        const char* what;
        bool crossTab;
        bool indented;
        int32_t lineWidth;
        int32_t rowHeadingWidth;
        int32_t columnHeadingHeight;
        int32_t width;
        int32_t height;
        // In the standard mode the label spans both heading columns and the line between, less its
        // insets of 40 on either side: 1760 + 20 - 80 = 1700, or 1680 without lines. In the
        // indented mode it is 0 outside a cross-tab and 1520 - 80 = 1440 in one.
        int32_t grandTotalLabelWidth;
    };
    const Case cases[] = {
        // 880 + 880 for the two headings, nothing for the grand total's.
        {"standard, no lines", false, false, 0, 1760, 340, 1760 + 1960, 340 + 780, 1680},
        // Two row-label lines between the three label columns and the two
        // borders; one column-label line and two borders.
        {"standard, lines of 20", false, false, 20, 1760 + 40 + 40, 340 + 20 + 40, 1840 + 1980 + 20, 400 + 820 + 20,
            1700},
        // The grand total's label column of a cross-tab has no line of its own.
        {"standard cross-tab", true, false, 20, 1760 + 20 + 40, 340 + 40, 1820 + 1980 + 20, 380 + 820 + 20, 1700},
        // The grand total's label is 1440 + 80: widest of 1520, 300 + 880 and
        // 600 + 880.
        {"indented", false, true, 20, 1520 + 40, 400, 1560 + 1980 + 20, 400 + 820 + 20, 0},
        {"indented cross-tab", true, true, 20, 1520 + 40, 380, 1560 + 1980 + 20, 380 + 820 + 20, 1440},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGridObject grid(c.crossTab);
        ResizingDefinition* definition = buildGrid(grid, c.lineWidth);
        definition->getStyle()->indentRowLabels = c.indented ? 1 : 0;
        // Matters to the indented cases. The inner heading needs 2 * 300 + 880 = 1480, below the
        // total label's 1520; an indent above 320 would make that heading the widest and change
        // the expected sums.
        definition->getStyle()->rowLabelIndent = 300;
        grid.layout();
        EXPECT_EQ(grid.getRowHeadingWidth(), c.rowHeadingWidth);
        EXPECT_EQ(grid.getColumnHeadingHeight(), c.columnHeadingHeight);
        EXPECT_EQ(grid.getWidth(), c.width);
        EXPECT_EQ(grid.getHeight(), c.height);
        EXPECT_EQ(definition->getRowGrouping(0)->getTotalLabel()->getWidth(), c.grandTotalLabelWidth);
        // A second layout finds the same sizes.
        grid.layout();
        EXPECT_EQ(grid.getRowHeadingWidth(), c.rowHeadingWidth);
        EXPECT_EQ(grid.getColumnHeadingHeight(), c.columnHeadingHeight);
    }
}

TEST(GridObjectLayoutTest, AGridWithoutRowsOrColumnsIsLeftAsItIs)
{
    TestGridObject grid;
    auto* definition = new ResizingDefinition;
    grid.setDefinition(definition);
    // Set beforehand, so that a layout which went on and summed no bands at all would be seen to
    // overwrite it.
    grid.setWidth(500);
    grid.layout();
    EXPECT_EQ(grid.getWidth(), 500);
    EXPECT_EQ(grid.getRowHeadingWidth(), 0);
}

TEST(GridObjectLayoutTest, RowsAndColumnsArePlacedWithTheTotalsLastOrFirst)
{
    struct Case {
        const char* what;
        bool totalsFirst;
        // Indexed by row number, not by position down the page; row 0 is the grand total. Totals
        // last puts row 2 at 900, row 1 at 900 + 260 + 20 = 1180 and row 0 at 1460; totals first
        // runs the other way.
        int32_t rowTops[3];
        int32_t columnLefts[2];
    };
    // The cells start at (1000 + 1840, 500 + 400); bands of 260 and 980
    // with lines of 20 between.
    const Case cases[] = {
        {"totals last", false, {1460, 1180, 900}, {3840, 2840}},
        {"totals first", true, {900, 1180, 1460}, {2840, 3840}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGridObject grid;
        ResizingDefinition* definition = buildGrid(grid, 20);
        definition->getStyle()->columnTotalsOnTop = c.totalsFirst ? 1 : 0;
        definition->getStyle()->rowTotalsOnLeft = c.totalsFirst ? 1 : 0;
        grid.setTopLeft(POINT{1000, 500});
        // Layout finds the band sizes that positionGroups then places, so it has to run first. The
        // positions are absolute: they include the grid's own 1000 and 500.
        grid.layout();
        grid.positionGroups();
        for (int32_t r = 0; r < 3; ++r) {
            EXPECT_EQ(grid.getRow(r)->getY(), c.rowTops[r]) << r;
            EXPECT_EQ(grid.getRow(r)->getX(), 2840) << r;
        }
        for (int32_t j = 0; j < 2; ++j) {
            EXPECT_EQ(grid.getColumn(j)->getX(), c.columnLefts[j]) << j;
            EXPECT_EQ(grid.getColumn(j)->getY(), 900) << j;
        }
        EXPECT_EQ(grid.getLayoutOrigin().x, 1000);
        EXPECT_EQ(grid.getLayoutOrigin().y, 500);
    }
}

class GridObjectHitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_definition = buildGrid(m_grid, 20);
        m_grid.layout();
        m_grid.positionGroups();
        // Rows: 2 at 400..660, 1 at 680..940, 0 at 960..1220; columns: 1 at
        // 1840..2820, 0 at 2840..3820; the object is 3840 by 1240.
        m_summary = m_definition->findCell(m_grid.getRow(1), m_grid.getColumn(1))->getSummaryObject(0);
        // From here the 900 by 220 summary reaches (2800, 920), inside its cell's 1840..2820 by
        // 680..940, so points on the cell's edges do not hit it.
        m_summary->setTopLeft(POINT{1900, 700});
    }
    static POINT centreOf(const RDReportObject& object)
    {
        const RECT r = object.getBounds();
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    TestGridObject m_grid;
    ResizingDefinition* m_definition = nullptr;
    RDReportObject* m_summary = nullptr;
};

TEST_F(GridObjectHitTest, EveryCodeIsAnsweredWhereItBelongs)
{
    RDReportObject* rowHeading = m_grid.getRow(1)->getHeading();
    RDReportObject* columnHeading = m_grid.getColumn(1)->getHeading();
    const POINT onRowHeading = centreOf(*rowHeading);
    const POINT onColumnHeading = centreOf(*columnHeading);
    struct Case {
        const char* what;
        POINT point;
        int32_t code;
        int32_t row;
        int32_t column;
        RDReportObject* object;
    };
    // An edge catches a point on it but not one 10 twips past: x 2830 is off the edge at 2820, so
    // the first edge case names no column, and y 670 is off the edge at 660, so it counts as
    // between rows. The left edge at 1840 does not count as inside column 1.
    const Case cases[] = {
        {"outside", {5000, 5000}, -1, -1, -1, nullptr},
        {"inside, below the last band", {1000, 1230}, -1, -1, -1, nullptr},
        {"a row's lower edge", {2830, 660}, 0, 2, -1, nullptr},
        {"a column's right edge", {2820, 700}, 1, 1, 1, nullptr},
        {"both edges", {2820, 660}, 2, 2, 1, nullptr},
        {"a row band only, on a column's left edge", {1840, 700}, 3, 1, -1, nullptr},
        {"a column band only, between rows", {2000, 670}, 4, -1, 1, nullptr},
        {"a cell", {3000, 800}, 5, 1, 0, nullptr},
        {"a row heading", onRowHeading, 6, 1, -1, rowHeading},
        {"a column heading", onColumnHeading, 7, -1, 1, columnHeading},
        {"a summary", {2000, 800}, 8, 1, 1, m_summary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 7 is no row or column of this grid, so an output that hitTest leaves unwritten is
        // noticed; a miss has to give -1, -1 and null.
        int32_t row = 7;
        int32_t column = 7;
        RDReportObject* object = m_summary;
        EXPECT_EQ(m_grid.hitTest(c.point.x, c.point.y, row, column, object), c.code);
        EXPECT_EQ(row, c.row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(object, c.object);
    }
}

// Lines are 0 wide here, so sizes are sums of bands alone. One layout has already run, so headings
// and labels have their laid-out sizes when a test reads them.
class GridObjectResizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_definition = buildGrid(m_grid, 0);
        m_grid.layout();
        m_grid.positionGroups();
    }
    int32_t summaryHeight(int32_t r, int32_t c) const
    {
        return m_definition->findCell(m_grid.getRow(r), m_grid.getColumn(c))->getSummaryObject(0)->getHeight();
    }
    // Keeps the object's top left and moves its right and bottom edges, as dragging the lower
    // right corner does.
    static RECT sized(const RDReportObject& object, int32_t width, int32_t height)
    {
        const POINT at = object.getTopLeft();
        return RECT{at.x, at.y, at.x + width, at.y + height};
    }

    TestGridObject m_grid;
    ResizingDefinition* m_definition = nullptr;
};

TEST_F(GridObjectResizeTest, RectanglesUnder61TwipsAreRefused)
{
    RDReportObject* summary = m_definition->getCellAt(0)->getSummaryObject(0);
    for (const SIZE& size : {SIZE{60, 400}, SIZE{400, 60}, SIZE{0, 0}}) {
        // The answer 1 says that the object is one of the grid's, not that its size changed. The
        // stranger below, asked for an acceptable size, gets 0.
        EXPECT_EQ(m_grid.resizeContainedObject(summary, sized(*summary, size.cx, size.cy)), 1);
        EXPECT_EQ(summary->getWidth(), 900);
        EXPECT_EQ(summary->getHeight(), 220);
    }
    SizedObject stranger(100, 100);
    EXPECT_EQ(m_grid.resizeContainedObject(&stranger, sized(stranger, 200, 200)), 0);
}

TEST_F(GridObjectResizeTest, ASummaryResizesItsBandAndTheGridLaysOutAgain)
{
    RDReportObject* summary = m_definition->findCell(m_grid.getRow(1), m_grid.getColumn(0))->getSummaryObject(0);
    ASSERT_EQ(m_grid.resizeContainedObject(summary, sized(*summary, 900, 300)), 1);
    EXPECT_EQ(summaryHeight(1, 0), 300);
    EXPECT_EQ(summaryHeight(1, 1), 300) << "the whole summary row";
    EXPECT_EQ(summaryHeight(0, 1), 220);
    // The test calls no layout after the resize, which ran it itself. Row 1's band went from 260
    // to 300 + 40 = 340, hence the 80.
    EXPECT_EQ(m_grid.getHeight(), 340 + 780 + 80);
}

TEST_F(GridObjectResizeTest, AHeadingSpreadsItsHeightOverTheRowsItHeads)
{
    // The outer grouping's heading heads rows 1 and 2 (one summary each):
    // 60 more twips give each 30.
    RDReportObject* heading = m_grid.getRow(1)->getHeading();
    ASSERT_EQ(m_grid.resizeContainedObject(heading, sized(*heading, 1000, heading->getHeight() + 60)), 1);
    EXPECT_EQ(heading->getWidth(), 1000);
    EXPECT_EQ(summaryHeight(1, 0), 250);
    EXPECT_EQ(summaryHeight(2, 0), 250);
    EXPECT_EQ(summaryHeight(0, 0), 220);
    // The outer heading takes 1000 + 80 and the inner one still 800 + 80. Their 1960 exceeds the
    // total label's 1440 + 80, so the headings decide the width.
    EXPECT_EQ(m_grid.getRowHeadingWidth(), 1000 + 80 + 880);
}

TEST_F(GridObjectResizeTest, ATotalLabelOfSeveralRowsGrowsItsOwnRowAndWidensTheLaterHeadings)
{
    RDReportObject* label = m_grid.getRow(0)->getTotalLabel();
    const int32_t width = label->getWidth();
    // The label's new 1780 + 80 = 1860 is matched by the two heading columns at 930 apiece, which
    // is 850 + 80. The extra 40 of height goes to row 0: 220 + 40 = 260.
    ASSERT_EQ(m_grid.resizeContainedObject(label, sized(*label, width + 100, label->getHeight() + 40)), 1);
    EXPECT_EQ(summaryHeight(0, 0), 260) << "only the label's own row";
    EXPECT_EQ(summaryHeight(1, 0), 220);
    EXPECT_EQ(m_grid.getRow(1)->getHeading()->getWidth(), 850) << "100 shared by the two later headings";
    EXPECT_EQ(m_grid.getRow(2)->getHeading()->getWidth(), 850);
}

TEST_F(GridObjectResizeTest, NothingIsMadeAsSmallAs60Twips)
{
    // The outer heading spans both its rows (480 high); 100 would take 190
    // from each summary, leaving 30: they keep their size.
    RDReportObject* heading = m_grid.getRow(1)->getHeading();
    // Two bands of 260 less the heading's insets of 20 above and below; the sum of 190 a summary
    // rests on this start.
    ASSERT_EQ(heading->getHeight(), 480);
    // A height of 100 passes the 61-twip limit on the rectangle itself, so what holds the sizes is
    // the limit on the resulting summaries, and the answer is still 1.
    ASSERT_EQ(m_grid.resizeContainedObject(heading, sized(*heading, 800, 100)), 1);
    EXPECT_EQ(summaryHeight(1, 0), 220);
    EXPECT_EQ(summaryHeight(2, 0), 220);
}

} // namespace
