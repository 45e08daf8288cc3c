#pragma once
// `lumora groups --format etf|html`: the report's group tree as the page
// engine renders it for an automation host, a totaller stream or an HTML
// page of the groups.
#include "tools/lumora/host/HostCommand.h"

#include <cstdint>
#include <string>

class ReportRun;

// The tree of the run's report (operand 0 names it) down to `depth` levels
// (-1: every level) as `format` ("etf" or "html") into OUT (operand 1),
// through IPageEngine's RenderTotallerETF or RenderTotallerHTML; the exit
// code.
int WriteGroupTreeFile(ReportRun& run, const CommandArguments& arguments, const std::string& format, int32_t depth);
