#pragma once
// The every-kind sample's lines, box and subreport.
#include <cstdint>

class RDReportDefinition;

// A vertical line from the first group header down to its footer, a
// horizontal line and a shaded box in the detail, and a subreport in the
// report footer whose parameter is linked to the report's Region formula.
[[nodiscard]] uint32_t addLinesBoxAndSubreport(RDReportDefinition& definition);
