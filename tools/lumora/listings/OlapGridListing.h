#pragma once
// What `lumora info` says of a report's OLAP grids: each with its name, the
// section it stands in, its cube, the levels of its rows and columns, its
// summaries and whether its "OLAP Labels" heading is there; and how the
// commands find a grid by its name.
#include <string>

class RDOlapGridObject;
class RDReportDefinition;

void PrintOlapGrids(RDReportDefinition& definition);
// The OLAP grid named `wanted` (the first one when `wanted` is empty);
// none when the report has no such grid.
RDOlapGridObject* FindOlapGrid(RDReportDefinition* definition, const std::string& wanted);
