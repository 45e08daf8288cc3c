#pragma once
// The engine graph a chart style draws, shared by the style and its copies:
// the graph is freed through the bridge that made it when the last holder
// count goes.
#include "report/datasources/DSChartKeys.h"

#include <cstdint>

class DSChartInterface;

class ChartGraphHolder {
public:
    ChartGraphHolder(ChartGraphHandle graph, DSChartInterface* bridge) : m_graph(graph), m_bridge(bridge) {}
    ChartGraphHolder(const ChartGraphHolder&) = delete;
    ChartGraphHolder& operator=(const ChartGraphHolder&) = delete;

    ChartGraphHandle graph() const { return m_graph; }
    uint32_t count() const { return m_count; }
    void addCount() { ++m_count; }
    // Frees the graph and the holder at 0.
    void dropCount();

private:
    ~ChartGraphHolder();

    uint32_t m_count = 0;
    ChartGraphHandle m_graph;
    DSChartInterface* m_bridge;
};
