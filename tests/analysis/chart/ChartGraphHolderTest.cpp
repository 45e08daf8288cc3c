// The graph a chart style and the chart template commands share: freed
// through the bridge when the last count goes, and never handed to the
// chart engine when there is none.
#include "analysis/chart/ChartGraphHolder.h"
#include "tests/analysis/chart/ChartTestSupport.h"

#include <gtest/gtest.h>

namespace {

using charttest::RecordingBridge;

TEST(ChartGraphHolderTest, TheLastDroppedCountFreesTheGraphOnceAndANullGraphIsNeverFreed)
{
    struct Case {
        const char* what;
        ChartGraphHandle graph;
        uint32_t counts;
        std::vector<ChartGraphHandle> freed;
    };
    const Case cases[] = {
        {"one holder", 0x51, 1, {0x51}},
        {"shared by three", 0x52, 3, {0x52}},
        {"no graph", 0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingBridge bridge(nullptr);
        auto* holder = new ChartGraphHolder(c.graph, &bridge);
        for (uint32_t i = 0; i < c.counts; ++i)
            holder->addCount();
        for (uint32_t i = 1; i < c.counts; ++i) {
            holder->dropCount();
            EXPECT_TRUE(bridge.released.empty()) << "still held";
            EXPECT_EQ(holder->count(), c.counts - i);
        }
        holder->dropCount();
        EXPECT_EQ(bridge.released, c.freed);
        EXPECT_TRUE(bridge.calls.empty()) << "nothing but the free reaches the engine";
    }
}

} // namespace
