#pragma once
// What `lumora info` says of a report's OLAP grids: each with its name, the
// section it stands in, its cube, the levels of its rows and columns, its
// summaries and whether its "OLAP Labels" heading is there.
class RDReportDefinition;

void PrintOlapGrids(RDReportDefinition& definition);
