// The label areas of a grid that is not a cross-tab reach over the line
// before them: a row's total-label area starts one row-label line further
// left, so that the line drawn there later lies on the group's colour.
#include "foundation/drawing/CSPort.h"
#include "tests/analysis/gridobject/GridObjectTestSupport.h"
#include "tests/foundation/drawing/PortTestSupport.h"

using namespace gridobjecttest;

namespace {

// 96 pixels per inch: 15 twips a pixel.
constexpr int32_t kGridTwipsPerPixel = 15;

TEST(GridObjectDrawingTest, ARowsTotalLabelAreaReachesOverTheLineBeforeItOutsideACrossTab)
{
    struct Case {
        const char* what;
        bool crossTab;
        int32_t lineWidth;
        bool filledLeftOfTheArea;
    };
    const Case cases[] = {
        {"lines of two pixels", false, 2 * kGridTwipsPerPixel, true},
        {"no lines", false, 0, false},
        {"a cross-tab's area keeps its place", true, 2 * kGridTwipsPerPixel, false},
    };
    const COLORREF red = RGB(220, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestGridObject grid(c.crossTab);
        ResizingDefinition* definition = buildGrid(grid, c.lineWidth);
        grid.setTopLeft(POINT{300, 300});
        grid.layout();
        grid.positionGroups();
        RDGridRow* row = definition->getRowGrouping(0);
        row->setColour(red);
        const RDReportObject* label = row->getTotalLabel();
        ASSERT_NE(label, nullptr);
        porttest::Canvas canvas((grid.getTopLeft().x + grid.getWidth()) / kGridTwipsPerPixel + 8,
            (grid.getTopLeft().y + grid.getHeight()) / kGridTwipsPerPixel + 8);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        grid.drawDesignContent(port, 0, 0, RDReportObject::OwnColours);
        const int32_t areaLeft = (label->getTopLeft().x - row->horizontalInset()) / kGridTwipsPerPixel;
        const int32_t middle = (label->getTopLeft().y + label->getHeight() / 2) / kGridTwipsPerPixel;
        EXPECT_EQ(canvas.pixel(areaLeft + 1, middle), red) << "the area itself";
        EXPECT_EQ(canvas.pixel(areaLeft - 1, middle) == red, c.filledLeftOfTheArea);
    }
}

} // namespace
