/*
 * Gives the graph back to its bridge when the last count goes; the holder then deletes itself, so
 * it must be created with new.
 */
#include "analysis/chart/ChartGraphHolder.h"

#include "report/datasources/DSChartInterface.h"

ChartGraphHolder::~ChartGraphHolder()
{
    if (m_bridge && m_graph)
        m_bridge->releaseGraph(m_graph);
}

void ChartGraphHolder::dropCount()
{
    if (m_count > 0)
        --m_count;
    if (m_count == 0)
        delete this;
}
