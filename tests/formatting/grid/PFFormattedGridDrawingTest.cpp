// Drawing a formatted 2 x 2 cross-tab (one group and the grand total on
// each axis): collect mode records exactly the border segments of the
// border table, in its order, with every line kind given a width of its
// own so that a mixed-up kind shows; draw mode puts the lines at the
// pixels those segments give on a 96 dpi canvas (15 twips a pixel).
#include "analysis/crosstab/RDCrossTabStyle.h"
#include "foundation/drawing/CSPort.h"
#include "formatting/grid/PFFormattedGridGroup.h"
#include "formatting/grid/PFFormattedGridObjectLabel.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "tests/formatting/grid/SmallCrossTab.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

using Segment = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

constexpr int32_t BorderKinds[] = {2, 3, 4, 5, 8, 10, 11, 9, 14, 15};

class GridDrawingTest : public smallcrosstab::SmallCrossTab {
protected:
    void SetUp() override
    {
        SmallCrossTab::SetUp();
        ASSERT_EQ(crossTab->getCrossTabDefinition()->addSummary(amount, 0, nullptr, 0, 0, 0), 0u);
        buildGrid({u"A"}, {u"x"});
        // Every kind its own width, so that a band built from the wrong
        // kind's width is found.
        RDGridStyle& gridStyle = style();
        gridStyle.showGridLines = 1;
        for (int32_t kind = 0; kind < 16; ++kind) {
            RDLineInGridObjectInfo& line = gridStyle.formattingOptions.getLineInfo(kind);
            line.width = 15 + 3 * kind;
            line.shown = 1;
            line.style = 1;
        }
        crossTab->layout();
    }
    // The segments of the border kinds, in the order they were recorded.
    static std::vector<Segment> borders(const PFFormattedGridObject& part)
    {
        std::vector<Segment> found;
        for (int32_t i = 0; i < part.lines.getSize(); ++i) {
            const PFFormattedGridLine* line = part.lines.at(i);
            if (std::find(std::begin(BorderKinds), std::end(BorderKinds), line->kind) != std::end(BorderKinds))
                found.emplace_back(line->kind, line->x1, line->y1, line->x2, line->y2);
        }
        return found;
    }
    static std::vector<Segment> ofKind(const PFFormattedGridObject& part, int32_t kind)
    {
        std::vector<Segment> found;
        for (int32_t i = 0; i < part.lines.getSize(); ++i)
            if (part.lines.at(i)->kind == kind)
                found.emplace_back(kind, part.lines.at(i)->x1, part.lines.at(i)->y1, part.lines.at(i)->x2,
                    part.lines.at(i)->y2);
        return found;
    }
    // The border table worked out for the part at offset (dx, dy).
    static std::vector<Segment> expectedBorders(const PFFormattedGridObject& part, int32_t dx, int32_t dy)
    {
        auto w = [&part](int32_t kind) { return part.lineWidth(kind); };
        const int32_t ox = part.x + dx;
        const int32_t oy = part.y + dy;
        const int32_t left = part.columns.at(0)->x;
        const int32_t top = part.columns.at(0)->y;
        const int32_t right = left + part.rows.at(0)->width;
        const int32_t bottom = top + part.columns.at(0)->height;
        const int32_t b = part.rows.last()->y + part.rows.last()->height;
        const int32_t r = part.columns.last()->x + part.columns.last()->width;
        const Segment table[] = {
            {2, 0, top - w(2), left, top},
            {3, 0, bottom, left, bottom + w(3)},
            {4, 0, top - w(2), w(4), bottom + w(3)},
            {5, left - w(5), top - w(2), left, bottom + w(3)},
            {8, left - w(10), 0, right + w(11), w(8)},
            {10, left - w(10), 0, left, top},
            {11, right, 0, right + w(11), top},
            {9, left - w(10), top - w(9), right + w(11), top},
            {14, left - w(10), b, right + w(11), b + w(14)},
            {15, r, top - w(9), r + w(15), bottom + w(14)},
        };
        std::vector<Segment> placed;
        for (const auto& [kind, x1, y1, x2, y2] : table)
            placed.emplace_back(kind, x1 + ox, y1 + oy, x2 + ox, y2 + oy);
        return placed;
    }
};

