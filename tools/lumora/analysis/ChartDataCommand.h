#pragma once
// The host's chart data command: runs a report's first pass and prints the
// value grid the totaller fills for one of its charts, a line a row (the
// row's label, then its value in each column), tab-separated.
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <string>
#include <vector>

class DSGridValueBase;

const std::vector<HostCommand>& ChartDataCommands();

// The grid's lines: a header of the column labels after an empty cell,
// then each row's label and values, appended to `out`. A value is rounded
// as the report shows its field (SummaryValueText.h), with two decimals
// where no field object shows it.
void WriteChartGrid(const DSGridValueBase& grid, std::string& out);
