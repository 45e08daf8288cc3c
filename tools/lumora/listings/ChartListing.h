#pragma once
// What `lumora info` says of a report's charts and maps: each with its name, the
// section it stands in, its chart type and the value grid it shows (its
// kind, the fields grouped on and the summaries).
class RDReportDefinition;

void PrintCharts(RDReportDefinition& definition);
// The same of its maps: name, section, kind of presentation, map field and
// value grid.
void PrintMaps(RDReportDefinition& definition);
