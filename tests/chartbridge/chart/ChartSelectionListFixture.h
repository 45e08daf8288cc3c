#pragma once
// The laid-out bar chart with an empty selection list of the engine, and
// the steps the selection tests take on lists: lay out again, add an
// element, read the items back.
#include "chartbridge/exports/ChartExports.h"
#include "tests/chartbridge/chart/ChartFeedSupport.h"

#include <vector>

namespace charttest {

class SelectionListChart : public LaidOutBarChart {
protected:
    void SetUp() override
    {
        LaidOutBarChart::SetUp();
        list = Select_AllocList();
        ASSERT_NE(list, 0);
    }
    void TearDown() override
    {
        (void)Select_FreeList(list);
        LaidOutBarChart::TearDown();
    }
    void layOut(int32_t width, int32_t height) { bridge->layoutOnce(nullptr, 0, 0, width, height, true); }
    ChartWord environment() const { return bridge->drawEnvironment(); }
    void addTo(ChartWord target, int16_t object, int16_t series, int16_t group)
    {
        const ChartWord node =
            GetDetNode(environment(), bridge->graph(), object, series, group, chartengine::NoIndex);
        ASSERT_NE(node, 0) << object;
        ASSERT_EQ(Select_AddItem(target, node, 0), 1);
    }
    void add(int16_t object, int16_t series, int16_t group) { addTo(list, object, series, group); }
    static std::vector<chartengine::SelectionItem> itemsOf(ChartWord target)
    {
        std::vector<chartengine::SelectionItem> found;
        for (ChartWord item = Select_GetFirstItem(target, 0); item;
             item = Select_GetNextItem(target, item))
            found.push_back(*reinterpret_cast<const chartengine::SelectionItem*>(item));
        return found;
    }
    std::vector<chartengine::SelectionItem> items() const { return itemsOf(list); }

    ChartWord list = 0;
};

} // namespace charttest
