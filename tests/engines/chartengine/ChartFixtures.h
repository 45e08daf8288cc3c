#pragma once
// A fixed data sheet for the engine's tests: three series over four groups.
#include "engines/chartengine/CEGraph.h"

#include <gtest/gtest.h>

namespace charttest {

constexpr double SheetValues[3][4] = {
    {10.0, 40.0, 25.0, 5.0},
    {30.0, 20.0, 35.0, 15.0},
    {15.0, 45.0, 10.0, 30.0},
};

inline void setType(chartengine::CEGraph& graph, int16_t major, int16_t minor)
{
    graph.setGraphWord(chartengine::attr::GraphType, major, 0);
    graph.setGraphWord(chartengine::attr::GraphType, minor, 2);
}

inline void fillSheet(chartengine::CEGraph& graph)
{
    EXPECT_TRUE(graph.resize(3, 4));
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t group = 0; group < 4; ++group)
            EXPECT_TRUE(graph.setValue(row, group, SheetValues[row][group]));
}

} // namespace charttest
