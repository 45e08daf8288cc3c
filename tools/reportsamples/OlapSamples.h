#pragma once
// The OLAP sample: a grid over the stand-in's sales cube (samples/cubes/
// sales.xml on the sample database) in the report header, its years down
// the side, its countries across, the grid's summary in the cells and its
// "OLAP Labels" heading above it.
#include <cstdint>

class RDReportDocument;

[[nodiscard]] uint32_t BuildSalesOlap(RDReportDocument& document);
// The OLAP sample with a bar chart of the grid's cube in the report footer:
// one bar a year, the net sales of the year.
[[nodiscard]] uint32_t BuildSalesOlapChart(RDReportDocument& document);
