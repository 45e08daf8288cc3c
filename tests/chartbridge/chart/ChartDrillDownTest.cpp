// A click on a drawn chart for drill-down: the engine's hit test over the
// chart laid out in the click's rectangle finds the element, and the grid
// cell behind it comes out, its row as the group and its column as the
// series, when the chart data says that cell drills down.
#include "foundation/drawing/CSPort.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/mfc/gdi/CDC.h"
#include "tests/chartbridge/chart/ChartFeedSupport.h"

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

using namespace chartengine;
using charttest::LaidOutBarChart;

namespace {

class ChartDrillDownTest : public LaidOutBarChart {
protected:
    void SetUp() override
    {
        LaidOutBarChart::SetUp();
        dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(dc, nullptr);
        port.init(CDC::FromHandle(dc));
        // The chart as a click on the port sees it: laid out on its
        // context, in the device rectangle of the click's rectangle.
        area = port.unmapRect(device, true);
        bridge->layoutOnce(dc, device.left, device.top, device.right, device.bottom, true);
    }
    void TearDown() override
    {
        (void)port.detachDC();
        DeleteDC(dc);
        LaidOutBarChart::TearDown();
    }
    // A point of the device in the port's units.
    POINT onPort(POINT point) const { return port.toLogicalPoint(point, true); }
    // The centre of the laid-out element, from the selection's item.
    POINT centreOfElement(ChartElement element)
    {
        EXPECT_EQ(bridge->selectElement(&element.object, &element.series, &element.group), S_OK);
        const auto items = bridge->selectedItems();
        EXPECT_EQ(items.size(), 1u) << element.series << "," << element.group;
        (void)bridge->clearSelection();
        if (items.empty())
            return POINT{-1, -1};
        const ChartRect& bounds = items.front()->bounds;
        return POINT{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
    }
    // Pushes the data again (after a range or swap changed) and lays it out
    // where the clicks draw it.
    void pushAgain()
    {
        ASSERT_EQ(bridge->pushData(), 1);
        bridge->layoutOnce(dc, device.left, device.top, device.right, device.bottom, true);
    }
    HDC dc = nullptr;
    CSPort port;
    const RECT device{0, 0, 400, 300};
    RECT area{};
};

TEST_F(ChartDrillDownTest, ABarsCentreGivesItsGridRowAsTheGroupAndItsColumnAsTheSeries)
{
    key.drillDown = 1;
    struct Case {
        int16_t series, group;
        std::optional<std::vector<int32_t>> range;
        int16_t swapped;
        int32_t row, column;
    };
    const Case cases[] = {
        {0, 0, std::nullopt, 0, 0, 0},
        {1, 2, std::nullopt, 0, 1, 2},
        {0, 1, std::nullopt, 0, 0, 1},
        // A data range charts from row 1, column 1: the engine's first
        // series and group stand for that cell.
        {0, 0, std::vector<int32_t>{1, 1, 1, 2}, 0, 1, 1},
        {0, 1, std::vector<int32_t>{1, 1, 1, 2}, 0, 1, 2},
        // Series and groups swapped: the engine's series are the columns.
        {1, 0, std::nullopt, 1, 0, 1},
    };
    for (const Case& c : cases) {
        key.range = c.range;
        bridge->setGraphWord(attr::SwapSeriesGroups, c.swapped);
        pushAgain();
        const POINT bar = onPort(centreOfElement(ChartElement{objects::Riser, c.series, c.group}));
        key.drilled = {-7, -7};
        int32_t group = -1;
        int32_t series = -1;
        ASSERT_TRUE(bridge->drillDownAt(port, bar, area, group, series)) << c.series << "," << c.group;
        EXPECT_EQ(std::pair(group, series), std::pair(c.row, c.column)) << c.series << "," << c.group;
        // The chart data is asked about that same cell.
        EXPECT_EQ(key.drilled, std::pair(c.row, c.column));
    }
}

TEST_F(ChartDrillDownTest, NothingDrillsDownOffTheBarsOrWhereTheChartDataSaysNo)
{
    key.drillDown = 1;
    const POINT bar = onPort(centreOfElement(ChartElement{objects::Riser, 1, 2}));
    int32_t group = -1;
    int32_t series = -1;
    struct Case {
        const char* what;
        POINT point;
        RECT rectangle;
        int16_t drills;
    };
    const Case cases[] = {
        {"the frame's corner", onPort(POINT{1, 298}), area, 1},
        {"an empty rectangle", bar, RECT{area.left, area.top, area.left, area.bottom}, 1},
        {"a bar the chart data refuses", bar, area, 0},
    };
    for (const Case& c : cases) {
        key.drillDown = c.drills;
        EXPECT_FALSE(bridge->drillDownAt(port, c.point, c.rectangle, group, series)) << c.what;
        EXPECT_EQ(std::pair(group, series), std::pair(-1, -1)) << c.what;
    }
    // The same bar where the data allows it.
    key.drillDown = 1;
    EXPECT_TRUE(bridge->drillDownAt(port, bar, area, group, series));
    EXPECT_EQ(std::pair(group, series), std::pair(1, 2));
}

} // namespace