TEST_F(GridDrawingTest, CollectModeRecordsTheBorderTable)
{
    auto part = formatted();
    ASSERT_EQ(part->rows.getSize(), 2);
    ASSERT_EQ(part->columns.getSize(), 2);
    for (const POINT offset : {POINT{0, 0}, POINT{700, -300}}) {
        part->drawToScratchPort(offset.x, offset.y);
        EXPECT_EQ(borders(*part), expectedBorders(*part, offset.x, offset.y)) << offset.x << "," << offset.y;
        // The first row and column have no cell line before them.
        const PFFormattedGridRow* second = part->rows.at(1);
        const PFFormattedGridColumn* right = part->columns.at(1);
        const int32_t ox = part->x + offset.x;
        const int32_t oy = part->y + offset.y;
        EXPECT_EQ(ofKind(*part, 13),
            (std::vector<Segment>{{13, ox + second->x, oy + second->y - part->lineWidth(13),
                ox + second->x + second->width, oy + second->y}}));
        EXPECT_EQ(ofKind(*part, 12),
            (std::vector<Segment>{{12, ox + right->x - part->lineWidth(12), oy + right->y, ox + right->x,
                oy + right->y + right->height}}));
    }
}

TEST_F(GridDrawingTest, TheBordersFollowTheShownMarksAndTheRowLabels)
{
    struct Case {
        const char* what;
        int32_t hidden;  // a kind whose record is not shown, -1 for none
        bool gridLines;
        uint16_t showRowLabels;
        std::vector<int32_t> kinds;
    };
    const Case cases[] = {
        {"all shown", -1, true, 1, {2, 3, 4, 5, 8, 10, 11, 9, 14, 15}},
        {"no grid lines", -1, false, 1, {}},
        {"kind 9 hidden", 9, true, 1, {2, 3, 4, 5, 8, 10, 11, 14, 15}},
        {"kind 2 hidden", 2, true, 1, {3, 4, 5, 8, 10, 11, 9, 14, 15}},
        {"no row labels", -1, true, 0, {5, 8, 10, 11, 9, 14, 15}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        style().showGridLines = c.gridLines ? 1 : 0;
        for (int32_t kind = 0; kind < 16; ++kind)
            style().formattingOptions.getLineInfo(kind).shown = kind == c.hidden ? 0 : 1;
        auto part = formatted();
        part->showRowLabels = c.showRowLabels;
        part->drawToScratchPort(0, 0);
        std::vector<int32_t> kinds;
        for (const Segment& segment : borders(*part))
            kinds.push_back(std::get<0>(segment));
        EXPECT_EQ(kinds, c.kinds);
    }
}

TEST_F(GridDrawingTest, CollectingTwiceKeepsOneSetOfSegments)
{
    auto part = formatted();
    part->drawToScratchPort(0, 0);
    const int32_t once = part->lines.getSize();
    ASSERT_GT(once, 0);
    part->drawToScratchPort(0, 0);
    EXPECT_EQ(part->lines.getSize(), once);
}

TEST_F(GridDrawingTest, APartWithoutRowsDrawsNoBorders)
{
    auto part = formatted();
    part->removeRowsFrom(1);
    part->removeRowsFrom(0);
    ASSERT_EQ(part->rows.getSize(), 0);
    part->drawToScratchPort(0, 0);
    EXPECT_TRUE(borders(*part).empty());
}

TEST_F(GridDrawingTest, DrawModePutsTheLinesAtTheirPixels)
{
    // Bands of 45 twips (three pixels) in colours of their own.
    const COLORREF cellLines = RGB(200, 0, 0);
    const COLORREF columnLines = RGB(0, 160, 0);
    const COLORREF outer = RGB(0, 0, 220);
    for (int32_t kind = 0; kind < 16; ++kind) {
        RDLineInGridObjectInfo& line = style().formattingOptions.getLineInfo(kind);
        line.width = 45;
        line.colour = kind == 13 ? cellLines : kind == 12 ? columnLines : outer;
    }
    crossTab->layout();
    auto part = formatted();
    ASSERT_EQ(part->rows.getSize(), 2);
    porttest::Canvas canvas(700, 300);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    // The grid's corner at the canvas's corner.
    ASSERT_EQ(part->draw(port, nullptr, -part->x, -part->y, 0, 0), 0u);
    const PFFormattedGridRow* second = part->rows.at(1);
    const PFFormattedGridColumn* right = part->columns.at(1);
    const PFFormattedGridRow* last = part->rows.last();
    const int32_t b = last->y + last->height;
    // The pixel holding a twip position.
    auto px = [](int32_t twips) { return twips / 15; };
    struct Probe {
        const char* what;
        int32_t x;
        int32_t y;
        COLORREF colour;
        bool is; // the pixel has the colour, or has not
    };
    const int32_t midX = right->x + right->width / 2;
    const int32_t midY = second->y + second->height / 2;
    const Probe probes[] = {
        {"cell line above row 2", px(midX), px(second->y - 22), cellLines, true},
        {"cell line left of column 2", px(right->x - 22), px(midY), columnLines, true},
        {"bottom border", px(midX), px(b + 22), outer, true},
        {"right border", px(right->x + right->width + 22), px(midY), outer, true},
        {"row-label right border", px(part->columns.at(0)->x - 22), px(midY), outer, true},
        {"column-label bottom border", px(midX), px(part->columns.at(0)->y - 22), outer, true},
        {"above the cell line", px(midX), px(second->y - 45 - 30), cellLines, false},
        {"left of the column line", px(right->x - 45 - 30), px(midY), columnLines, false},
        {"below the bottom border", px(midX), px(b + 45 + 30), RGB(255, 255, 255), true},
    };
    for (const Probe& probe : probes)
        EXPECT_EQ(canvas.pixel(probe.x, probe.y) == probe.colour, probe.is)
            << probe.what << " at " << probe.x << "," << probe.y;
}

TEST_F(GridDrawingTest, ACrossTabDrawsNothingBeforeItsGridIsKnown)
{
    PFFormattedCrossTabObject part(crossTab, nullptr);
    porttest::Canvas canvas(200, 100);
    ASSERT_TRUE(canvas.ready());
    CSPort port(&canvas.dc());
    ASSERT_EQ(part.draw(port, nullptr, 0, 0, 0, 0), 0u);
    EXPECT_EQ(canvas.inkCount(RECT{0, 0, 200, 100}), 0);
}

} // namespace

