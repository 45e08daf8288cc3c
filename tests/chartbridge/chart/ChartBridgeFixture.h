/*
 * Gives each test a loaded engine with a fresh graph, and helpers that read attribute words and
 * fill cells through it.
 */
#pragma once
// A chart bridge over our own engine module, loaded from a folder of the
// test's own, with one new graph attached.
#include "chartbridge/chart/DSChartBridge.h"
#include "chartbridge/exports/ChartExports.h"
#include "tests/chartbridge/ChartModules.h"

#include <gtest/gtest.h>

namespace charttest {

class BridgeOverEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder.installEngine();
        bridge = std::make_unique<DSChartBridge>(nullptr);
        ASSERT_EQ(bridge->init(), 0u);
        ASSERT_TRUE(bridge->engineAvailable());
        graph = bridge->newGraph();
        ASSERT_NE(graph, 0);
    }
    // Runs even after a failed SetUp, hence the test for null. The graph is freed while its bridge
    // still exists.
    void TearDown() override
    {
        if (bridge)
            (void)bridge->freeGraph(graph);
        bridge.reset();
    }
    int16_t word(int16_t code)
    {
        int16_t record[64] = {};
        EXPECT_TRUE(bridge->getGraphAttribute(code, record)) << code;
        return record[0];
    }
    int16_t elementWord(const ChartElement& element, int16_t code, size_t index = 0)
    {
        int16_t record[64] = {};
        EXPECT_TRUE(bridge->getElementAttribute(element, code, record)) << code;
        return record[index];
    }
    // Cells differ along both axes: row 1, group 2 holds 4.0. A failed assertion ends only this
    // helper, not the calling test.
    void fill(int16_t rows, int16_t groups)
    {
        for (int16_t row = 0; row < rows; ++row)
            for (int16_t group = 0; group < groups; ++group)
                ASSERT_EQ(SetGraphRowColData(graph, row, group, 1.0 + row + group), 1);
    }

    // Declared before the bridge and so destroyed after it: the libraries are unloaded only once
    // no bridge is left.
    ChartModuleFolder folder;
    std::unique_ptr<DSChartBridge> bridge;
    ChartWord graph = 0;
};

} // namespace charttest
