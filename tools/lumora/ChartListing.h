#pragma once
// What `lumora info` says of a report's charts: each with its name, the
// section it stands in, its chart type and the value grid it shows (its
// kind, the fields grouped on and the summaries).
class RDReportDefinition;

void PrintCharts(RDReportDefinition& definition);