// A cross-tab definition whose grand total and grouping stand for two row
// dimensions, as an OLAP grid's dimensions do.
class TwoRowDimensions : public RDCrossTabDefinition {
public:
    using RDCrossTabDefinition::RDCrossTabDefinition;
    int32_t getRowDimensionCount() const override { return 2; }
    int32_t getFirstRowOfDimension(int32_t d) const override { return d == 0 ? 0 : 1; }
    int32_t getRowCountOfDimension(int32_t) const override { return 1; }
};

// With indented row labels and more than one row dimension, collect mode
// records one kind-0 separator a dimension after the first, at the left
// edge of its label column, down the whole cell area; without indenting,
// with one dimension, without row labels or with kind 0 not shown, none.
TEST_F(GridDrawingTest, IndentedRowDimensionsGetTheirSeparators)
{
    // Both definitions are held here while the cross-tab takes turns.
    RDGridObjectDefinition* oneDimension = crossTab->getDefinition();
    oneDimension->addUse();
    auto* twoDimensions = new TwoRowDimensions(crossTab->getCrossTabStyle());
    twoDimensions->addUse();
    crossTab->setDefinition(twoDimensions);
    ASSERT_EQ(twoDimensions->addRowGrouping(country), 0u);
    ASSERT_EQ(twoDimensions->addColumnGrouping(region), 0u);
    ASSERT_EQ(twoDimensions->addSummary(amount, 0, nullptr, 0, 0, 0), 0u);
    struct Case {
        const char* what;
        bool two;
        uint16_t indent;
        uint16_t rowLabels;
        uint16_t shown;
        bool separator;
    };
    const Case cases[] = {
        {"indented, two dimensions", true, 1, 1, 1, true},
        {"not indented", true, 0, 1, 1, false},
        {"one dimension", false, 1, 1, 1, false},
        {"no row labels", true, 1, 0, 1, false},
        {"kind 0 not shown", true, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        crossTab->setDefinition(c.two ? static_cast<RDGridObjectDefinition*>(twoDimensions) : oneDimension);
        style().indentRowLabels = c.indent;
        style().formattingOptions.getLineInfo(GridLine::RowLabelsVertical).shown = c.shown;
        crossTab->layout();
        auto part = formatted();
        ASSERT_GE(part->rows.getSize(), 2);
        ASSERT_GE(part->rowLabelExtents.getSize(), 2);
        part->showRowLabels = c.rowLabels;
        part->drawToScratchPort(0, 0);
        const int32_t w0 = part->lineWidth(GridLine::RowLabelsVertical);
        const int32_t x = part->getGridReportObject()->getRowHeadingWidth()
            - static_cast<int32_t>(part->rowLabelExtents.getAt(1)) + part->getContentOffset().x;
        const int32_t top = part->columns.at(0)->y;
        const int32_t h = part->rows.last()->y + part->rows.last()->height - part->rows.at(0)->y;
        const Segment separator{GridLine::RowLabelsVertical, part->x + x - w0, part->y + top, part->x + x,
            part->y + top + h};
        const std::vector<Segment> found = ofKind(*part, GridLine::RowLabelsVertical);
        EXPECT_EQ(std::count(found.begin(), found.end(), separator), c.separator ? 1 : 0)
            << "x " << x << " of " << found.size() << " kind-0 segments";
    }
    crossTab->setDefinition(oneDimension);
    oneDimension->release();
    twoDimensions->release();
}
